// SPDX-License-Identifier: MIT
// The package's verse file, and the advice that brings it back.
#include "checker/package_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "checker/cp1252_text.h"

namespace checker {

std::string PackageVerseFile() {
#ifdef LUMEVAW_PACKAGE_VERSE_FILE
  return LUMEVAW_PACKAGE_VERSE_FILE;
#else
  return {};
#endif
}

std::string RestoreAdvice(const std::string& missing, const std::string& packageFile) {
  if (packageFile.empty() || missing.empty() ||
      std::filesystem::absolute(missing).lexically_normal() != packageFile) {
    return {};
  }
  struct stat info {};
  if (::lstat(packageFile.c_str(), &info) == 0 || errno != ENOENT) return {};
  return "Os versos de exemplo do pacote voltam para " + ShowPath(packageFile) +
         " com, como root:\n"
         "  apt-get install --reinstall -o Dpkg::Options::=--force-confmiss lumevaw\n"
         "Só reinstalar não basta: o dpkg não repõe um arquivo de configuração que foi "
         "apagado.\n";
}

}  // namespace checker
