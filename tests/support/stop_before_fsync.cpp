// SPDX-License-Identifier: MIT
// Preloaded into the checker by a test, it stops the checker (SIGSTOP) each
// time it is about to make a file's bytes durable with fsync(): the copy is
// then written in full and has not yet taken the verse file's place, and the
// test that waits for the stop knows the checker is in the middle of a write.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const auto next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  ::raise(SIGSTOP);
  return next(fd);
}
