// SPDX-License-Identifier: MIT
// Which lines of a verse file hold UTF-8 rather than code page 1252, and
// their conversion to code page 1252. The check and the fix share the rule.
//
// The rule, per line: a line is UTF-8 when it holds at least one well-formed
// UTF-8 sequence and every byte above 0x7F in it belongs to one. A line with
// any other byte above 0x7F is taken as code page 1252 already, since a
// UTF-8 editor would not have left such a byte in it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace checker {

struct LineEncoding {
  std::size_t sequences = 0;       // well-formed UTF-8 sequences, byte-order marks too
  std::size_t strayHighBytes = 0;  // bytes above 0x7F outside any sequence
  bool IsUtf8() const { return sequences > 0 && strayHighBytes == 0; }
};
LineEncoding ClassifyLine(std::string_view line);

// A character of a UTF-8 line that has no place in code page 1252.
struct Unconvertible {
  std::size_t column = 0;  // from 1, counted in characters
  char32_t character = 0;
};

// A UTF-8 line in code page 1252. A byte-order mark is dropped. The C1
// characters U+0080 to U+009F become the byte of the same value, as a code
// page 1252 file read as Latin-1 and saved as UTF-8 has them.
std::variant<std::string, Unconvertible> Utf8LineToCp1252(std::string_view line);

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace checker
