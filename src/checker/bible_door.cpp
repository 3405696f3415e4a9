// SPDX-License-Identifier: MIT
// lumevaw-biblias run from the checker's folder (see bible_door.h).
#include "checker/bible_door.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "checker/cp1252_text.h"
#include "checker/file_errors.h"
#include "checker/package_file.h"

namespace checker {

// Looks for either Bible option in the arguments, up to a "--", and hands the process over to the
// Bible program with execv. A successful execv does not return, so all that follows the call is
// the way out after a failure: it chooses the advice by the error code and returns 2.
bool AsksForBibles(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--bibles" || arg == "--import-bible") return true;
  }
  return false;
}

int RunBibleProgram(const std::vector<std::string>& args, services::ProgramModule& program,
                    std::ostream& out, std::ostream& err) {
  const std::filesystem::path folder = std::filesystem::path(program.FileName()).parent_path();
  const std::string path = (folder / kBibleProgram).string();
  // execv wants mutable pointers with a null at the end. They point into name and copies, so
  // neither may change once its addresses are taken.
  std::vector<char*> argv;
  std::string name = "lumevaw-check";
  argv.push_back(name.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // execv replaces the process image, and text still in the stream buffers would be lost with it.
  out.flush();
  err.flush();
  // Without a folder the path would be a bare name, which execv looks up in the current directory;
  // that case counts as ENOENT instead. errno is saved at once, before the output below can change
  // it.
  if (!folder.empty()) ::execv(path.c_str(), argv.data());
  const int error = folder.empty() ? ENOENT : errno;
  err << "lumevaw-check: as Bíblias do SWORD (--bibles, --import-bible) ficam no programa "
      << kBibleProgram << ", ao lado do lumevaw-check, ";
  // An error such as EACCES is described as it is; only ENOENT leads on to the installation
  // advice.
  if (error != ENOENT) {
    err << "que não pôde ser executado: " << DescribeErrno(error) << "\n";
    return 2;
  }
  err << "e ele não está em " << ShowPath(folder.string()) << ".\n";
  if (!PackageVerseFile().empty()) {
    // A personal folder holds a copy of the package's checker.
    err << "Instale o pacote " << kBibleProgram << " (ele traz a biblioteca SWORD), como root:\n"
        << "  apt install " << kBibleProgram << "\n"
        << "Numa pasta pessoal, use o lumevaw-check do sistema, com o arquivo da pasta:\n"
        << "  lumevaw-check --import-bible MÓDULO REFERÊNCIAS "
        << ShowPath((folder / "LUMEVAW.TXT").string()) << "\n";
  } else {
    err << "A pasta portátil não o traz: ele precisa da biblioteca SWORD (no Debian, o pacote "
           "libsword1.9.0). Compile-o das fontes do programa com a libsword-dev instalada e "
           "ponha o "
        << kBibleProgram << " ao lado do lumevaw-check.\n";
  }
  return 2;
}

}  // namespace checker
