// SPDX-License-Identifier: MIT
// The errors the program raises, and what the error boxes need to know of them:
// the class name, the code address at which the error was raised, the message.
#pragma once

#include <stdexcept>
#include <string>

namespace services {

// An error of the program. It remembers the code address of the function that
// raised it, which the fatal error box names.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message);
  const void* RaisedAt() const { return raisedAt_; }
  virtual const char* ClassName() const { return "Exception"; }

 private:
  const void* raisedAt_;
};

// A read or close of an opened file that the system refused. The code is the
// DOS error code that the file service reports, the message the one that code
// stands for.
class InOutError : public Exception {
 public:
  explicit InOutError(int code);
  int ErrorCode() const { return code_; }
  const char* ClassName() const override { return "InOutError"; }

 private:
  int code_;
};

// The message that goes with an input/output error code: "File not found",
// ..., or "I/O error %d" for a code without a message of its own.
std::string InOutErrorMessage(int code);

}  // namespace services
