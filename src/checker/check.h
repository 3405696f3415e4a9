// SPDX-License-Identifier: MIT
// The check of a verse file: the file read by the program's own reader and
// count parser, line by line, and what the program would make of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/findings.h"
#include "services/services.h"

namespace checker {

struct CheckReport {
  std::string path;
  bool readable = true;                    // false: the file could not be read to its end
  std::string error;                       // why not, in Portuguese
  std::string countLine;                   // line 1 as the program reads it
  std::optional<std::int32_t> countValue;  // what ParseCount made of it
  std::uint16_t count = 0;                 // N, the value's low 16 bits
  std::uint64_t lines = 0;                 // the program's lines, line 1 included
  std::uint64_t verses = 0;                // verse lines, up to the last that is not blank
  std::vector<Finding> findings;           // at most ten of a kind, the rest summed up
  std::uint64_t warnings = 0;              // every finding, those summed up included
  std::uint64_t blankReferences = 0;       // verses shown with no reference, as written

  // 0: every verse shows as its author meant; 1: something was found;
  // 2: the file could not be read.
  int ExitCode() const { return !readable ? 2 : findings.empty() ? 0 : 1; }
};

// Reads in bounded memory, whatever the file's size.
CheckReport CheckVerseFile(const std::string& path, services::FileService& files);
// The same check of bytes already read (a held file's); path names them.
CheckReport CheckVerseBytes(const std::string& path, std::string_view bytes);

}  // namespace checker
