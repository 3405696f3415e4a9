// The Windows Western code page.
#include "platform/cp1252.h"

#include <array>

namespace platform {

namespace {

// Turns code page 1252 bytes into text one for one, giving control and undefined bytes a visible
// character instead of dropping them.
constexpr char16_t kUndefined = u'\uFFFD';

// 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC',  kUndefined, u'\u201A', u'\u0192', u'\u201E', u'\u2026',  u'\u2020', u'\u2021',
    u'\u02C6',  u'\u2030',  u'\u0160', u'\u2039', u'\u0152', kUndefined, u'\u017D', kUndefined,
    kUndefined, u'\u2018',  u'\u2019', u'\u201C', u'\u201D', u'\u2022',  u'\u2013', u'\u2014',
    u'\u02DC',  u'\u2122',  u'\u0161', u'\u203A', u'\u0153', kUndefined, u'\u017E', u'\u0178'};

char16_t Character(unsigned char byte) {
  // Tested before the control range, which would turn a tab into U+2409; a line feed, 0x0A, does
  // become U+240A.
  if (byte == '\t') return u'\t';
  if (byte < 0x20) return static_cast<char16_t>(0x2400 + byte);  // control pictures
  if (byte == 0x7F) return u'\u2421';
  // 0x80 takes entry 0, the euro sign, and 0x9F entry 31.
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

}  // namespace

QString FromCp1252(std::string_view bytes) {
  QString text;
  // Exact, since each byte appends one UTF-16 unit.
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) text.append(QChar(Character(static_cast<unsigned char>(byte))));
  return text;
}

}  // namespace platform
