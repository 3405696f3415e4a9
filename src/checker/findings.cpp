// SPDX-License-Identifier: MIT
// Findings, with a bound on how many of one kind are kept.
#include "checker/findings.h"

#include <algorithm>

namespace checker {

// Names the kinds of finding and gathers findings under a limit for each kind. Add keeps findings
// until their kind is full, then only counts them and notes where the first one left out was. Take
// adds a summary for each kind that overflowed, sorts by line and empties the lists, while total_
// runs on.
const char* KindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::kCountInvalid:
      return "contagem-invalida";
    case FindingKind::kCountTooLow:
      return "contagem-baixa";
    case FindingKind::kCountTooHigh:
      return "contagem-alta";
    case FindingKind::kNeverChosen:
      return "nunca-sorteado";
    case FindingKind::kBlankVerse:
      return "versiculo-em-branco";
    case FindingKind::kLineFeedAlone:
      return "lf-sozinho";
    case FindingKind::kByteOrderMark:
      return "bom";
    case FindingKind::kUtf8:
      return "utf-8";
    case FindingKind::kUndefinedByte:
      return "byte-indefinido";
    case FindingKind::kControlCharacter:
      return "caractere-de-controle";
    case FindingKind::kLineTooLong:
      return "linha-longa";
    case FindingKind::kShortLine:
      return "linha-curta";
    case FindingKind::kReferenceMisaligned:
      return "referencia-desalinhada";
    case FindingKind::kCtrlZ:
      return "ctrl-z";
  }
  return "?";
}

void Findings::Add(std::uint64_t line, FindingKind kind, std::string message) {
  ++total_;
  // A kind not seen before starts at 0 in the map. With a limit of 10, the eleventh finding is the
  // first left out.
  if (keptOfKind_[kind] < perKind_) {
    ++keptOfKind_[kind];
    kept_.push_back({line, kind, std::move(message)});
    return;
  }
  LeftOut& leftOut = leftOut_[kind];
  // Only the first one left out sees 0 here, so firstLine follows the order of the calls, not the
  // lowest line.
  if (leftOut.count++ == 0) leftOut.firstLine = line;
}

std::vector<Finding> Findings::Take() {
  std::vector<Finding> all = std::move(kept_);
  for (const auto& [kind, leftOut] : leftOut_) {
    all.push_back({leftOut.firstLine, kind,
                   "e mais " + std::to_string(leftOut.count) + " linha" +
                       (leftOut.count == 1 ? "" : "s") + " com o mesmo problema, a partir desta"});
  }
  // Stable, so findings on one line stay in the order added, with summaries last.
  std::stable_sort(all.begin(), all.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  kept_.clear();
  keptOfKind_.clear();
  leftOut_.clear();
  return all;
}

}  // namespace checker
