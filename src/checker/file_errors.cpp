// SPDX-License-Identifier: MIT
// Error messages in Portuguese.
#include "checker/file_errors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "checker/cp1252_text.h"
#include "services/errors.h"

namespace checker {

namespace {

// stat() never opens the file, so it cannot block on a FIFO.
std::string KindOfFile(const std::string& path) {
  struct stat info {};
  // A failed stat gives the same empty string as a regular file, which sends DescribeOpenFailure
  // on to the DOS code. stat follows links, so a link to a folder is described as a folder.
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  return NotARegularFile(info.st_mode);
}

// The folder on the way to path that the caller may not enter, or nothing.
std::string FolderNotEntered(const std::string& path) {
  // A bare name such as "a.txt" has an empty parent, so the loop does not run and no folder is
  // named.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  for (; !folder.empty(); folder = folder.parent_path()) {
    // The deepest folder that may not be entered is the one to name.
    struct stat info {};
    // A folder below a locked one cannot be looked at, so its stat fails and the walk goes up: for
    // /a/b/c.txt with /a locked, /a/b is passed over and /a is returned.
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        ::access(folder.c_str(), X_OK) != 0) {
      return folder.string();
    }
    // The parent of the root is the root itself; without this the loop would not end.
    if (folder == folder.root_path()) break;
  }
  return {};
}

}  // namespace

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "uma pasta";
  if (S_ISFIFO(mode)) return "um FIFO (pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "um dispositivo";
  if (S_ISSOCK(mode)) return "um socket";
  // Reached only with a mode from lstat, since stat reports what the link leads to.
  if (S_ISLNK(mode)) return "um link";
  return "um arquivo especial";
}

std::string NotARegularFile(mode_t mode) {
  if (S_ISDIR(mode)) return "é uma pasta, não um arquivo";
  return "é " + KindOf(mode) + ", não um arquivo comum";
}

std::string LinkEnd(const std::string& path) {
  std::filesystem::path end(path);
  std::error_code error;
  // The bound ends the walk when links lead in a circle; the result is then still a link.
  for (int hop = 0; hop < 40 && std::filesystem::is_symlink(end, error); ++hop) {
    const std::filesystem::path target = std::filesystem::read_symlink(end, error);
    if (error) break;
    // A relative target counts from the folder of the link: /x/link leading to ../y/f gives /y/f.
    end = (target.is_absolute() ? target : end.parent_path() / target).lexically_normal();
  }
  return end.string();
}

std::string DescribeOpenFailure(const std::string& path, int dosCode) {
  // A path that names something other than a regular file is described by its kind, whatever
  // dosCode says.
  if (std::string kind = KindOfFile(path); !kind.empty()) return kind;
  switch (dosCode) {
    case 2:
      // A link whose file was deleted: the file to bring back is its end.
      if (const std::string end = LinkEnd(path); end != path) {
        return "o link leva a " + ShowPath(end) + ", que não existe";
      }
      return "o arquivo não existe";
    case 3:
      return "o caminho não serve: uma pasta dele não existe, não é pasta, ou o nome é longo "
             "demais";
    case 4:
      return "há arquivos abertos demais";
    case 5:
      // Code 5 is told apart here: a folder that may not be entered is looked for first, and the
      // file itself is blamed only when there is none.
      if (const std::string folder = FolderNotEntered(path); !folder.empty()) {
        return "sem permissão para entrar na pasta " + ShowPath(folder);
      }
      return "sem permissão para ler o arquivo";
    default:
      return "não foi possível abrir o arquivo (" + services::InOutErrorMessage(dosCode) + ")";
  }
}

std::string DescribeReadFailure(int dosCode) {
  return "a leitura falhou (" + services::InOutErrorMessage(dosCode) + ")";
}

std::string DescribeErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return "a pasta não existe";
    case ENOTDIR:
      return "uma parte do caminho não é pasta";
    case EACCES:
    case EPERM:
      return "sem permissão";
    case EROFS:
      return "o sistema de arquivos é só de leitura";
    case ENOSPC:
    case EDQUOT:
      return "o disco está cheio";
    case EISDIR:
      return "é uma pasta";
    case EEXIST:
      return "o arquivo já existe";
    case ENAMETOOLONG:
      return "o nome é longo demais";
    case EXDEV:
      return "está em outro sistema de arquivos";
    case EIO:
      return "erro de entrada e saída no disco";
    default:
      return std::strerror(errnoValue);
  }
}

}  // namespace checker
