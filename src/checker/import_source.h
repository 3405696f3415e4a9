// SPDX-License-Identifier: MIT
// The entries of a collection of verses brought in from elsewhere, read in
// Unicode: a fortune file, plain text with one verse a line, or a
// spreadsheet saved as CSV.
//
// The format: a name ending in ".csv" (in any case) is CSV; a file with a
// line holding only "%" is a fortune file; anything else has one verse a
// line.
//
// The encoding, line by line as the check and the fix judge it: a line whose
// bytes above 0x7F all form UTF-8 sequences is UTF-8; any other is code page
// 1252, which Latin-1 text is too (the two differ only in 0x80 to 0x9F, which
// Latin-1 gives to control characters that no text holds). Line ends are
// CR LF, LF or CR alone; a UTF-8 byte-order mark at the start is dropped.
//
// An entry's text is joined into one line: its lines, and every run of
// blanks in them, become one space. Combining accents are put on their
// letters. The reference, where the source gives one:
//  - fortune: a last line "-- Autor" (or "— Autor") of at most 22 characters
//    gives "Autor"; a longer one stays at the end of the text;
//  - one verse a line: a start of the line such as "João 3:16" or
//    "1 Co 13:4-7", words ending in a chapter and verse within the first 22
//    characters, then a blank;
//  - CSV: the columns reference,text (the separator "," or ";", whichever
//    splits more rows into two columns; a header row "referência,texto" is
//    skipped); a row of one column is a verse line as above.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace checker {

// Characters with the source line each one comes from.
struct SourceText {
  std::u32string characters;
  std::vector<std::uint64_t> lines;
  void Append(char32_t character, std::uint64_t line) {
    characters += character;
    lines.push_back(line);
  }
};

// The most characters a reference takes, leaving its column two blanks.
inline constexpr std::size_t kImportedReferenceLength = 22;

struct SourceEntry {
  std::uint64_t line = 0;  // where the entry starts, from 1
  SourceText reference;    // empty: the source gives none
  SourceText text;         // empty: an empty entry
  // A reference that did not fit its column and opens the text.
  bool referenceInText = false;
};

enum class SourceFormat { kFortune, kLines, kCsv };

struct Source {
  SourceFormat format = SourceFormat::kLines;
  std::uint64_t utf8Lines = 0, cp1252Lines = 0;  // lines with bytes above 0x7F
  std::vector<SourceEntry> entries;
  // Rows of a CSV file with more columns than two: where they start.
  std::vector<std::uint64_t> wideRows;
};
struct SourceRefusal {
  std::string reason;  // in Portuguese
};

std::variant<Source, SourceRefusal> ReadSource(std::string_view bytes, std::string_view name);

}  // namespace checker
