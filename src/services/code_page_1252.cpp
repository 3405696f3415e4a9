// SPDX-License-Identifier: MIT
// The characters of code page 1252.
#include "services/code_page_1252.h"

#include <array>
#include <cstddef>

namespace services {

namespace {

// 0x80 to 0x9F; the rest of the upper half is Latin-1. 0: undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The lozenge is in every font the program's packages bring, the text view's
// bold serif among them; the control pictures are in none of them and would
// show as an empty box.
constexpr char32_t kControlSign = 0x25CA;
constexpr unsigned char kSoftHyphen = 0xAD;
constexpr char32_t kHyphenSign = 0x2011;
constexpr char32_t kReplacementCharacter = 0xFFFD;

}  // namespace

bool IsUndefinedInCp1252(unsigned char byte) {
  // The range is tested first, so the index stays within 0 to 31: byte 0x81 reads slot 1, which
  // holds 0.
  return byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] == 0;
}

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<unsigned char> UnicodeToCp1252(char32_t character) {
  // These characters equal their byte, as U+00E9 is 0xE9; U+0080 to U+009F do not and end as
  // nullopt.
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<unsigned char>(character);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == character) {
      // The slot gives the byte: U+20AC sits in slot 0 and becomes 0x80, U+0178 in slot 31 and
      // becomes 0x9F.
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return std::nullopt;
}

char32_t ShownCharacter(unsigned char byte) {
  if (byte == '\t') return byte;
  if (byte < 0x20 || byte == 0x7F) return kControlSign;
  if (byte == kSoftHyphen) return kHyphenSign;
  if (IsUndefinedInCp1252(byte)) return kReplacementCharacter;
  return Cp1252ToUnicode(byte);
}

}  // namespace services
