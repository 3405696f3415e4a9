// SPDX-License-Identifier: MIT
// The Bible verses handed to the checker's import (see to_verse_file.h).
#include "checker/sources/sword/to_verse_file.h"

#include "checker/cp1252_text.h"
#include "services/posix_services.h"

namespace checker::bible {

namespace {

SourceText Characters(const std::string& utf8, std::uint64_t line) {
  SourceText text;
  for (std::size_t i = 0; i < utf8.size();) {
    auto sequence = Utf8SequenceAt(utf8, i);
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // The library gives UTF-8; a stray byte stays visible as U+FFFD.
    text.Append(byte < 0x80 ? byte : sequence ? sequence->character : U'\uFFFD', line);
    i += byte < 0x80 || !sequence ? 1 : sequence->length;
  }
  return text;
}

}  // namespace

ImportOutcome AddToVerseFile(const std::vector<BibleEntry>& entries, const std::string& verseFile,
                             bool transliterate) {
  Source source;
  for (const BibleEntry& entry : entries) {
    source.entries.push_back({entry.index, Characters(entry.reference, entry.index),
                              Characters(entry.text, entry.index)});
  }
  services::PosixFileService files;
  return ImportEntries(source, verseFile, transliterate, files);
}

}  // namespace checker::bible
