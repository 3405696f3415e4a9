// SPDX-License-Identifier: MIT
// The Windows Western code page, UTF-8, and safe display.
#include "checker/cp1252_text.h"

namespace checker {

namespace {

// Decodes and encodes UTF-8, and renders raw bytes as text for a terminal. Utf8SequenceAt is the
// strict decoder, on which ShowPath relies to tell real characters from stray bytes; AppendUtf8 is
// the encoder behind Utf8Of and ShowCp1252. Both display functions fall back on AppendEscape for
// bytes that must not reach the terminal raw. The functions share no state beyond the constant
// digit table.
constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscape(std::string* text, unsigned char byte) {
  *text += "\\x";
  *text += kHex[byte >> 4];
  *text += kHex[byte & 0xF];
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Characters that would move or hide what follows on a terminal.
bool IsDirectionMark(char32_t c) {
  return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

// For C3 A9 the lead byte gives length 2 and keeps its low five bits, 3; shifting by six and
// adding 0x29 from the second byte gives U+00E9. ASCII bytes, stray continuation bytes and the
// leads C0 and C1 all yield nothing.
std::optional<Utf8Sequence> Utf8SequenceAt(std::string_view bytes, std::size_t at) {
  // Past the end this reads 0, which is below the least valid second byte and is no continuation
  // byte, so a sequence cut short fails the ordinary tests.
  auto byte = [&](std::size_t i) {
    return at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u;
  };
  const unsigned lead = byte(0);
  std::size_t length;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // A second byte below 0x90 would spell a character under U+10000, which has a shorter form.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return std::nullopt;
  }
  if (byte(1) < low || byte(1) > high) return std::nullopt;
  char32_t c = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(byte(i)))) return std::nullopt;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  return Utf8Sequence{c, length};
}

// Picks the shortest form by range and does not check the value: a surrogate or a number beyond
// U+10FFFF would be written as ill-formed bytes, so callers must pass a real character.
void AppendUtf8(std::string* text, char32_t c) {
  if (c < 0x80) {
    *text += static_cast<char>(c);
  } else if (c < 0x800) {
    *text += static_cast<char>(0xC0 | (c >> 6));
    *text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *text += static_cast<char>(0xE0 | (c >> 12));
    *text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *text += static_cast<char>(0xF0 | (c >> 18));
    *text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf8Of(char32_t c) {
  std::string text;
  AppendUtf8(&text, c);
  return text;
}

std::string ShowCp1252(std::string_view bytes, std::size_t maxCharacters) {
  std::string text;
  std::size_t shown = 0;
  for (char b : bytes) {
    // The test comes before the byte is shown, so exactly maxCharacters bytes appear whole and the
    // ellipsis is added only if another follows: with 60, the 61st byte triggers it. An escape
    // such as \x01 counts as one.
    if (shown++ == maxCharacters) {
      text += "…";
      break;
    }
    const auto byte = static_cast<unsigned char>(b);
    if (byte == '\r') {
      text += "\\r";
    } else if (byte == '\n') {
      text += "\\n";
    } else if (byte == '\t') {
      text += "\\t";
    } else if (byte < 0x20 || byte == 0x7F || services::IsUndefinedInCp1252(byte)) {
      AppendEscape(&text, byte);
    } else {
      AppendUtf8(&text, services::ShownCharacter(byte));
    }
  }
  return text;
}

std::string ShowPath(std::string_view path) {
  std::string text;
  for (std::size_t i = 0; i < path.size();) {
    const auto byte = static_cast<unsigned char>(path[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      text += path[i++];
      continue;
    }
    auto sequence = Utf8SequenceAt(path, i);
    // Characters below U+00A0 that get here are the C1 controls. Only one byte is escaped and
    // passed over, so the rest of the sequence fails to decode on the next turns and is escaped
    // too: C2 85 becomes \xC2\x85.
    if (!sequence || sequence->character < 0xA0 || IsDirectionMark(sequence->character)) {
      AppendEscape(&text, byte);
      ++i;
      continue;
    }
    text.append(path.substr(i, sequence->length));
    i += sequence->length;
  }
  return text;
}

std::string HexBytes(std::string_view bytes) {
  std::string text;
  for (char b : bytes) {
    if (!text.empty()) text += ' ';
    // Without the cast, a byte from 0x80 up could be negative as a char and index outside the
    // table.
    text += kHex[static_cast<unsigned char>(b) >> 4];
    text += kHex[static_cast<unsigned char>(b) & 0xF];
  }
  return text;
}

std::string CodePoint(char32_t c) {
  std::string digits;
  // Digits are taken from the low end and inserted in front, going on until there are at least
  // four: 0xE9 gives U+00E9, 0 gives U+0000 and 0x1F600 gives U+1F600.
  for (; c != 0 || digits.size() < 4; c >>= 4) digits.insert(digits.begin(), kHex[c & 0xF]);
  return "U+" + digits;
}

}  // namespace checker
