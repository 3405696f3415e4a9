// SPDX-License-Identifier: MIT
// The program's own font configuration.
//
// Left to itself, fontconfig reads the whole system configuration at every
// start (dozens of files of rules for every script and font family the
// machine might have) and then knows every font installed; each font the
// windows ask for is then resolved through all of those rules and fonts.
// The program shows nothing but text of code page 1252, in three fonts that
// cover that repertoire whole: DejaVu Sans (the windows' and the boxes' own
// font), Liberation Serif Bold (the verse) and Liberation Sans Bold (the
// About dialog's labels); DejaVu Serif Bold draws the replacement character
// of a byte the code page leaves undefined, as under the system's rules. A
// configuration that knows only the system's TrueType folder, where those
// fonts lie, and the few names the layouts use for them draws the same
// characters in the same fonts, and starts in a fraction of the time. A real
// "Times New Roman" installed there is found by its name before the fonts
// that stand in for it, as under the system's rules.
//
// The system's rules for how glyphs are rendered (antialiasing, hinting,
// the LCD filter: the files numbered 10 to 29) are kept, so that every
// pixel comes out as under the system's configuration. Where those fonts
// are missing, or the user or the administrator has a font configuration or
// fonts of their own, the program leaves fontconfig to the system's
// configuration: it still shows text in whatever fonts the machine has, and
// honours what the user chose.
//
// Either way the program writes nothing, fontconfig's caches included: the
// fonts of a folder whose cache is missing or out of date (a font copied in
// without fc-cache, the user's fonts before their first cache) are read
// from the font files themselves at every start, and the folder's cache is
// left as it is. Where every cache is up to date, the fonts come from the
// caches, as fontconfig would load them.
#include "platform/desktop/font_configuration.h"

#include <dirent.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// The fonts that the program draws with.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
};

// The system's configuration folder, whose rendering rules are kept.
constexpr const char* kSystemRules = "/etc/fonts/conf.d";

// The fonts' folder and the names the layouts ask for. "Times New Roman" is the
// verse's font: Liberation Serif has its metrics, and DejaVu Serif what it
// lacks. Any other name ("System", the toolkit's "Sans Serif") comes to
// DejaVu Sans, the system's first choice for a sans serif font. The caches
// are the system's own, so the folders' fonts are not read again.
constexpr const char kConfiguration[] = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/truetype</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <alias binding="same">
    <family>Times New Roman</family>
    <accept><family>Liberation Serif</family></accept>
  </alias>
  <alias binding="same">
    <family>Liberation Serif</family>
    <accept><family>DejaVu Serif</family></accept>
  </alias>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)";

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// A folder that holds anything at all.
bool HoldsEntries(const std::string& path) {
  DIR* folder = ::opendir(path.c_str());
  if (!folder) return false;
  bool any = false;
  while (const dirent* entry = ::readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      any = true;
      break;
    }
  }
  ::closedir(folder);
  return any;
}

std::string FromEnvironment(const char* name, const std::string& otherwise) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : otherwise;
}

// Whether the user or the administrator set fontconfig up their own way, or
// added fonts that the system's configuration would find.
bool SomeoneConfiguredFonts(const std::string& root) {
  for (const char* variable : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    if (std::getenv(variable)) return true;
  }
  if (Exists(root + "/etc/fonts/local.conf") || HoldsEntries(root + "/usr/local/share/fonts")) {
    return true;
  }
  const std::string home = FromEnvironment("HOME", "");
  if (home.empty()) return true;  // where the user's settings are is unknown
  const std::string config = FromEnvironment("XDG_CONFIG_HOME", home + "/.config");
  const std::string data = FromEnvironment("XDG_DATA_HOME", home + "/.local/share");
  for (const std::string& own : {config + "/fontconfig/fonts.conf", config + "/fontconfig/conf.d",
                                 home + "/.fonts.conf", home + "/.fonts.conf.d"}) {
    if (Exists(own)) return true;
  }
  return HoldsEntries(data + "/fonts") || HoldsEntries(home + "/.fonts");
}

// The system's files of rendering rules, in the order fontconfig reads them.
std::vector<std::string> SystemRenderingRules() {
  std::vector<std::string> names;
  if (DIR* folder = ::opendir(kSystemRules)) {
    while (const dirent* entry = ::readdir(folder)) {
      const std::string name = entry->d_name;
      const bool rendering = name.size() > 8 && (name[0] == '1' || name[0] == '2') &&
                             name[1] >= '0' && name[1] <= '9' &&
                             name.compare(name.size() - 5, 5, ".conf") == 0;
      if (rendering) names.push_back(std::string(kSystemRules) + '/' + name);
    }
    ::closedir(folder);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The font folders of a configuration, sorted by the state of their caches.
struct FontFolders {
  std::vector<std::string> named;  // up to date, and not found through a folder that is
  std::vector<std::string> stale;  // with no cache that is up to date
  std::vector<std::string> files;  // the files of the stale folders
  std::vector<FcCache*> caches;    // held until the fonts are built from them
};

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Sorts `folder` and the folders below it. A folder with an up-to-date
// cache brings its subfolders along as fontconfig reads them; a stale one
// is read entry by entry.
void SortFolder(FcConfig* config, const std::string& folder, bool reachedThroughCache,
                FontFolders& folders) {
  const auto* name = reinterpret_cast<const FcChar8*>(folder.c_str());
  if (FcCache* cache = FcDirCacheLoad(name, config, nullptr)) {
    folders.caches.push_back(cache);
    if (!reachedThroughCache) folders.named.push_back(folder);
    for (int i = 0; i < FcCacheNumSubdir(cache); ++i) {
      SortFolder(config, reinterpret_cast<const char*>(FcCacheSubdir(cache, i)), true, folders);
    }
    return;
  }
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return;  // a folder named that does not exist
  folders.stale.push_back(folder);
  std::vector<std::string> subfolders;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    std::string path = folder;
    path += '/';
    path += entryName;
    (IsFolder(path) ? subfolders : folders.files).push_back(path);
  }
  ::closedir(entries);
  std::sort(folders.files.begin(), folders.files.end());
  for (const std::string& subfolder : subfolders) SortFolder(config, subfolder, false, folders);
}

std::string XmlEscaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The configuration's folders told again: those with up-to-date caches,
// and the stale ones left out where an up-to-date cache names them.
std::string FoldersFromCaches(const FontFolders& folders) {
  std::string text = "<?xml version=\"1.0\"?>\n<fontconfig>\n  <reset-dirs/>\n";
  for (const std::string& folder : folders.named) {
    text += "  <dir>" + XmlEscaped(folder) + "</dir>\n";
  }
  if (!folders.stale.empty()) {
    text += "  <selectfont><rejectfont>\n";
    for (const std::string& folder : folders.stale) {
      text += "    <glob>" + XmlEscaped(folder) + "</glob>\n";
    }
    text += "  </rejectfont></selectfont>\n";
  }
  return text + "</fontconfig>\n";
}

}  // namespace

bool BuildFontsWithoutWriting(FcConfig* config) {
  FontFolders folders;
  if (FcStrList* named = FcConfigGetFontDirs(config)) {
    std::vector<std::string> roots;
    while (const FcChar8* folder = FcStrListNext(named)) {
      roots.emplace_back(reinterpret_cast<const char*>(folder));
    }
    FcStrListDone(named);
    for (const std::string& root : roots) SortFolder(config, root, false, folders);
  }
  bool built =
      FcConfigParseAndLoadFromMemory(
          config, reinterpret_cast<const FcChar8*>(FoldersFromCaches(folders).c_str()), FcTrue) &&
      FcConfigBuildFonts(config);
  for (FcCache* cache : folders.caches) FcDirCacheUnload(cache);
  for (const std::string& file : folders.files) {
    // A file that holds no font adds nothing.
    if (built) FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
  }
  return built;
}

namespace {

bool MakeCurrent(FcConfig* config) {
  const bool current = BuildFontsWithoutWriting(config) && FcConfigSetCurrent(config);
  FcConfigDestroy(config);  // the current configuration holds a reference of its own
  return current;
}

bool MakeOwnConfigurationCurrent() {
  FcConfig* config = FcConfigCreate();
  if (!config) return false;
  bool loaded = FcConfigParseAndLoadFromMemory(
      config, reinterpret_cast<const FcChar8*>(kConfiguration), FcTrue);
  for (const std::string& rules : SystemRenderingRules()) {
    loaded = loaded &&
             FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue);
  }
  if (!loaded) {
    FcConfigDestroy(config);
    return false;
  }
  return MakeCurrent(config);
}

// The system's configuration, as fontconfig would load it by itself.
void MakeSystemConfigurationCurrent() {
  if (FcConfig* config = FcInitLoadConfig()) MakeCurrent(config);
}

}  // namespace

bool OwnFontConfigurationFits(const std::string& root) {
  for (const char* file : kFontFiles) {
    if (!Exists(root + file)) return false;
  }
  return !SomeoneConfiguredFonts(root);
}

bool UseOwnFontConfiguration() {
  // Made current once in a process: a later application object finds it in
  // place, and a configuration that the toolkit's fonts came from is never
  // replaced under them.
  static const bool inUse = [] {
    if (OwnFontConfigurationFits("") && MakeOwnConfigurationCurrent()) return true;
    MakeSystemConfigurationCurrent();
    return false;
  }();
  return inUse;
}

}  // namespace platform
