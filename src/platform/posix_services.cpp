// Files and the clock on POSIX.
#include "platform/posix_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "platform/errors.h"

namespace platform {

FileService::Opened PosixFileService::OpenForReading(const std::string& name) {
  // Non-blocking, so that a FIFO without a writer cannot freeze the program.
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return {-1, DosErrorCode(errno)};

  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {-1, 5};
  }
  return {fd, 0};
}

FileService::Read PosixFileService::ReadSome(int handle, char* buffer, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(handle, buffer, size);
    if (n >= 0) return {static_cast<std::size_t>(n), 0};
    if (errno != EINTR) return {0, DosErrorCode(errno)};
  }
}

int PosixFileService::Close(int handle) {
  // Linux releases the descriptor even when close reports EINTR: never retry.
  if (::close(handle) == 0 || errno == EINTR) return 0;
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

std::string ProgramPath() {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
