// SPDX-License-Identifier: MIT
// The one door from the Bible verses to the checker's import: each verse an
// entry with its reference and its text, added to the verse file by every
// rule of --import (code page 1252, length, repeats, the whole-or-nothing
// write).
#pragma once

#include <string>
#include <vector>

#include "checker/import.h"

namespace checker::bible {

struct BibleEntry {
  std::size_t index = 0;  // the verse's place in the list asked for, from 1
  std::string reference;  // UTF-8, "João 3:16"
  std::string text;       // UTF-8, plain
};

// The outcome's notes name their entry by its index.
ImportOutcome AddToVerseFile(const std::vector<BibleEntry>& entries, const std::string& verseFile,
                             bool transliterate);

}  // namespace checker::bible
