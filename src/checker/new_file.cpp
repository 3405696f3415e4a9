// SPDX-License-Identifier: MIT
// Writing through a temporary file and a rename.
#include "checker/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "checker/cp1252_text.h"
#include "checker/file_errors.h"
#include "checker/signal_cleanup.h"

namespace checker {

namespace {

std::string TemporaryPattern(const std::string& path) {
  const std::filesystem::path target(path);
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  return (folder / ".lumevaw-check-XXXXXX").string();
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// The permissions a new file gets: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Gives the temporary file the permissions of the regular file it is to
// replace, and that file's owner and group as far as the caller may give
// them (root may; anyone may give a group of their own): a private file
// stays private. A set-id bit is not carried over. A new file gets 0666
// less the umask.
int TakeOver(int fd, const std::string& path, bool replace) {
  struct stat old {};
  if (!replace || ::lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
    return ::fchmod(fd, NewFileMode()) == 0 ? 0 : errno;
  }
  // Where the owner cannot be kept, the copy is the caller's own, with the
  // old permissions still.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  return ::fchmod(fd, old.st_mode & 0777) == 0 ? 0 : errno;
}

// Gives the temporary file its name, without replacing what is there.
int LinkWithoutReplacing(const std::string& temporary, const std::string& path) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without RENAME_NOREPLACE: link, then drop the temporary name.
  if (::link(temporary.c_str(), path.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

// Why the copy may not take the place of what stands at path, or nothing
// when path names no file or a regular file. A link is neither followed nor
// replaced: /dev/stdout is one.
std::string InTheWay(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  if (!S_ISLNK(info.st_mode)) return "é " + KindOf(info.st_mode) + ", não um arquivo comum";
  std::error_code error;
  const std::string target = std::filesystem::read_symlink(path, error).string();
  return "é um link para " + ShowPath(target) +
         ", não um arquivo comum; um link não é seguido nem substituído: dê o nome do arquivo "
         "a escrever";
}

// Renames the temporary file over the regular file at path, and never over
// anything else: the two trade places at once, and should what stood at
// path prove no regular file, they trade back. Where the file system cannot
// trade, path is looked at once more just before the rename.
int ReplaceRegularFile(const std::string& temporary, const std::string& path,
                       std::string& inTheWay) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    struct stat old {};
    if (::lstat(temporary.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
      ::unlink(temporary.c_str());
      return 0;
    }
    ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
    inTheWay = InTheWay(path);
    return EEXIST;
  }
  if (errno == ENOENT) return LinkWithoutReplacing(temporary, path);  // it went away
  if (errno != EINVAL && errno != ENOSYS) return errno;
  inTheWay = InTheWay(path);
  if (!inTheWay.empty()) return EEXIST;
  return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
}

WriteResult Failed(const std::string& what, int error) {
  return {WriteResult::Outcome::kFailed, what + ": " + DescribeErrno(error)};
}

}  // namespace

WriteResult WriteNewFile(const std::string& path, std::string_view bytes, bool replace) {
  if (std::string kind = InTheWay(path); !kind.empty()) {
    return {WriteResult::Outcome::kFailed, kind};
  }
  // Killed halfway, the checker leaves no temporary file of the copy's size.
  SignalCleanup cleanup;
  std::string temporary = TemporaryPattern(path);
  int fd = -1, error = 0;
  {
    const SignalCleanup::Held held;
    fd = ::mkstemp(temporary.data());
    error = errno;
    if (fd >= 0) cleanup.Remove(temporary);
  }
  if (fd < 0) return Failed("não foi possível criar o arquivo temporário ao lado dele", error);

  error = WriteAll(fd, bytes);
  if (error == 0) error = TakeOver(fd, path, replace);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) {
    const SignalCleanup::Held held;
    ::unlink(temporary.c_str());
    cleanup.Forget();
    return Failed("a escrita falhou", error);
  }

  std::string inTheWay;
  {
    const SignalCleanup::Held held;
    error = replace ? ReplaceRegularFile(temporary, path, inTheWay)
                    : LinkWithoutReplacing(temporary, path);
    if (error != 0) ::unlink(temporary.c_str());
    cleanup.Forget();
  }
  if (error != 0) {
    if (!inTheWay.empty()) return {WriteResult::Outcome::kFailed, inTheWay};
    if (error == EEXIST) return {WriteResult::Outcome::kExists, DescribeErrno(error)};
    return Failed("não foi possível dar o nome ao arquivo", error);
  }
  return {WriteResult::Outcome::kWritten, {}};
}

}  // namespace checker
