// SPDX-License-Identifier: MIT
// Files and the clock on POSIX.
#include "services/posix_services.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

namespace services {

int SystemCalls::Open(const char* name, int flags) { return ::open(name, flags); }
int SystemCalls::FileStatus(int handle, struct stat* info) { return ::fstat(handle, info); }
ssize_t SystemCalls::Read(int handle, void* buffer, std::size_t size) {
  return ::read(handle, buffer, size);
}
int SystemCalls::Close(int handle) { return ::close(handle); }
ssize_t SystemCalls::ReadLink(const char* name, char* buffer, std::size_t size) {
  return ::readlink(name, buffer, size);
}

SystemCalls& TheSystem() {
  static SystemCalls system;
  return system;
}

namespace {

// Makes a call again while a signal interrupts it, a bounded number of times;
// then it has failed with EIO.
template <class Call>
auto Uninterrupted(Call call) {
  for (int retries = 0;; ++retries) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
    if (retries == kRetriesOfAnInterruptedCall) {
      errno = EIO;
      return result;
    }
  }
}

// The error code the program reports for a POSIX errno value: the DOS code
// of the same failure where there is one, the value itself otherwise.
int DosErrorCode(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
      return 5;
    case ENOSPC:
    case EDQUOT:
      return 101;
    case EIO:
      return 30;  // EIO is 5 here, which would read as "File access denied"
    default:
      return errnoValue;
  }
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

FileService::Opened PosixFileService::OpenForReading(const std::string& name) {
  // The kind of file is looked at on a descriptor that cannot act on it:
  // opening a device or a FIFO for reading runs its driver (a tape rewinds,
  // a FIFO's waiting writer is let go), whatever is read afterwards.
  const int found = Uninterrupted([&] { return system_.Open(name.c_str(), O_PATH | O_CLOEXEC); });
  if (found < 0) return {-1, DosErrorCode(errno)};
  struct stat kind {};
  if (system_.FileStatus(found, &kind) != 0 || !S_ISREG(kind.st_mode)) {
    system_.Close(found);
    return {-1, 5};
  }

  // Then that same file is opened for reading, through the descriptor, so
  // that nothing put in its place meanwhile is opened instead.
  constexpr int kReading = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  const std::string same = "/proc/self/fd/" + std::to_string(found);
  int fd = Uninterrupted([&] { return system_.Open(same.c_str(), kReading); });
  if (fd < 0 && errno == ENOENT) {
    // Without /proc only the name is left; it must still name that file.
    fd = Uninterrupted([&] { return system_.Open(name.c_str(), kReading); });
    struct stat opened {};
    if (fd >= 0 && (system_.FileStatus(fd, &opened) != 0 || !SameFile(opened, kind))) {
      system_.Close(fd);
      fd = -1;
      errno = EACCES;
    }
  }
  const int error = errno;
  system_.Close(found);
  if (fd < 0) return {-1, DosErrorCode(error)};
  return {fd, 0};
}

FileService::Read PosixFileService::ReadSome(int handle, char* buffer, std::size_t size) {
  const ssize_t n = Uninterrupted([&] { return system_.Read(handle, buffer, size); });
  if (n < 0) return {0, DosErrorCode(errno)};
  return {static_cast<std::size_t>(n), 0};
}

int PosixFileService::Close(int handle) {
  // Linux releases the descriptor even when close reports EINTR: never retry.
  if (system_.Close(handle) == 0 || errno == EINTR) return 0;
  return DosErrorCode(errno);
}

TimeOfDay SystemClock::Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return {static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
          static_cast<unsigned>(local.tm_sec) % 60,  // a leap second reads as :00
          static_cast<unsigned>(now.tv_nsec / 10'000'000)};
}

std::string PosixProgramModule::FileName() {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t n = system_.ReadLink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace services
