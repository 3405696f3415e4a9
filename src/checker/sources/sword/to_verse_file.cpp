// SPDX-License-Identifier: MIT
// The Bible verses handed to the checker's import (see to_verse_file.h).
#include "checker/sources/sword/to_verse_file.h"

namespace checker::bible {

namespace {

// Feeds the verses to the import one by one: AddToVerseFile wraps the vector in this source, and
// ImportEntries pulls entries from it until Next returns false.
class BibleVerses final : public EntrySource {
 public:
  explicit BibleVerses(const std::vector<BibleEntry>& entries) : entries_(entries) {}
  bool Next(ImportEntry& entry) override {
    if (next_ == entries_.size()) return false;
    const BibleEntry& verse = entries_[next_++];
    entry.from = verse.reference;
    entry.reference = verse.reference;
    entry.text = verse.text;
    // Empty for a verse that has text; otherwise the reason it has none.
    entry.unreadable = verse.lacking;
    return true;
  }
  std::size_t SizeHint() const override {
    std::size_t size = 0;
    for (const BibleEntry& verse : entries_) size += 26 + verse.text.size();
    return size;
  }

 private:
  // A reference, not a copy: the vector must outlive the source, which here lives only for the
  // call to AddToVerseFile.
  const std::vector<BibleEntry>& entries_;
  std::size_t next_ = 0;
};

}  // namespace

ImportOutcome AddToVerseFile(const std::vector<BibleEntry>& entries, const std::string& verseFile,
                             bool transliterate) {
  BibleVerses source(entries);
  ImportOptions options;
  options.transliterate = transliterate;
  return ImportEntries(source, verseFile, options);
}

}  // namespace checker::bible
