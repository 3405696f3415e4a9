// SPDX-License-Identifier: MIT
// Which lines hold UTF-8 rather than code page 1252, and the one rule that
// turns UTF-8 into code page 1252: the check, the fix and the import share it.
//
// The rule, per line: a line is UTF-8 when it holds at least one well-formed
// UTF-8 sequence and every byte above 0x7F in it belongs to one. A line with
// any other byte above 0x7F is taken as code page 1252 already, since a
// UTF-8 editor would not have left such a byte in it.
//
// A letter followed by a combining accent (e + U+0301) is the letter with
// the accent (é) where code page 1252 has it, as an editor that writes
// decomposed text means it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "checker/cp1252_text.h"

namespace checker {

struct LineEncoding {
  std::size_t sequences = 0;       // well-formed UTF-8 sequences, byte-order marks too
  std::size_t strayHighBytes = 0;  // bytes above 0x7F outside any sequence
  bool IsUtf8() const { return sequences > 0 && strayHighBytes == 0; }
};
LineEncoding ClassifyLine(std::string_view line);

// The letter that a letter and a combining accent make, where code page 1252
// has it.
std::optional<char32_t> Compose(char32_t letter, char32_t accent);

// Calls take(character) for each character of UTF-8 text, combining accents
// put on their letters where code page 1252 has the pair as one letter; a
// byte of no sequence stands for the character of its value. One character
// is held back until the next shows whether an accent follows.
template <typename Take>
void ForEachComposedCharacter(std::string_view utf8, Take&& take);

std::u32string ComposedCharacters(std::string_view utf8);

// The code page 1252 byte of a character. The C1 characters U+0080 to
// U+009F are the byte of the same value, as a code page 1252 file read as
// Latin-1 and saved as UTF-8 has them; the five undefined bytes have none.
std::optional<unsigned char> ToCp1252(char32_t character);

// A character of a UTF-8 line that has no place in code page 1252.
struct Unconvertible {
  std::size_t column = 0;  // from 1, counted in characters once composed
  char32_t character = 0;
};

// A UTF-8 line in code page 1252. A byte-order mark is dropped.
std::variant<std::string, Unconvertible> Utf8LineToCp1252(std::string_view line);

// A line of code page 1252 (or Latin-1) in UTF-8; an undefined byte becomes
// the C1 character of its value, which ToCp1252 turns back into it.
std::string Cp1252LineToUtf8(std::string_view line);

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

template <typename Take>
void ForEachComposedCharacter(std::string_view utf8, Take&& take) {
  char32_t held = 0;
  bool holding = false;
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Sequence at = CharacterAt(utf8, i);
    i += at.length;
    if (holding && at.character >= 0x80) {
      if (auto composed = Compose(held, at.character)) {
        held = *composed;
        continue;
      }
    }
    if (holding) take(held);
    held = at.character;
    holding = true;
  }
  if (holding) take(held);
}

}  // namespace checker
