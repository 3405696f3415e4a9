// SPDX-License-Identifier: MIT
// A list of Bible references as people write them, in passages:
// "João 3:16; Salmos 23; 1 Coríntios 13:4-7".
//
// The list is split at ";". Each reference is a book name (see
// book_names.h) and then a chapter ("Salmos 23"), a range of chapters
// ("Salmos 1-2"), a verse ("João 3:16"), a range of verses ("1 Co 13:4-7")
// or a range that runs into a later chapter ("João 3:35-4:2"); ":" or "."
// parts the chapter from the verse, and "," adds more verses or ranges of
// the same chapter ("João 3:16,18-19"). A reference without a book name
// ("4:1") is of the book before it.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "checker/sources/sword/book_names.h"

namespace checker::bible {

// From chapter:verse to endChapter:endVerse; a verse of 0 is the whole
// chapter (from its first verse, or to its last).
struct Passage {
  std::string written;  // as the user wrote it, for messages
  std::string book;     // OSIS name
  int chapter = 0, verse = 0, endChapter = 0, endVerse = 0;
};

struct ReferenceError {
  std::string message;  // in Portuguese, with the reference it is about
};

std::variant<std::vector<Passage>, ReferenceError> ParseReferences(std::string_view list,
                                                                   const BookNames& books);

}  // namespace checker::bible
