// SPDX-License-Identifier: MIT
// What a Ctrl+Z hides: the bytes behind the first Ctrl+Z of a file, which the
// program never reads. A scan for one byte, not a reader of lines.
#pragma once

#include <cstdint>
#include <string>

#include "services/services.h"

namespace checker {

struct BehindCtrlZ {
  bool found = false;           // the file holds a Ctrl+Z
  std::uint64_t bytes = 0;      // behind it
  std::uint64_t textLines = 0;  // pieces between CRs and LFs with more than blanks
  std::string firstText;        // the start of the first one, at most 80 bytes
};

// Raises services::InOutError when a read fails.
BehindCtrlZ ScanBehindCtrlZ(const std::string& path, services::FileService& files);

}  // namespace checker
