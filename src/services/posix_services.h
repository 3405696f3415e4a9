// SPDX-License-Identifier: MIT
// The file and clock services on POSIX, and the running program's own path.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "services/services.h"

namespace services {

// The system calls under the file service and the program's path. The
// program uses the system's own; tests and the fuzz target hand in calls that
// fail where they choose.
class SystemCalls {
 public:
  virtual ~SystemCalls() = default;
  virtual int Open(const char* name, int flags);
  virtual int FileStatus(int handle, struct stat* info);
  virtual ssize_t Read(int handle, void* buffer, std::size_t size);
  virtual int Close(int handle);
  virtual ssize_t ReadLink(const char* name, char* buffer, std::size_t size);
};

// The system's own calls.
SystemCalls& TheSystem();

// How often in a row a call that a signal interrupted is made again. A file
// system that interrupts every call (a stuck network or FUSE mount) would
// otherwise hold the program for ever; after that many the call has failed
// with an input/output error.
constexpr int kRetriesOfAnInterruptedCall = 100;

class PosixFileService final : public FileService {
 public:
  explicit PosixFileService(SystemCalls& system = TheSystem()) : system_(system) {}
  Opened OpenForReading(const std::string& name) override;
  Read ReadSome(int handle, char* buffer, std::size_t size) override;
  int Close(int handle) override;

 private:
  SystemCalls& system_;
};

// Local time; the hundredths come from the real-time clock's nanoseconds.
class SystemClock final : public Clock {
 public:
  TimeOfDay Now() override;
};

// The running program's file as the system gives it (/proc/self/exe),
// bytes as they are; empty when the system does not tell. The program, the
// application object and the checker all learn their path from this service.
class PosixProgramModule final : public ProgramModule {
 public:
  explicit PosixProgramModule(SystemCalls& system = TheSystem()) : system_(system) {}
  std::string FileName() override;

 private:
  SystemCalls& system_;
};

}  // namespace services
