// SPDX-License-Identifier: MIT
// A fortune file: entries between lines holding only "%" (see readers.h).
#include <optional>

#include "checker/sources/readers.h"

namespace checker::sources {

namespace {

// "-- Autor" or "— Autor": the name behind the dashes.
std::optional<std::string_view> Attribution(std::string_view line) {
  line = Trim(line);
  std::size_t dashes = 0;
  if (line.starts_with("--")) {
    dashes = 2;
  } else if (line.starts_with("\u2014") || line.starts_with("\u2015")) {
    dashes = std::string_view("\u2014").size();
  } else {
    return std::nullopt;
  }
  const std::string_view name = Trim(line.substr(dashes));
  if (name.empty() || name.size() == line.size() - dashes) return std::nullopt;
  return name;
}

class Fortune final : public EntrySource {
 public:
  explicit Fortune(SourceLines lines) : lines_(std::move(lines)) {}

  // An entry is joined as its lines come; its last line that is not blank is
  // held back, since it may be the attribution.
  bool Next(ImportEntry& entry) override {
    std::string line, text, last;
    std::uint64_t first = 0;
    while (lines_.Next(&line)) {
      if (IsPercentLine(line)) {
        const bool edge = !delimited_;  // nothing before the first "%" is an entry left out
        delimited_ = true;
        if (edge && text.empty() && last.empty()) {
          first = 0;
          continue;
        }
        entry = Made(first ? first : lines_.Number(), std::move(text), last);
        return true;
      }
      if (Trim(line).empty()) continue;
      if (first == 0) first = lines_.Number();  // named by its first line of text
      AppendJoined(&text, last);
      last = std::move(line);
    }
    if (text.empty() && Trim(last).empty()) return false;  // nothing behind the last "%"
    entry = Made(first, std::move(text), last);
    return true;
  }

 private:
  static ImportEntry Made(std::uint64_t first, std::string text, const std::string& last) {
    ImportEntry entry{LineName(first), {}, std::move(text), {}};
    if (auto name = Attribution(last)) {
      std::string reference;
      AppendJoined(&reference, *name);
      if (Characters(reference) <= kImportedReferenceLength) {
        entry.reference = std::move(reference);
        return entry;
      }
    }
    AppendJoined(&entry.text, last);
    return entry;
  }

  SourceLines lines_;
  bool delimited_ = false;
};

}  // namespace

bool IsPercentLine(std::string_view line) { return Trim(line) == "%"; }

std::unique_ptr<EntrySource> FortuneEntries(SourceLines lines) {
  return std::make_unique<Fortune>(std::move(lines));
}

}  // namespace checker::sources
