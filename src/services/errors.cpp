// SPDX-License-Identifier: MIT
// Input/output error codes and their messages.
#include "services/errors.h"

namespace services {

// noinline keeps the caller's address meaningful: it is the function that
// constructed the error, which is the one that raised it.
__attribute__((noinline)) Exception::Exception(const std::string& message)
    : std::runtime_error(message), raisedAt_(__builtin_return_address(0)) {}

InOutError::InOutError(int code) : Exception(InOutErrorMessage(code)), code_(code) {}

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 15:
      return "Invalid drive";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

}  // namespace services
