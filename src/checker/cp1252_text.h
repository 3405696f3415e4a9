// SPDX-License-Identifier: MIT
// Code page 1252 for the checker: its characters in Unicode and back, the
// UTF-8 sequences a hand-kept file may hold, and bytes shown safely on a
// UTF-8 terminal.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "services/code_page_1252.h"

namespace checker {

// A well-formed UTF-8 sequence of two to four bytes.
struct Utf8Sequence {
  char32_t character = 0;
  std::size_t length = 0;
};
std::optional<Utf8Sequence> Utf8SequenceAt(std::string_view bytes, std::size_t at);
// The character at byte `at` (which must be inside `bytes`), read the
// forgiving way: a byte that begins no well-formed sequence stands for the
// character of its own value, one byte long. Inline: ASCII, the most of any
// text, takes no call.
inline Utf8Sequence CharacterAt(std::string_view bytes, std::size_t at) {
  const auto byte = static_cast<unsigned char>(bytes[at]);
  if (byte < 0x80) return {byte, 1};
  return Utf8SequenceAt(bytes, at).value_or(Utf8Sequence{byte, 1});
}
void AppendUtf8(std::string* text, char32_t character);
// One character in UTF-8.
std::string Utf8Of(char32_t character);

// Code page 1252 bytes as the program shows them (services::ShownCharacter),
// written in UTF-8 for the terminal, except that control characters and
// undefined bytes become \xNN (\r \n \t by name), which a reader can type
// back; at most maxCharacters, then "…".
std::string ShowCp1252(std::string_view bytes, std::size_t maxCharacters = 60);
// A file name's bytes: UTF-8 as it is, control characters, direction marks
// and bytes that are no UTF-8 escaped.
std::string ShowPath(std::string_view path);
// "C3 A9"
std::string HexBytes(std::string_view bytes);
// "U+2192"
std::string CodePoint(char32_t character);

}  // namespace checker
