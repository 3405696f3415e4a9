// SPDX-License-Identifier: MIT
// The one door from the Bible verses to the checker's import: each verse an
// entry named by its reference, added to the verse file by every rule of
// --import (see checker/import.h); a verse the module lacks is an entry the
// source could not read, left out and said.
#pragma once

#include <string>
#include <vector>

#include "checker/import.h"

namespace checker::bible {

struct BibleEntry {
  std::string reference;  // UTF-8, "João 3:16"
  std::string text;       // UTF-8, plain
  std::string lacking;    // why the module has no text for it, or empty
};

ImportOutcome AddToVerseFile(const std::vector<BibleEntry>& entries, const std::string& verseFile,
                             bool transliterate);

}  // namespace checker::bible
