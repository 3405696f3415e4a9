// SPDX-License-Identifier: MIT
// A source of one verse a line (see readers.h).
#include "checker/sources/readers.h"

namespace checker::sources {

namespace {

// Turns every line that is not blank into one entry, split into reference and text and named by
// its line number.
class PlainLines final : public EntrySource {
 public:
  explicit PlainLines(SourceLines lines) : lines_(std::move(lines)) {}

  bool Next(ImportEntry& entry) override {
    while (lines_.Next(&line_)) {
      // Blank lines are skipped within the call, so false means the source has ended.
      if (Trim(line_).empty()) continue;
      Split split = SplitLeadingReference(line_);
      entry = {LineName(lines_.Number()), std::move(split.reference), std::move(split.text), {}};
      return true;
    }
    return false;
  }

 private:
  SourceLines lines_;
  std::string line_;
};

}  // namespace

std::unique_ptr<EntrySource> PlainLineEntries(SourceLines lines) {
  return std::make_unique<PlainLines>(std::move(lines));
}

}  // namespace checker::sources
