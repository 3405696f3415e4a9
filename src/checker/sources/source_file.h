// SPDX-License-Identifier: MIT
// lumevaw-check --import FONTE: a source file read whole (refused from its
// size before a byte is read), its format told, and its entries handed to
// the import (checker/import.h) as they are read.
//
// The format: a name ending in ".csv" (in any case) is CSV; a file with a
// line holding only "%" is a fortune file; anything else has one verse a
// line (see readers.h).
#pragma once

#include <cstdint>
#include <string>

#include "checker/import.h"

namespace checker {

enum class SourceFormat { kFortune, kLines, kCsv };

struct SourceFacts {
  bool read = false;  // false: the source was refused, and outcome.error says why
  SourceFormat format = SourceFormat::kLines;
  std::uint64_t utf8Lines = 0, cp1252Lines = 0;  // lines with bytes above 0x7F
};

ImportOutcome ImportVerses(const std::string& sourcePath, const std::string& verseFile,
                           bool transliterate, SourceFacts* facts = nullptr);

}  // namespace checker
