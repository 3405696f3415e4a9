// SPDX-License-Identifier: MIT
// The Windows Western code page, without Qt: the one table of its characters,
// used where bytes become Unicode for the windows and by the checker.
#pragma once

#include <optional>

namespace services {

// The five bytes that code page 1252 leaves undefined: 0x81 0x8D 0x8F 0x90 0x9D.
bool IsUndefinedInCp1252(unsigned char byte);
// The character of a code page 1252 byte; 0 for an undefined byte.
char32_t Cp1252ToUnicode(unsigned char byte);
// The code page 1252 byte of a character, when it has one there.
std::optional<unsigned char> UnicodeToCp1252(char32_t character);

// The character the program's view draws for a byte: a control character
// other than the tab is a lozenge (U+25CA), so that a stray line feed or
// character 0 neither breaks the paragraph nor hides the text behind it; the
// soft hyphen, which the toolkit would not draw, a hyphen that breaks no word
// (U+2011); an undefined byte the replacement character (U+FFFD). The
// checker names a byte by it, so that its messages say what the window shows.
char32_t ShownCharacter(unsigned char byte);

}  // namespace services
