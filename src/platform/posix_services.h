// The file and clock services on POSIX, and the running program's own path.
#pragma once

#include <string>

#include "platform/services.h"

namespace platform {

class PosixFileService final : public FileService {
 public:
  Opened OpenForReading(const std::string& name) override;
  Read ReadSome(int handle, char* buffer, std::size_t size) override;
  int Close(int handle) override;
};

// Local time; the hundredths come from the real-time clock's nanoseconds.
class SystemClock final : public Clock {
 public:
  TimeOfDay Now() override;
};

// The full path of the running program's file, as the system gives it
// (/proc/self/exe), bytes as they are.
std::string ProgramPath();

class PosixProgramModule final : public ProgramModule {
 public:
  std::string FileName() override { return ProgramPath(); }
};

}  // namespace platform
