// SPDX-License-Identifier: MIT
// Entries added to a verse file (see import.h).
#include "checker/import.h"

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>

#include "T2_1_verse.h"
#include "checker/check.h"
#include "checker/cp1252_text.h"
#include "checker/encoding.h"
#include "checker/held_file.h"
#include "checker/verse_file.h"
#include "checker/wording.h"

namespace checker {

namespace {

constexpr std::size_t kNamedOfAReason = 100;
constexpr std::uint64_t kMostVerses = 65535;
// Room for the largest count line, "65535\r\n", in front of the verses.
constexpr std::size_t kCountRoom = 7;

// The letters of Latin Extended-A (U+0100 to U+017F) without their accents.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDd"
    "DdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIi"
    "IiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOo"
    "OoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUu"
    "UuUuWwYyYZzZzZzs";

struct Replacement {
  // The character is a Unicode code point, but text is in code page 1252, because it goes into the
  // verse line unconverted. So "\x97" is one byte, the em dash of that code page.
  char32_t character;
  std::string_view text;
};
constexpr std::array<Replacement, 22> kReplacements{{
    {0x0132, "IJ"},   {0x0133, "ij"},  {0x2010, "-"},  {0x2011, "-"},  {0x2012, "-"},
    {0x2015, "\x97"}, {0x2212, "-"},   {0x201B, "'"},  {0x201F, "\""}, {0x2032, "'"},
    {0x2033, "\""},   {0x2190, "<-"},  {0x2192, "->"}, {0x21D2, "=>"}, {0x2260, "!="},
    {0x2264, "<="},   {0x2265, ">="},  {0xFB00, "ff"}, {0xFB01, "fi"}, {0xFB02, "fl"},
    {0xFB03, "ffi"},  {0xFB04, "ffl"},
}};

bool IsOtherBlank(char32_t c) {
  return (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}
bool IsInvisible(char32_t c) {
  return (c >= 0x200B && c <= 0x200D) || c == 0x2060 || c == 0xFEFF || (c >= 0x300 && c < 0x370);
}
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }
// A line end or tab inside an entry: a blank between its words.
bool IsSpacing(char32_t c) { return c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string Transliteration(char32_t c) {
  // The table is indexed by the distance from U+0100, so it needs one letter for each of the 128
  // code points. U+0107 is at index 7, which is "c".
  if (c >= 0x100 && c < 0x180) return std::string(1, kLatinExtendedA[c - 0x100]);
  for (const Replacement& r : kReplacements) {
    if (r.character == c) return std::string(r.text);
  }
  if (IsOtherBlank(c)) return " ";
  if (IsInvisible(c)) return "";
  // The last resort, so that a character without a replacement stays visible in the verse instead
  // of vanishing.
  return "?";
}

// The code page 1252 byte of a character the program shows, if it has one.
std::optional<char> Cp1252Byte(char32_t c) {
  if (c < 0x80 && IsControl(c)) return std::nullopt;
  if (auto byte = ToCp1252(c)) return static_cast<char>(*byte);
  return std::nullopt;
}

// How a character shows in a message: itself and its code, or only its code.
std::string Named(char32_t c) {
  if (IsControl(c) || IsInvisible(c) || IsOtherBlank(c)) {
    return "o caractere invisível " + CodePoint(c);
  }
  std::string text = "«";
  AppendUtf8(&text, c);
  return text + "» (" + CodePoint(c) + ")";
}

struct Converted {
  std::string bytes;
  std::vector<std::string> notes;
  std::optional<std::string> lacking;
};

void AppendCollapsed(std::string& bytes, char c) {
  if (c != ' ' || (!bytes.empty() && bytes.back() != ' ')) bytes += c;
}

// A character above printable ASCII: its byte, or what --translit puts in
// its place, or the reason the entry is left out. Out of line, so that the
// walk over the text keeps the printable ASCII of most text in its loop.
[[gnu::noinline]] void ConvertOther(char32_t c, bool transliterate, Converted& converted) {
  if (IsSpacing(c)) c = ' ';
  if (auto byte = Cp1252Byte(c)) return AppendCollapsed(converted.bytes, *byte);
  const std::string replacement = Transliteration(c);
  const std::string shown = replacement.empty() ? "nada" : Quote(replacement);
  if (transliterate) {
    for (char r : replacement) AppendCollapsed(converted.bytes, r);
    converted.notes.push_back(Named(c) + " trocado por " + shown);
  } else if (!converted.lacking) {
    converted.lacking = Named(c) + " não tem lugar no código 1252: entrada não adicionada (com " +
                        "--translit, ele vira " + shown + ")";
  }
}

// UTF-8 text in code page 1252, runs of blanks made one space.
Converted Convert(std::string_view utf8, bool transliterate) {
  Converted converted;
  converted.bytes.reserve(utf8.size());
  ForEachComposedCharacter(utf8, [&](char32_t c) {
    if (c >= 0x20 && c < 0x7F) return AppendCollapsed(converted.bytes, static_cast<char>(c));
    ConvertOther(c, transliterate, converted);
  });
  while (!converted.bytes.empty() && converted.bytes.back() == ' ') converted.bytes.pop_back();
  return converted;
}

struct VerseLine {
  std::string line;                // code page 1252, no line end
  std::vector<std::string> notes;  // the characters transliterated, the reference moved
  bool withoutReference = false;
};
struct Refused {
  LeftOut reason{};
  std::string message;
};

std::variant<VerseLine, Refused> MakeVerseLine(const ImportEntry& entry, bool transliterate) {
  if (!entry.unreadable.empty()) return Refused{LeftOut::kUnreadable, entry.unreadable};
  Converted reference = Convert(entry.reference, transliterate);
  Converted text = Convert(entry.text, transliterate);
  for (const Converted* part : {&reference, &text}) {
    if (part->lacking) return Refused{LeftOut::kOutsideCp1252, *part->lacking};
  }
  if (text.bytes.empty()) return Refused{LeftOut::kEmpty, "entrada vazia: nada a adicionar"};
  VerseLine made;
  if (reference.bytes.size() > kImportedReferenceLength) {
    text.bytes = reference.bytes + " " + text.bytes;
    reference.bytes.clear();
    made.notes.push_back("a referência tem mais de " + Number(kImportedReferenceLength) +
                         " caracteres e não cabe na sua coluna: ficou no começo do texto");
  }
  made.withoutReference = reference.bytes.empty();
  if (kReferenceLength + text.bytes.size() > kMaxLineLength) {
    return Refused{LeftOut::kTooLong,
                   "a entrada tem " + Plural(text.bytes.size(), "caractere", "caracteres") +
                       ", e o programa mostra no máximo " +
                       Number(kMaxLineLength - kReferenceLength) +
                       " depois da referência: entrada não adicionada (divida-a em duas)"};
  }
  made.line = std::move(reference.bytes);
  made.line.resize(kReferenceLength, ' ');
  made.line += text.bytes;
  for (auto* notes : {&reference.notes, &text.notes}) {
    made.notes.insert(made.notes.end(), notes->begin(), notes->end());
  }
  return made;
}

// What the import does not mend in a verse file: the count, line ends and
// what hides verses. The fix mends them.
// A count of 0 in a file of no verses is a good start for an import.
std::optional<std::string> Unmended(const CheckReport& report) {
  const bool counted = report.countValue && report.count == report.verses;
  for (const Finding& finding : report.findings) {
    const FindingKind kind = finding.kind;
    const bool countFinding =
        kind == FindingKind::kCountInvalid || kind == FindingKind::kCountTooLow ||
        kind == FindingKind::kCountTooHigh || kind == FindingKind::kNeverChosen;
    if ((countFinding && !counted) || kind == FindingKind::kLineFeedAlone ||
        kind == FindingKind::kByteOrderMark || kind == FindingKind::kCtrlZ) {
      return "linha " + Number(finding.line) + ": " + finding.message;
    }
  }
  if (!counted) return "linha 1: a contagem não é o número de versículos";
  return std::nullopt;
}

// The verse file being made: room for the count, the verses the program
// reads in the held file, then the new ones; and every verse line in it,
// found again by its bytes for the duplicates.
class NewVerseFile {
 public:
  // Where a line was met: the verse file's line number, or an added entry.
  struct Where {
    bool inFile = false;
    std::uint64_t line = 0;  // of the verse file
    std::size_t entry = 0;   // of the entries added
  };

  // room: about the bytes the file will have; a verse line is some 100 of them.
  explicit NewVerseFile(std::size_t room)
      : known_(std::min<std::size_t>(room / 100, kMostVerses) + 16, Hash{&bytes_}, Equal{&bytes_}) {
    bytes_.reserve(room + kCountRoom);
    bytes_.assign(kCountRoom, ' ');
  }

  const Where* Find(std::string_view line) const {
    auto found = known_.find(line);
    return found == known_.end() ? nullptr : &found->second;
  }

  void Append(std::string_view line, Where where) {
    const Span span{bytes_.size(), line.size()};
    bytes_.append(line).append("\r\n");
    known_.emplace(span, where);
  }

  // The whole file, its count line in front.
  std::string_view Finish(std::uint64_t verses) {
    const std::string count = Number(verses) + "\r\n";
    const std::size_t start = kCountRoom - count.size();
    bytes_.replace(start, count.size(), count);
    return std::string_view(bytes_).substr(start);
  }

 private:
  // A line of bytes_ by its place: the lines stay found as bytes_ grows.
  struct Span {
    std::size_t start, size;
  };
  struct Hash {
    using is_transparent = void;
    const std::string* bytes;
    std::size_t operator()(std::string_view line) const {
      return std::hash<std::string_view>()(line);
    }
    std::size_t operator()(const Span& s) const { return (*this)(View(bytes, s)); }
  };
  struct Equal {
    using is_transparent = void;
    const std::string* bytes;
    bool operator()(const Span& a, const Span& b) const { return View(bytes, a) == View(bytes, b); }
    bool operator()(std::string_view a, const Span& b) const { return a == View(bytes, b); }
    bool operator()(const Span& a, std::string_view b) const { return View(bytes, a) == b; }
  };
  static std::string_view View(const std::string* bytes, const Span& s) {
    return std::string_view(*bytes).substr(s.start, s.size);
  }

  std::string bytes_;
  std::unordered_map<Span, Where, Hash, Equal> known_;
};

class Importer {
 public:
  Importer(ImportOutcome& outcome, const ImportOptions& options, std::size_t room)
      : outcome_(outcome), options_(options), file_(room) {}

  // The verse lines of the held file, found as the program reads them, up to
  // the last that is not blank; each is kept whole, as it is, however long.
  void Keep(std::string_view bytes, std::uint64_t verses) {
    BytesAsFile held(bytes);
    const ScopedVerseServices reading({.files = &held});
    auto reader = std::make_unique<TextFile>();  // its buffer is no stack's business
    reader->Assign("");
    reader->Reset();
    std::size_t at = 0;
    auto next = [&] {
      TextFile::LineFacts facts;
      reader->ReadLine(&facts);
      const std::string_view line = bytes.substr(at, facts.length);
      at += facts.length + (facts.end == TextFile::LineEnd::kCarriageReturnLineFeed ? 2
                            : facts.end == TextFile::LineEnd::kCarriageReturn       ? 1
                                                                                    : 0);
      return line;
    };
    next();  // the count line
    for (std::uint64_t verse = 1; verse <= verses; ++verse) {
      file_.Append(next(), {true, verse + 1, 0});
    }
    reader->Close();
    outcome_.versesBefore = outcome_.versesNow = verses;
  }

  void Add(ImportEntry& entry) {
    ++outcome_.entries;
    auto made = MakeVerseLine(entry, options_.transliterate);
    if (auto* refused = std::get_if<Refused>(&made)) {
      return Leave(refused->reason, entry.from, std::move(refused->message));
    }
    VerseLine& line = std::get<VerseLine>(made);
    if (outcome_.versesNow >= kMostVerses) {
      return Leave(LeftOut::kFileFull, entry.from,
                   "o arquivo de versículos já tem 65535 versículos, o máximo que o programa "
                   "sorteia: entrada não adicionada");
    }
    if (const NewVerseFile::Where* known = file_.Find(line.line)) {
      return Leave(
          LeftOut::kDuplicate, entry.from,
          known->inFile
              ? "já está no arquivo de versículos (linha " + Number(known->line) +
                    "): não adicionada de novo"
              : "repete a entrada " +
                    std::string(places_[known->entry].starts_with("linha ") ? "da " : "de ") +
                    places_[known->entry] + ": não adicionada de novo");
    }
    for (std::string& note : line.notes) outcome_.notes.push_back({entry.from, std::move(note)});
    if (line.withoutReference) ++outcome_.withoutReference;
    file_.Append(line.line, {false, 0, places_.size()});
    places_.push_back(std::move(entry.from));
    ++outcome_.added;
    ++outcome_.versesNow;
  }

  void Finish() {
    for (const auto& [reason, unnamed] : unnamed_) {
      outcome_.notes.push_back({unnamed.first, "e mais " +
                                                   Plural(unnamed.second, "entrada", "entradas") +
                                                   " de fora pelo mesmo motivo, a partir desta"});
    }
  }

  std::string_view Bytes() { return file_.Finish(outcome_.versesNow); }

 private:
  void Leave(LeftOut reason, const std::string& from, std::string message) {
    if (outcome_.leftOut[reason]++ < kNamedOfAReason) {
      outcome_.notes.push_back({from, std::move(message)});
      return;
    }
    auto& unnamed = unnamed_[reason];
    if (unnamed.second++ == 0) unnamed.first = from;
  }

  ImportOutcome& outcome_;
  const ImportOptions& options_;
  NewVerseFile file_;
  std::vector<std::string> places_;  // where each added entry came from
  std::map<LeftOut, std::pair<std::string, std::uint64_t>> unnamed_;
};

}  // namespace

ImportOutcome ImportEntries(EntrySource& source, const std::string& verseFile,
                            const ImportOptions& options) {
  ImportOutcome outcome;
  auto opened = HeldFile::Open(verseFile, kWholeFileLimit);
  if (auto* refusal = std::get_if<HeldFile::Refusal>(&opened)) {
    outcome.exitCode = refusal->exitCode;
    outcome.error = refusal->error;
    return outcome;
  }
  HeldFile& held = std::get<HeldFile>(opened);
  outcome.verseFile = held.Path();
  outcome.newFile = !held.Existed();
  std::uint64_t verses = 0;
  if (held.Existed()) {
    const CheckReport report = CheckVerseBytes(held.Path(), held.Bytes());
    if (auto unmended = Unmended(report)) {
      outcome.exitCode = 1;
      outcome.error = ShowPath(held.Path()) + ": " + *unmended +
                      "\nCorrija o arquivo de versículos (veja lumevaw-check --help, --fix) e "
                      "importe de novo.";
      return outcome;
    }
    verses = report.verses;
  }

  auto importer =
      std::make_unique<Importer>(outcome, options, held.Bytes().size() + source.SizeHint());
  importer->Keep(held.Bytes(), verses);
  ImportEntry entry;
  while (source.Next(entry)) importer->Add(entry);
  importer->Finish();
  if (std::string refusal = source.Refusal(); !refusal.empty()) {
    outcome.exitCode = 1;
    outcome.error = std::move(refusal);
    return outcome;
  }
  const bool allAdded = outcome.added == outcome.entries;
  if (outcome.added > 0) {
    const WriteResult written = held.Replace(importer->Bytes());
    if (written.outcome != WriteResult::Outcome::kWritten) {
      outcome.exitCode = 2;
      outcome.error =
          ShowPath(held.Path()) + ": não foi possível escrever o arquivo de versículos: " +
          (written.outcome == WriteResult::Outcome::kExists ? "ele apareceu enquanto era escrito"
                                                            : written.error);
      return outcome;
    }
    outcome.written = true;
  }
  outcome.exitCode = allAdded ? 0 : 1;
  return outcome;
}

}  // namespace checker
