// SPDX-License-Identifier: MIT
// The package's verse file, the advice that brings it back, and the user's
// personal folder.
#include "checker/package_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "build_facts.h"
#include "checker/cp1252_text.h"

namespace checker {

namespace {

// A menu entry is a few lines; a bigger file is not one that lumevaw-menu wrote.
constexpr off_t kLargestEntry = off_t{64} * 1024;

// The value of the first TryExec line of the desktop entry TEXT, its
// escapes undone (\\, \n, \t, \r, \s), as lumevaw-menu spells it.
std::string TryExecOf(const std::string& text) {
  constexpr std::string_view kKey = "TryExec=";
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line) && line.rfind(kKey, 0) != 0) {
  }
  if (line.rfind(kKey, 0) != 0) return {};
  std::string value;
  for (std::string::size_type i = kKey.size(); i < line.size(); ++i) {
    char c = line[i];
    if (c == '\\' && i + 1 < line.size()) {
      c = line[++i];
      if (c == 'n') c = '\n';
      if (c == 't') c = '\t';
      if (c == 'r') c = '\r';
      if (c == 's') c = ' ';
    }
    value += c;
  }
  return value;
}

// Whether the folder is the user's alone (see PersonalFolderOf).
bool UsersAlone(const std::filesystem::path& folder, uid_t user) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user ||
      (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return false;
  }
  std::filesystem::path above = folder;
  while (above != above.root_path()) {
    above = above.parent_path();
    if (::lstat(above.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        (info.st_uid != 0 && info.st_uid != user) ||
        ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0)) {
      return false;
    }
  }
  return true;
}

bool IsRegularOf(const std::string& path, uid_t user) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == user;
}

// The running user's menu entry of the program: in $XDG_DATA_HOME when that
// is an absolute path, else in ~/.local/share; empty without either.
std::string UserMenuEntry() {
  const char* data = std::getenv("XDG_DATA_HOME");  // NOLINT(concurrency-mt-unsafe): one thread
  std::string folder;
  if (data != nullptr && data[0] == '/') {
    folder = data;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
    folder = std::string(home) + "/.local/share";
  } else {
    return {};
  }
  return folder + "/applications/" + std::string(build_facts::kAppId) + ".desktop";
}

}  // namespace

std::string PackageVerseFile() { return build_facts::kPackageVerseFile; }

std::string RestoreAdvice(const std::string& missing, const std::string& packageFile) {
  if (packageFile.empty() || missing.empty() ||
      std::filesystem::absolute(missing).lexically_normal() != packageFile) {
    return {};
  }
  struct stat info {};
  if (::lstat(packageFile.c_str(), &info) == 0 || errno != ENOENT) return {};
  return "Os versículos de exemplo do pacote voltam para " + ShowPath(packageFile) +
         " com, como root:\n"
         "  apt-get install --reinstall -o Dpkg::Options::=--force-confmiss lumevaw\n"
         "Só reinstalar não basta: o dpkg não repõe um arquivo de configuração que foi "
         "apagado.\n";
}

std::string PersonalFolderOf(const std::string& entry, uid_t user) {
  struct stat info {};
  if (::lstat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > kLargestEntry) {
    return {};
  }
  std::ifstream in(entry, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string launcher = TryExecOf(text);
  constexpr std::string_view kLauncher = "/lumevaw";
  if (launcher.size() <= kLauncher.size() || launcher[0] != '/' ||
      launcher.compare(launcher.size() - kLauncher.size(), kLauncher.size(), kLauncher) != 0) {
    return {};
  }
  const std::filesystem::path folder = launcher.substr(0, launcher.size() - kLauncher.size());
  if (folder.lexically_normal() != folder || !UsersAlone(folder, user) ||
      !IsRegularOf((folder / kPersonalMark).string(), user)) {
    return {};
  }
  return folder.string();
}

bool IsPackageChecker(const std::string& folder) {
  struct stat info {};
  return !PackageVerseFile().empty() && ::lstat((folder + "/" + kPersonalMark).c_str(), &info) != 0;
}

std::string MenuPersonalFolder(const std::string& folder) {
  if (!IsPackageChecker(folder)) return {};
  const std::string entry = UserMenuEntry();
  return entry.empty() ? std::string() : PersonalFolderOf(entry, ::getuid());
}

}  // namespace checker
