// SPDX-License-Identifier: MIT
// The advice for a verse file that its user may not change.
#include "checker/edit_advice.h"

#include <unistd.h>

#include <filesystem>

#include "checker/cp1252_text.h"
#include "checker/package_file.h"

namespace checker {

// Builds the advice for a verse file its user cannot write to, with commands ready to paste into a
// shell. CanWrite is the test callers make first; EditAdvice then composes the text, passing paths
// through ShellWord inside commands and through ShowPath in prose.
std::string ShellWord(const std::string& path) {
  if (!path.empty() && path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789/._+-") == std::string::npos) {
    return path;
  }
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so an apostrophe closes them, adds a quoted one
  // and reopens them: it's becomes 'it'\''s'.
  for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return ShowPath(quoted + "'");
}

// access() judges by the real user, and it also fails for a path that does not exist.
bool CanWrite(const std::string& path) { return ::access(path.c_str(), W_OK) == 0; }

std::string EditAdvice(const std::string& file, services::ProgramModule& program) {
  std::string advice = "Você não pode alterar " + ShowPath(file) +
                       ". Para editá-lo como administrador:\n  sudoedit " + ShellWord(file) + "\n";
  const std::filesystem::path self(program.FileName());
  if (self.empty()) return advice;
  const std::string folder = self.parent_path().string();
  // Someone who already has a personal folder is pointed to it; only the others are told how to
  // make one.
  if (const std::string personal = MenuPersonalFolder(folder); !personal.empty()) {
    return advice + "Os seus versículos estão na sua pasta pessoal, em " +
           ShowPath(personal + "/LUMEVAW.TXT") + ", que lumevaw-check sem ARQUIVO verifica.\n";
  }
  // The package's menu script is a command on PATH; another folder's lies
  // beside its checker.
  const std::string menu =
      IsPackageChecker(folder) ? "lumevaw-menu" : ShellWord(folder + "/lumevaw-menu");
  return advice +
         "Para ter versículos só seus, faça uma pasta pessoal, com uma cópia do programa:\n  " +
         menu +
         " --pasta-pessoal\n"
         "O ~/Lumeva/LUMEVAW.EXE lê então o ~/Lumeva/LUMEVAW.TXT, que é seu para editar.\n";
}

}  // namespace checker
