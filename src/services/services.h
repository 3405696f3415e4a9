// SPDX-License-Identifier: MIT
// The few services of the outside world that the verse logic relies on:
// files opened by name for reading, the time of day, and the warning box.
// The program uses the POSIX and Qt implementations; tests hand in fakes.
#pragma once

#include <cstddef>
#include <string>

namespace services {

// Results carry the program's error codes (the DOS codes of errors.h), 0 for
// success.
class FileService {
 public:
  struct Opened {
    int handle = -1;
    int error = 0;
  };
  struct Read {
    std::size_t count = 0;  // 0 at the end of the file
    int error = 0;
  };

  virtual ~FileService() = default;
  // Opens a regular file read-only without ever blocking; anything else
  // (a directory, a FIFO, a device) is a file that cannot be opened.
  virtual Opened OpenForReading(const std::string& name) = 0;
  virtual Read ReadSome(int handle, char* buffer, std::size_t size) = 0;
  virtual int Close(int handle) = 0;
};

struct TimeOfDay {
  unsigned hours = 0;       // 0 to 23
  unsigned minutes = 0;     // 0 to 59
  unsigned seconds = 0;     // 0 to 59
  unsigned hundredths = 0;  // 0 to 99
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() = 0;
};

// The running program's own file.
class ProgramModule {
 public:
  virtual ~ProgramModule() = default;
  // The full path of the program's file.
  virtual std::string FileName() = 0;
};

// The application's modal message box with the buttons OK and Cancel and no
// icon. The texts are code page 1252 bytes; the answer is of no interest.
class WarningBox {
 public:
  virtual ~WarningBox() = default;
  virtual void Show(const std::string& text, const std::string& caption) = 0;
};

}  // namespace services
