// SPDX-License-Identifier: MIT
// What the checker finds in a verse file: one finding per line, with its
// line number, its kind and a message in Portuguese (UTF-8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace checker {

enum class FindingKind {
  kCountInvalid,         // the first line is no count: no verse is shown
  kCountTooLow,          // verses behind the count are never shown
  kCountTooHigh,         // some picks show a blank
  kNeverChosen,          // a verse line behind the count
  kBlankVerse,           // a blank verse line that a pick can show
  kLineFeedAlone,        // a line feed that does not follow a carriage return
  kByteOrderMark,        // EF BB BF, or the start of a UTF-16 file
  kUtf8,                 // bytes that look like UTF-8 sequences
  kUndefinedByte,        // 0x81 0x8D 0x8F 0x90 0x9D
  kControlCharacter,     // other control characters, shown as pictures
  kLineTooLong,          // more than 255 characters: the rest is cut
  kShortLine,            // no text behind the 24 characters of the reference
  kReferenceMisaligned,  // the text does not start at column 25
  kCtrlZ,                // a Ctrl+Z that hides what follows it
};

// A short name of the kind, for tests and their reports: "contagem-invalida", ...
const char* KindName(FindingKind kind);

struct Finding {
  std::uint64_t line = 0;  // from 1, as the program counts lines
  FindingKind kind{};
  std::string message;
};

// Collects findings, keeping at most perKind of each kind; the rest are
// counted and summed up in one finding, so that a huge file gives a short
// report in bounded memory.
class Findings {
 public:
  explicit Findings(std::size_t perKind = 10) : perKind_(perKind) {}
  void Add(std::uint64_t line, FindingKind kind, std::string message);
  // The findings by line number, with the summaries of those left out.
  std::vector<Finding> Take();
  // Every finding added, those left out included.
  std::uint64_t Total() const { return total_; }

 private:
  struct LeftOut {
    std::uint64_t firstLine = 0;
    std::uint64_t count = 0;
  };
  std::size_t perKind_;
  std::uint64_t total_ = 0;
  std::vector<Finding> kept_;
  std::map<FindingKind, std::size_t> keptOfKind_;
  std::map<FindingKind, LeftOut> leftOut_;
};

}  // namespace checker
