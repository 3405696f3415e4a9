// SPDX-License-Identifier: MIT
// The encoding of a line, and UTF-8 lines converted to code page 1252.
#include "checker/encoding.h"

#include "checker/cp1252_text.h"

namespace checker {

namespace {

constexpr char32_t kByteOrderMarkCharacter = 0xFEFF;

std::optional<unsigned char> ToCp1252(char32_t c) {
  if (c >= 0x80 && c < 0xA0) {
    const auto byte = static_cast<unsigned char>(c);
    if (services::IsUndefinedInCp1252(byte)) return std::nullopt;
    return byte;
  }
  return services::UnicodeToCp1252(c);
}

}  // namespace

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
      ++encoding.strayHighBytes;
      ++i;
    }
  }
  return encoding;
}

std::variant<std::string, Unconvertible> Utf8LineToCp1252(std::string_view line) {
  std::string converted;
  std::size_t column = 0;
  for (std::size_t i = 0; i < line.size();) {
    ++column;
    auto sequence = Utf8SequenceAt(line, i);
    if (!sequence) {
      converted += line[i++];
      continue;
    }
    i += sequence->length;
    if (sequence->character == kByteOrderMarkCharacter) {
      --column;  // editors show no column for it
      continue;
    }
    auto byte = ToCp1252(sequence->character);
    if (!byte) return Unconvertible{column, sequence->character};
    converted += static_cast<char>(*byte);
  }
  return converted;
}

}  // namespace checker
