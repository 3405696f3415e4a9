// SPDX-License-Identifier: MIT
// Faults of the file system under the running program, put in with
// LD_PRELOAD: the calls on the verse file (any file named LUMEVAW.TXT) do
// what a stuck network or FUSE mount would do. LUMEVAW_FILE_FAULT chooses:
//   open-interrupted   every open of the verse file fails with EINTR
//   read-interrupted   every read of the verse file fails with EINTR
//   read-stalls        while the file LUMEVAW_FILE_FAULT_STALL exists, a read
//                      of the verse file waits (at most a minute); the file
//                      STALL.reached is made once a read waits
// Every other call goes to the system as it is.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kVerseFile = "LUMEVAW.TXT";

std::string_view Fault() {
  const char* fault = std::getenv("LUMEVAW_FILE_FAULT");
  return fault ? fault : "";
}

bool NamesVerseFile(std::string_view name) {
  const auto slash = name.rfind('/');
  return name.substr(slash == std::string_view::npos ? 0 : slash + 1) == kVerseFile;
}

bool IsVerseFile(int fd) {
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), path, sizeof path);
  return n > 0 && NamesVerseFile(std::string_view(path, static_cast<std::size_t>(n)));
}

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

double Seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Waits while the stall file exists; signals cut the sleeps short, and the
// wait goes on all the same, as a stuck mount's would.
void Stall() {
  const char* stall = std::getenv("LUMEVAW_FILE_FAULT_STALL");
  if (!stall || ::access(stall, F_OK) != 0) return;
  const std::string reached = std::string(stall) + ".reached";
  static const auto open = Next<int (*)(const char*, int, ...)>("open");
  const int marker = open(reached.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (marker >= 0) ::close(marker);
  const double until = Seconds() + 60;
  const timespec pause{0, 10'000'000};
  while (::access(stall, F_OK) == 0 && Seconds() < until) ::nanosleep(&pause, nullptr);
}

bool InterruptedOpen(const char* name) {
  return Fault() == "open-interrupted" && name && NamesVerseFile(name);
}

mode_t ModeOf(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* name, int flags, ...) {
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  if (InterruptedOpen(name)) return errno = EINTR, -1;
  return next(name, flags, mode);
}

int open64(const char* name, int flags, ...) {
  static const auto next = Next<int (*)(const char*, int, ...)>("open64");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  if (InterruptedOpen(name)) return errno = EINTR, -1;
  return next(name, flags, mode);
}

int openat(int folder, const char* name, int flags, ...) {
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  if (InterruptedOpen(name)) return errno = EINTR, -1;
  return next(folder, name, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t size) {
  static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
  const std::string_view fault = Fault();
  if ((fault == "read-interrupted" || fault == "read-stalls") && IsVerseFile(fd)) {
    if (fault == "read-interrupted") return errno = EINTR, -1;
    Stall();
  }
  return next(fd, buffer, size);
}

}  // extern "C"
