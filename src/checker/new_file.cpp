// SPDX-License-Identifier: MIT
// Writing through a temporary file and a rename.
#include "checker/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "checker/file_errors.h"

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

// A file written over keeps its permissions; a new one gets NewFileMode().
mode_t ModeFor(const std::string& path, bool replace) {
  struct stat info {};
  if (replace && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    return info.st_mode & 07777;
  }
  return NewFileMode();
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

WriteResult Failed(const std::string& what, int error) {
  return {WriteResult::Outcome::kFailed, what + ": " + DescribeErrno(error)};
}

}  // namespace

WriteResult WriteNewFile(const std::string& path, std::string_view bytes, bool replace) {
  std::string temporary = TemporaryPattern(path);
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Failed("não foi possível criar o arquivo temporário ao lado dele", errno);

  int error = WriteAll(fd, bytes);
  if (error == 0 && ::fchmod(fd, ModeFor(path, replace)) != 0) error = errno;
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Failed("a escrita falhou", error);
  }

  error = replace ? (::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno)
                  : LinkWithoutReplacing(temporary, path);
  if (error != 0) {
    ::unlink(temporary.c_str());
    if (error == EEXIST) return {WriteResult::Outcome::kExists, DescribeErrno(error)};
    return Failed("não foi possível dar o nome ao arquivo", error);
  }
  return {WriteResult::Outcome::kWritten, {}};
}

}  // namespace checker
