// SPDX-License-Identifier: MIT
// The POSIX file service under faults of the system: calls interrupted for
// ever or in bursts, devices and FIFOs where a verse file should be, and a
// name that comes to name another file while it is opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>

#include "services/posix_services.h"
#include "support/verse_fixtures.h"

namespace {

using services::kRetriesOfAnInterruptedCall;

// The system's calls, with the opens or the reads interrupted: the first
// `interruptions` of them fail with EINTR (-1: all of them).
class InterruptingSystem final : public services::SystemCalls {
 public:
  enum class Target { kOpenByName, kOpenForReading, kRead };
  Target target = Target::kRead;
  int interruptions = -1;
  int calls = 0;  // of the target

  int Open(const char* name, int flags) override {
    const bool isTarget =
        (flags & O_PATH) ? target == Target::kOpenByName : target == Target::kOpenForReading;
    if (isTarget && Interrupt()) return errno = EINTR, -1;
    return SystemCalls::Open(name, flags);
  }
  ssize_t Read(int handle, void* buffer, std::size_t size) override {
    if (target == Target::kRead && Interrupt()) return errno = EINTR, -1;
    return SystemCalls::Read(handle, buffer, size);
  }

 private:
  bool Interrupt() {
    ++calls;
    return interruptions < 0 || calls <= interruptions;
  }
};

class FileService : public testing::Test {
 protected:
  fixtures::ScratchDir dir;
  std::string name = dir.Write("LUMEVAW.TXT", "1\r\nverse\r\n");
};

TEST_F(FileService, ACallInterruptedForEverIsAnInputOutputErrorAfterBoundedRetries) {
  using Target = InterruptingSystem::Target;
  for (Target target : {Target::kOpenByName, Target::kOpenForReading, Target::kRead}) {
    SCOPED_TRACE(static_cast<int>(target));
    InterruptingSystem system;
    system.target = target;
    services::PosixFileService files(system);
    const int descriptors = fixtures::OpenDescriptorCount();
    auto opened = files.OpenForReading(name);
    int error = opened.error;
    if (opened.error == 0) {
      char buffer[16];
      error = files.ReadSome(opened.handle, buffer, sizeof buffer).error;
      EXPECT_EQ(files.Close(opened.handle), 0);
    }
    EXPECT_EQ(error, 30) << "I/O error 30: the input/output error of EIO";
    EXPECT_EQ(system.calls, kRetriesOfAnInterruptedCall + 1);
    EXPECT_EQ(fixtures::OpenDescriptorCount(), descriptors);
  }
}

TEST_F(FileService, ABurstOfInterruptionsWithinTheBoundIsRetriedThrough) {
  using Target = InterruptingSystem::Target;
  for (Target target : {Target::kOpenByName, Target::kOpenForReading, Target::kRead}) {
    SCOPED_TRACE(static_cast<int>(target));
    InterruptingSystem system;
    system.target = target;
    system.interruptions = kRetriesOfAnInterruptedCall;
    services::PosixFileService files(system);
    auto opened = files.OpenForReading(name);
    ASSERT_EQ(opened.error, 0);
    char buffer[16];
    auto read = files.ReadSome(opened.handle, buffer, sizeof buffer);
    EXPECT_EQ(read.error, 0);
    EXPECT_EQ(std::string(buffer, read.count), "1\r\nverse\r\n");
    EXPECT_EQ(files.Close(opened.handle), 0);
  }
}

// Whether anything opened the watched file since the last look.
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& name) : watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(::inotify_add_watch(watch_, name.c_str(), IN_OPEN), 0) << name;
  }
  ~OpenWatch() { ::close(watch_); }
  bool Opened() {
    alignas(inotify_event) char events[4096];
    return ::read(watch_, events, sizeof events) > 0;
  }

 private:
  int watch_;
};

// Opening a FIFO for reading lets a writer waiting for a reader go on, as
// opening a device runs its driver: the kind is learnt without an open.
TEST_F(FileService, AFifoOrADeviceIsNeverOpenedToLearnItsKind) {
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_EQ(std::rename(fifo.c_str(), name.c_str()), 0);
  const std::string link = dir.File("link");
  ASSERT_EQ(::symlink(name.c_str(), link.c_str()), 0);
  for (const std::string& opened : {name, link}) {
    SCOPED_TRACE(opened);
    OpenWatch watch(name);
    services::PosixFileService files;
    EXPECT_EQ(files.OpenForReading(opened).error, 5);
    EXPECT_FALSE(watch.Opened()) << "the FIFO was opened";
  }
}

// The system's calls, with something done right after the kind of a file
// has been looked up by its name.
class ChangingSystem final : public services::SystemCalls {
 public:
  std::function<void()> afterLookUp = [] {};
  int Open(const char* name, int flags) override {
    const int fd = SystemCalls::Open(name, flags);
    if (flags & O_PATH) afterLookUp();
    return fd;
  }
};

TEST_F(FileService, TheFileOpenedForReadingIsTheRegularFileWhoseKindWasLookedAt) {
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  OpenWatch watch(fifo);
  ChangingSystem system;
  // The name comes to name a FIFO in between.
  system.afterLookUp = [&] { ASSERT_EQ(std::rename(fifo.c_str(), name.c_str()), 0); };
  services::PosixFileService files(system);
  auto opened = files.OpenForReading(name);
  ASSERT_EQ(opened.error, 0);
  char buffer[16];
  auto read = files.ReadSome(opened.handle, buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, read.count), "1\r\nverse\r\n");
  EXPECT_EQ(files.Close(opened.handle), 0);
  EXPECT_FALSE(watch.Opened()) << "the FIFO put in its place was opened";
}

}  // namespace
