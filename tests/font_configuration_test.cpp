// SPDX-License-Identifier: MIT
// When the program's own font configuration is used: only where its fonts
// are installed and nobody has configured fonts or added fonts of
// their own; everywhere else the system's configuration shows the text.
#include "platform/desktop/font_configuration.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "support/verse_fixtures.h"

namespace {

// The order counts: FontsWithoutWriting copies the first three by index and expects the families
// DejaVu Sans, Liberation Serif and Liberation Sans from them. Those copies come from the real
// paths, so the machine running the tests needs these fonts installed; FontConfigurationFit only
// makes empty files of the same names below its own root.
const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
};

// A machine in a scratch folder: its root with the three fonts installed,
// and a user's home without settings of any kind.
class FontConfigurationFit : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so each test sets it anew here. That keeps out
  // the settings of whoever runs the tests, and also the XDG_DATA_HOME that the test of the
  // environment leaves set.
  void SetUp() override {
    ::setenv("HOME", Home().c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "FONTCONFIG_FILE",
                             "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
      ::unsetenv(name);
    }
    std::filesystem::create_directories(Home());
    // Each path starts with a slash, so joining it to the root gives a path inside the scratch
    // folder, such as machine/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf.
    for (const char* font : kFonts) Place(Root() + font);
  }

  std::string Root() const { return scratch.File("machine"); }
  std::string Home() const { return scratch.File("home"); }
  static void Place(const std::string& file) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // The unnamed stream creates an empty file, or empties an existing one, and closes it at the
    // end of the statement.
    std::ofstream{file};
  }
  // The root is passed in, but the home is not: it is found through the environment that SetUp
  // prepared.
  bool Fits() const { return platform::OwnFontConfigurationFits(Root()); }

  fixtures::ScratchDir scratch;
};

TEST_F(FontConfigurationFit, FitsAMachineWithTheFontsAndNoSettings) {
  EXPECT_TRUE(Fits());
  std::filesystem::create_directories(Home() + "/.fonts");
  std::filesystem::create_directories(Root() + "/usr/local/share/fonts");
  EXPECT_TRUE(Fits()) << "empty font folders add no fonts";
}

TEST_F(FontConfigurationFit, LeavesAMachineWithoutOneOfTheFontsToTheSystem) {
  for (const char* font : kFonts) {
    // Putting the font back at the end of each round leaves exactly one missing at a time, so
    // every font is shown to be needed by itself.
    std::filesystem::remove(Root() + font);
    EXPECT_FALSE(Fits()) << font << " missing";
    Place(Root() + font);
  }
}

TEST_F(FontConfigurationFit, LeavesFontsThatSomeoneConfiguredToTheSystem) {
  const struct {
    const char* what;
    std::string file;  // created to stand for the setting
  } settings[] = {
      {"the user's fonts.conf", Home() + "/.config/fontconfig/fonts.conf"},
      {"the user's conf.d", Home() + "/.config/fontconfig/conf.d/10-mine.conf"},
      {"the user's old fonts.conf", Home() + "/.fonts.conf"},
      {"the user's old conf.d", Home() + "/.fonts.conf.d/10-mine.conf"},
      {"the user's fonts", Home() + "/.local/share/fonts/Mine.ttf"},
      {"the user's old font folder", Home() + "/.fonts/Mine.ttf"},
      {"the administrator's local.conf", Root() + "/etc/fonts/local.conf"},
      {"the administrator's fonts", Root() + "/usr/local/share/fonts/Local.ttf"},
  };
  for (const auto& setting : settings) {
    Place(setting.file);
    EXPECT_FALSE(Fits()) << setting.what;
    // Only /usr/local is removed, not /usr, which holds the installed fonts. The ASSERT below
    // proves that the machine fits again, so that a refusal in the next round can come only from
    // that round's own file.
    std::filesystem::remove_all(scratch.File("home"));
    std::filesystem::remove_all(Root() + "/etc");
    std::filesystem::remove_all(Root() + "/usr/local");
    std::filesystem::create_directories(Home());
    ASSERT_TRUE(Fits()) << "after " << setting.what << " was removed";
  }
}

TEST_F(FontConfigurationFit, LeavesAConfigurationNamedInTheEnvironmentOrElsewhereToTheSystem) {
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    ::setenv(name, "/somewhere", 1);
    // The folder named need not exist: that the variable is set is enough for the answer to be no.
    EXPECT_FALSE(Fits()) << name;
    ::unsetenv(name);
  }
  ::setenv("XDG_CONFIG_HOME", scratch.File("config").c_str(), 1);
  Place(scratch.File("config") + "/fontconfig/fonts.conf");
  EXPECT_FALSE(Fits()) << "fonts.conf under XDG_CONFIG_HOME";
  ::setenv("XDG_DATA_HOME", scratch.File("data").c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  // XDG_CONFIG_HOME is unset by now, so the fonts.conf placed above is no longer found and only
  // this font can make the answer no.
  Place(scratch.File("data") + "/fonts/Mine.ttf");
  EXPECT_FALSE(Fits()) << "fonts under XDG_DATA_HOME";
}

// The fonts of a folder of the test's own, told to fontconfig by a
// configuration of its own: however the folder's cache stands, building
// the font list writes nothing, says nothing, and finds every font.
class FontsWithoutWriting : public ::testing::Test {
 protected:
  std::string Fonts() const { return scratch.File("fonts"); }
  std::string Caches() const { return scratch.File("caches"); }

  void SetUp() override {
    std::filesystem::create_directories(Fonts() + "/liberation");
    std::filesystem::create_directories(Caches());
    // Real fonts are copied, since fontconfig has to read family names from them. One lies in the
    // folder itself and one in a subfolder, so a build that did not descend would miss Liberation
    // Serif.
    std::filesystem::copy_file(kFonts[0], Fonts() + "/DejaVuSans.ttf");
    std::filesystem::copy_file(kFonts[1], Fonts() + "/liberation/LiberationSerif-Bold.ttf");
  }

  // The caller owns the result and must call FcConfigDestroy on it. It starts empty, without the
  // system's configuration, so just the scratch fonts can turn up. The text is XML and the folder
  // names go in unescaped, so they must hold no & or <.
  FcConfig* Configuration(bool withCacheFolder) const {
    FcConfig* config = FcConfigCreate();
    std::string text = "<fontconfig><dir>" + Fonts() + "</dir>";
    if (withCacheFolder) text += "<cachedir>" + Caches() + "</cachedir>";
    text += "</fontconfig>";
    EXPECT_TRUE(
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), 1));
    return config;
  }

  // Builds the folder's caches as fc-cache would.
  void CacheFonts() const {
    // The configuration is thrown away after the build, so what later ones can use of it is the
    // cache on disk.
    FcConfig* config = Configuration(true);
    EXPECT_TRUE(FcConfigBuildFonts(config));
    FcConfigDestroy(config);
  }

  // Every name, size and time of modification in the scratch folder.
  std::string State() const {
    // Folders are listed with their times too, so even a file created and deleted again would
    // show, by the changed time of its folder. They get size 0 because file_size is not meant for
    // them.
    std::ostringstream state;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.File(""))) {
      state << entry.path() << ' ' << entry.last_write_time().time_since_epoch().count() << ' '
            << (entry.is_regular_file() ? entry.file_size() : 0) << '\n';
    }
    return state.str();
  }

  static std::set<std::string> Families(FcConfig* config) {
    std::set<std::string> families;
    // An empty pattern matches every font, and the object set limits the answer to family names.
    // The strings belong to the font set, so they are copied into the result before it is
    // destroyed.
    FcPattern* any = FcPatternCreate();
    FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(config, any, family);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
      FcChar8* name = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch) {
        families.insert(reinterpret_cast<const char*>(name));
      }
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(family);
    FcPatternDestroy(any);
    return families;
  }

  fixtures::ScratchDir scratch;
};

TEST_F(FontsWithoutWriting, FindsEveryFontHoweverItsCacheStands) {
  const std::string added = Fonts() + "/LiberationSans-Bold.ttf";
  const struct {
    const char* cache;
    std::function<void()> prepare;
    bool withCacheFolder;
    std::set<std::string> families;
  } cases[] = {
      {"up to date", [this] { CacheFonts(); }, true, {"DejaVu Sans", "Liberation Serif"}},
      {"none yet", [] {}, true, {"DejaVu Sans", "Liberation Serif"}},
      {"stale: a font copied in after fc-cache",
       [this, added] {
         // The order matters: the cache must exist before the font is added. Copying may happen
         // within the same second as caching, which could leave the folder's time looking
         // unchanged, so the time is set to one far in the past.
         CacheFonts();
         std::filesystem::copy_file(kFonts[2], added);
         const utimbuf earlier{0, 1000000000};  // unlike the time the cache holds
         ::utime(Fonts().c_str(), &earlier);
       },
       true,
       {"DejaVu Sans", "Liberation Serif", "Liberation Sans"}},
      {"no folder to keep one in", [] {}, false, {"DejaVu Sans", "Liberation Serif"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cache);
    c.prepare();
    // Taken after prepare, so that a cache made on purpose belongs to the state that must not
    // change.
    const std::string before = State();
    FcConfig* config = Configuration(c.withCacheFolder);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::BuildFontsWithoutWriting(config));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(State(), before) << "fontconfig wrote a cache";
    EXPECT_EQ(Families(config), c.families);
    FcConfigDestroy(config);
    // The next case must find neither a cache nor the added font. Removing a font that was never
    // added is no error, so this serves all the cases alike.
    std::filesystem::remove_all(Caches());
    std::filesystem::remove(added);
    std::filesystem::create_directories(Caches());
  }
}

}  // namespace
