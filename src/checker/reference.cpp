// SPDX-License-Identifier: MIT
// The reference heuristic (see reference.h).
#include "checker/reference.h"

#include "T2_1_verse.h"
#include "checker/cp1252_text.h"
#include "checker/wording.h"

namespace checker {

namespace {

// Indexes count from 0, so kField is both the length of the reference field and the index of
// column 25.
constexpr std::size_t kField = kReferenceLength;
constexpr std::size_t npos = std::string_view::npos;

// False past the end of the line, so callers may ask about j + 1 without checking the length
// first.
bool IsDigit(std::string_view s, std::size_t i) {
  return i < s.size() && s[i] >= '0' && s[i] <= '9';
}

std::size_t SkipDigits(std::string_view s, std::size_t i) {
  while (IsDigit(s, i)) ++i;
  return i;
}

std::size_t FirstNonBlank(std::string_view s, std::size_t from) {
  while (from < s.size() && IsBlank(s[from])) ++from;
  return from < s.size() ? from : npos;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Half open and counted from 0: end is the index just behind the reference, and so also the number
// of characters up to there.
struct Span {
  std::size_t start, end;
};

// "3:16", "6:24-26", "5,3-12", "1.1": chapter and verse.
std::optional<Span> ChapterAndVerse(std::string_view line) {
  for (std::size_t i = 0; i < kField && i < line.size(); ++i) {
    // Only the first digit of a group can start a match. In "1 João 3:16" the lone "1" has no
    // separator and is skipped; the match starts at index 7 and ends at 11.
    if (!IsDigit(line, i) || (i > 0 && IsDigit(line, i - 1))) continue;
    std::size_t j = SkipDigits(line, i);
    const bool separated = j < line.size() && (line[j] == ':' || line[j] == '.' || line[j] == ',');
    if (!separated || !IsDigit(line, j + 1)) {
      i = j;
      continue;
    }
    j = SkipDigits(line, j + 1);
    // A separator is taken only with a digit behind it: "6:24-26" is taken whole, while the full
    // stop in "3:16." stays outside. \x96 is the en dash of code page 1252.
    while (j + 1 < line.size() &&
           (line[j] == '-' || line[j] == '\x96' || line[j] == ',' || line[j] == '.') &&
           IsDigit(line, j + 1)) {
      j = SkipDigits(line, j + 1);
    }
    return Span{i, j};
  }
  return std::nullopt;
}

// A character before column 25 behind two or more blanks that follow the reference.
std::size_t StartBehindGap(std::string_view line) {
  // Reads line[t] without a length check, so the line must be longer than kField. Blanks before
  // the first character are no gap. "Salmo 23  O Senhor" gives 10, the index of the "O".
  bool referenceSeen = false;
  for (std::size_t t = 0; t < kField; ++t) {
    if (IsBlank(line[t])) continue;
    if (referenceSeen && t >= 2 && IsBlank(line[t - 1]) && IsBlank(line[t - 2])) return t;
    referenceSeen = true;
  }
  return npos;
}

// Behind a chapter and verse a single blank is enough: "João 3:16 Porque" gives 10. A character
// right against the verse, as in "3:16b", is no such sign, and the wider gap decides.
std::size_t EarlyStart(std::string_view line, const std::optional<Span>& verse) {
  if (verse) {
    const std::size_t t = FirstNonBlank(line, verse->end);
    if (t != npos && t > verse->end && t < kField) return t;
  }
  return StartBehindGap(line);
}

ReferenceProblem Misaligned(std::string message) {
  return {FindingKind::kReferenceMisaligned, std::move(message)};
}

// The display puts the text first, then a blank and the reference field, so a cut eats the
// reference from its end. A line of 260 characters makes 261; cut at 255, it loses columns 19 to
// 24, which matters only if they are not all blank.
std::optional<ReferenceProblem> CheckDisplayCut(std::string_view line) {
  const std::string shown = DisplayText(line);
  std::string whole(line.substr(kField));
  whole += ' ';
  whole += line.substr(0, kField);
  if (shown.size() >= whole.size()) return std::nullopt;
  const std::string_view lost = std::string_view(whole).substr(shown.size());
  if (TrimRight(lost).empty()) return std::nullopt;
  return Misaligned("a tela mostra no máximo 255 caracteres: o fim da referência, " + Quote(lost) +
                    ", não aparece");
}

}  // namespace

bool HasNoReference(std::string_view line) {
  return line.size() > kField && IsBlankLine(line.substr(0, kField));
}

// The order counts: the length check comes first because the later steps index up to kField, and
// the first problem found is the only one returned.
std::optional<ReferenceProblem> CheckReference(std::string_view line) {
  if (line.size() <= kField) {
    return ReferenceProblem{
        FindingKind::kShortLine,
        "só " + std::to_string(line.size()) +
            " caracteres: a referência ocupa as colunas 1 a 24 e o texto começa na 25, então "
            "esta linha não tem texto — o programa mostra só " +
            Quote(line)};
  }
  if (HasNoReference(line)) return std::nullopt;
  const std::string_view field = line.substr(0, kField);
  const auto verse = ChapterAndVerse(line);
  // The match starts inside the field but may end behind it: with an end of 28, the last 4
  // characters fall into the text.
  if (verse && verse->end > kField) {
    return Misaligned(
        "a referência " + Quote(line.substr(0, verse->end)) + " tem " + std::to_string(verse->end) +
        " caracteres, mais que os 24 da sua coluna: o programa a corta em " + Quote(field) +
        " e mostra " + Quote(line.substr(kField, verse->end - kField)) + " no começo do texto");
  }
  const bool padded = IsBlank(line[kField - 2]) && IsBlank(line[kField - 1]);
  if (!padded) {
    if (std::size_t t = EarlyStart(line, verse); t != npos) {
      // For a text that starts at index 10, 14 spaces are missing.
      const std::size_t missing = kField - t;
      return Misaligned(
          "o texto parece começar na " + Column(t) + ", não na 25: " +
          (missing == 1 ? "falta 1 espaço" : "faltam " + std::to_string(missing) + " espaços") +
          " depois da referência " + Quote(TrimRight(line.substr(0, t))) + "; o programa toma " +
          Quote(field) + " como referência");
    }
  }
  if (IsBlank(line[kField])) {
    // The distance from kField is the number of extra blanks: a text at index 26, column 27, has 2
    // too many.
    const std::size_t t = FirstNonBlank(line, kField);
    if (t == npos) {
      return ReferenceProblem{FindingKind::kShortLine,
                              "depois da referência só há espaços: esta linha não tem texto"};
    }
    return Misaligned("o texto começa na " + Column(t) + ", não na 25: há " +
                      std::to_string(t - kField) + " espaço" + (t - kField == 1 ? "" : "s") +
                      " a mais antes dele");
  }
  return CheckDisplayCut(line);
}

}  // namespace checker
