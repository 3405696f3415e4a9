// SPDX-License-Identifier: MIT
// Code page 1252 bytes as the text a control shows.
#include "platform/widgets/cp1252_on_screen.h"

#include "services/code_page_1252.h"

namespace platform {

namespace {

// The lozenge is in every font the program's packages bring, the text view's
// bold serif among them; the control pictures are in none of them and would
// show as an empty box.
constexpr char16_t kControlSign = u'\u25CA';

// The soft hyphen is only a hint where a word may break, which the toolkit
// never draws; the program shows it as a hyphen, and breaks no word there.
constexpr unsigned char kSoftHyphen = 0xAD;
constexpr char16_t kHyphenSign = u'\u2011';

char16_t Character(unsigned char byte) {
  if (byte == '\t') return u'\t';
  if (byte < 0x20 || byte == 0x7F) return kControlSign;
  if (byte == kSoftHyphen) return kHyphenSign;
  if (char32_t character = services::Cp1252ToUnicode(byte)) return static_cast<char16_t>(character);
  return u'\uFFFD';  // undefined in the code page
}

}  // namespace

QString Cp1252OnScreen(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) text.append(QChar(Character(static_cast<unsigned char>(byte))));
  return text;
}

}  // namespace platform
