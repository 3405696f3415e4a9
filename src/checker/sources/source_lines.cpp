// SPDX-License-Identifier: MIT
// The lines and words of a source file (see source_lines.h).
#include "checker/sources/source_lines.h"

#include <algorithm>
#include <memory>

#include "checker/cp1252_text.h"
#include "checker/encoding.h"
#include "checker/import.h"

namespace checker::sources {

namespace {

// Reads a source line by line as UTF-8, counting how the lines were encoded, and splits text into
// the parts of an entry. SourceLines::Next turns each line into UTF-8, so the helpers below it
// work on UTF-8 alone. SplitLeadingReference goes over to whole characters to measure a reference,
// then back to UTF-8 through AppendJoined, which tidies the blanks.
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
// From 0xC0 up everything counts as a letter but the signs × (0xD7) and ÷ (0xF7).
bool IsLetter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
bool IsBlank32(char32_t c) { return c < 0x80 && IsBlank(static_cast<char>(c)); }

// The length, in characters, of a reference that starts the line: words,
// then a chapter and verse ("3:16", "5,3-12", "23.1"), then a blank or the end.
std::size_t LeadingReference(std::u32string_view line) {
  for (std::size_t i = 0; i < line.size() && i < kImportedReferenceLength; ++i) {
    const char32_t c = line[i];
    // Looks at the first digit of a number, and not at the start of the line: in "1 Co 13:4-7" the
    // 1 is passed over and the 13, at i = 5, is tried as the chapter.
    if (IsDigit(c) && i > 0 && !IsDigit(line[i - 1])) {
      std::size_t j = i;
      while (j < line.size() && IsDigit(line[j])) ++j;
      const bool separated =
          j + 1 < line.size() && (line[j] == ':' || line[j] == '.' || line[j] == ',');
      if (separated && IsDigit(line[j + 1])) {
        j += 1;
        while (j < line.size() && IsDigit(line[j])) ++j;
        // Takes further ranges and lists while a digit follows the sign: in "1 Co 13:4-7" j goes
        // from 9 to 11, the end.
        while (j + 1 < line.size() && (line[j] == '-' || line[j] == 0x2013 || line[j] == ',') &&
               IsDigit(line[j + 1])) {
          for (++j; j < line.size() && IsDigit(line[j]);) ++j;
        }
        const std::u32string_view words = line.substr(0, i);
        const bool named = std::any_of(words.begin(), words.end(), IsLetter);
        if (named && j <= kImportedReferenceLength && (j == line.size() || IsBlank32(line[j]))) {
          return j;
        }
        // The first chapter and verse decides; if it has no letter before it, runs too long or
        // touches other text, no later one is tried.
        return 0;
      }
    }
    if (!IsLetter(c) && !IsDigit(c) && !IsBlank32(c) && c != '.') return 0;
  }
  return 0;
}

std::string Utf8Of(std::u32string_view characters) {
  std::string text;
  for (char32_t c : characters) AppendUtf8(&text, c);
  return text;
}

}  // namespace

SourceLines::SourceLines(std::string_view bytes)
    : lines_(WithoutByteOrderMark(bytes)), seen_(std::make_shared<Encodings>()) {}

bool SourceLines::Next(std::string* line) {
  std::string_view bytes;
  if (!lines_.Next(&bytes)) return false;
  const LineEncoding encoding = ClassifyLine(bytes);
  // Copies of a SourceLines share the tally, so a line that a copy has already read is not counted
  // again.
  if (lines_.Number() > seen_->counted) {
    seen_->counted = lines_.Number();
    if (encoding.IsUtf8()) {
      // A line of plain ASCII adds to neither count.
      ++seen_->utf8;
    } else if (encoding.sequences + encoding.strayHighBytes > 0) {
      ++seen_->cp1252;
    }
  }
  if (encoding.IsUtf8() || encoding.strayHighBytes == 0) {
    line->assign(bytes);
  } else {
    *line = Cp1252LineToUtf8(bytes);
  }
  return true;
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  return bytes;
}

std::string LineName(std::uint64_t number) { return "linha " + std::to_string(number); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

void AppendJoined(std::string* text, std::string_view piece) {
  const auto blank = [](char c) { return IsBlank(c) || c == '\r' || c == '\n'; };
  for (std::size_t at = 0; at < piece.size();) {
    if (blank(piece[at])) {
      ++at;
      continue;
    }
    // Goes word by word, so a blank piece changes nothing: "a" with "  b   c " added becomes "a b
    // c".
    std::size_t end = at;
    while (end < piece.size() && !blank(piece[end])) ++end;
    if (!text->empty()) *text += ' ';
    text->append(piece.substr(at, end - at));
    at = end;
  }
}

std::size_t Characters(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    // Counts the bytes that do not continue a UTF-8 sequence: "João" has 5 bytes and gives 4.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

char32_t WithoutAccent(char32_t c) {
  // U+00C0 to U+00FF.
  static constexpr std::u32string_view kBase =
      U"AAAAAAACEEEEIIIIDNOOOOO×OUUUUYÞßaaaaaaaceeeeiiiidnooooo÷ouuuuyþy";
  // The table needs one character for each of the 64 code points, in order: "é" is 0xE9, so index
  // 41, an "e".
  return c >= 0xC0 && c <= 0xFF ? kBase[c - 0xC0] : c;
}

Split SplitLeadingReference(std::string_view line) {
  line = Trim(line);
  const std::u32string characters = ComposedCharacters(line);
  // A length of 0 leaves the reference empty and the whole line as text.
  const std::size_t reference = LeadingReference(characters);
  Split split;
  AppendJoined(&split.reference, Utf8Of(std::u32string_view(characters).substr(0, reference)));
  AppendJoined(&split.text, Utf8Of(std::u32string_view(characters).substr(reference)));
  return split;
}

}  // namespace checker::sources
