// SPDX-License-Identifier: MIT
// The encoding of a line, and UTF-8 converted to code page 1252.
#include "checker/encoding.h"

#include <array>

#include "checker/cp1252_text.h"

namespace checker {

namespace {

// Tells UTF-8 lines from code page 1252 lines by scanning their bytes, and carries text between
// the two encodings. Toward 1252, ForEachComposedCharacter in the header decodes the text and
// calls Compose to join a letter with the accent behind it; each result then goes through
// ToCp1252, which may have no byte for it. The way back works byte by byte and composes nothing.
// No state is kept between calls.
constexpr char32_t kByteOrderMarkCharacter = 0xFEFF;

// A capital letter of code page 1252 and the letter and accent it is made of.
struct Composition {
  char32_t composed;
  char32_t letter;
  char32_t accent;
};
constexpr char32_t kGrave = 0x300, kAcute = 0x301, kCircumflex = 0x302, kTilde = 0x303,
                   kDiaeresis = 0x308, kRing = 0x30A, kCaron = 0x30C, kCedilla = 0x327;
// Only capitals are listed. Compose derives the small letters, so an entry whose small letter does
// not lie 0x20 above it needs its own case there.
constexpr std::array<Composition, 29> kCapitals{{
    {0xC0, 'A', kGrave},      {0xC1, 'A', kAcute},      {0xC2, 'A', kCircumflex},
    {0xC3, 'A', kTilde},      {0xC4, 'A', kDiaeresis},  {0xC5, 'A', kRing},
    {0xC7, 'C', kCedilla},    {0xC8, 'E', kGrave},      {0xC9, 'E', kAcute},
    {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis},  {0xCC, 'I', kGrave},
    {0xCD, 'I', kAcute},      {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis},
    {0xD1, 'N', kTilde},      {0xD2, 'O', kGrave},      {0xD3, 'O', kAcute},
    {0xD4, 'O', kCircumflex}, {0xD5, 'O', kTilde},      {0xD6, 'O', kDiaeresis},
    {0xD9, 'U', kGrave},      {0xDA, 'U', kAcute},      {0xDB, 'U', kCircumflex},
    {0xDC, 'U', kDiaeresis},  {0xDD, 'Y', kAcute},      {0x160, 'S', kCaron},
    {0x17D, 'Z', kCaron},     {0x178, 'Y', kDiaeresis},
}};

}  // namespace

std::optional<char32_t> Compose(char32_t letter, char32_t accent) {
  // kGrave and kCedilla are the lowest and highest accents in the table; an accent outside 0x300
  // to 0x327 would need wider bounds here.
  if (accent < kGrave || accent > kCedilla) return std::nullopt;
  const bool lower = letter >= 'a' && letter <= 'z';
  const char32_t capital = lower ? letter - 0x20 : letter;
  // The small letter is 0xFF but its capital is 0x178, so neither offset used below would reach
  // it.
  if (lower && capital == 'Y' && accent == kDiaeresis) return 0xFF;
  for (const Composition& c : kCapitals) {
    if (c.letter != capital || c.accent != accent) continue;
    if (!lower) return c.composed;
    // These two capitals have their small letter right behind them: 's' with a caron gives 0x160 +
    // 1 = 0x161.
    if (c.composed == 0x160 || c.composed == 0x17D) return c.composed + 1;
    if (c.composed == 0x178) return std::nullopt;
    // For example, 'e' is looked up as 'E', finds 0xC9 with the acute, and gives 0xE9.
    return c.composed + 0x20;
  }
  return std::nullopt;
}

LineEncoding ClassifyLine(std::string_view line) {
  LineEncoding encoding;
  for (std::size_t i = 0; i < line.size();) {
    if (static_cast<unsigned char>(line[i]) < 0x80) {
      ++i;
      continue;
    }
    if (auto sequence = Utf8SequenceAt(line, i)) {
      ++encoding.sequences;
      i += sequence->length;
    } else {
      // Moves on by one byte only, so that a sequence starting right behind a stray byte is still
      // found.
      ++encoding.strayHighBytes;
      ++i;
    }
  }
  return encoding;
}

std::u32string ComposedCharacters(std::string_view utf8) {
  std::u32string characters;
  characters.reserve(utf8.size());
  ForEachComposedCharacter(utf8, [&characters](char32_t c) { characters += c; });
  return characters;
}

std::optional<unsigned char> ToCp1252(char32_t c) {
  if (c >= 0x80 && c < 0xA0) {
    const auto byte = static_cast<unsigned char>(c);
    if (services::IsUndefinedInCp1252(byte)) return std::nullopt;
    return byte;
  }
  return services::UnicodeToCp1252(c);
}

std::variant<std::string, Unconvertible> Utf8LineToCp1252(std::string_view line) {
  std::string converted;
  std::size_t column = 0;
  std::optional<Unconvertible> failed;
  ForEachComposedCharacter(line, [&](char32_t c) {
    // The walk cannot be stopped from in here, so characters after the first failure are passed
    // over and the failure keeps its column.
    if (failed || c == kByteOrderMarkCharacter) return;  // editors show no column for a mark
    ++column;
    if (auto byte = ToCp1252(c)) {
      converted += static_cast<char>(*byte);
    } else {
      failed = Unconvertible{column, c};
    }
  });
  if (failed) return *failed;
  return converted;
}

std::string Cp1252LineToUtf8(std::string_view line) {
  std::string utf8;
  utf8.reserve(line.size() + line.size() / 8);
  for (char b : line) {
    const auto byte = static_cast<unsigned char>(b);
    if (byte < 0x80) {
      utf8 += b;
    } else {
      AppendUtf8(&utf8,
                 services::IsUndefinedInCp1252(byte) ? byte : services::Cp1252ToUnicode(byte));
    }
  }
  return utf8;
}

}  // namespace checker
