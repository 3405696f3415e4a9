// SPDX-License-Identifier: MIT
// The lines of a source file in UTF-8, one at a time, and the words of an
// entry: what the readers of fortune files, plain lines and CSV share.
//
// The encoding, line by line as the check and the fix judge it: a line whose
// bytes above 0x7F all form UTF-8 sequences is UTF-8; any other is code page
// 1252, which Latin-1 text is too (the two differ only in 0x80 to 0x9F, which
// Latin-1 gives to control characters that no text holds). Line ends are
// CR LF, LF or CR alone; a UTF-8 byte-order mark at the start is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checker/verse_file.h"

namespace checker::sources {

class SourceLines {
 public:
  explicit SourceLines(std::string_view bytes);
  // The next line in UTF-8; false at the end. A copy of SourceLines reads on
  // from where the original stood.
  bool Next(std::string* line);
  std::uint64_t Number() const { return lines_.Number(); }

  // Lines with bytes above 0x7F, by their encoding, each line counted once.
  struct Encodings {
    std::uint64_t utf8 = 0, cp1252 = 0, counted = 0;
  };
  std::shared_ptr<const Encodings> Tally() const { return seen_; }

 private:
  AuthorLines lines_;
  std::shared_ptr<Encodings> seen_;
};

// The bytes of a source without the UTF-8 byte-order mark that may start
// them, as SourceLines reads them.
std::string_view WithoutByteOrderMark(std::string_view bytes);

// "linha 12", where an entry comes from.
std::string LineName(std::uint64_t number);

bool IsBlank(char c);
std::string_view Trim(std::string_view s);
// Appends a piece of text to an entry's text: every run of blanks, and the
// joint between two pieces, one space.
void AppendJoined(std::string* text, std::string_view piece);
// Characters in UTF-8 text.
std::size_t Characters(std::string_view utf8);
// A Latin-1 letter without its accent, in its case ("é" is "e", "Ç" is
// "C"); any other character as it is. For names compared as people type
// them.
char32_t WithoutAccent(char32_t c);

// A line of one verse split into its reference and text: a start of the line
// such as "João 3:16" or "1 Co 13:4-7" (words ending in a chapter and verse
// within the first 22 characters, then a blank) is the reference.
struct Split {
  std::string reference, text;
};
Split SplitLeadingReference(std::string_view line);

}  // namespace checker::sources
