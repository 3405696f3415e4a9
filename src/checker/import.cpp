// SPDX-License-Identifier: MIT
// Verses of a collection added to a verse file (see import.h).
#include "checker/import.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <unordered_map>

#include "T2_1_verse.h"
#include "checker/check.h"
#include "checker/cp1252_text.h"
#include "checker/fix.h"
#include "checker/held_file.h"
#include "checker/wording.h"

namespace checker {

namespace {

// The duplicates named one by one; the rest are counted.
constexpr std::size_t kDuplicatesNamed = 10;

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

// The code page 1252 byte of a character the program shows, if it has one.
std::optional<char> Cp1252Byte(char32_t c) {
  if (IsControl(c)) {
    // C1 characters of UTF-8 text are code page 1252 bytes read as Latin-1.
    if (c < 0x80 || services::IsUndefinedInCp1252(static_cast<unsigned char>(c)))
      return std::nullopt;
    return static_cast<char>(c);
  }
  if (auto byte = services::UnicodeToCp1252(c)) return static_cast<char>(*byte);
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
  std::vector<ImportNote> notes;
  std::optional<ImportNote> lacking;
};

void Convert(const SourceText& text, bool transliterate, Converted* converted) {
  for (std::size_t i = 0; i < text.characters.size(); ++i) {
    const char32_t c = text.characters[i];
    if (auto byte = Cp1252Byte(c)) {
      converted->bytes += *byte;
      continue;
    }
    const std::string replacement = Transliteration(c);
    const std::string shown = replacement.empty() ? "nada" : Quote(replacement);
    if (transliterate) {
      converted->bytes += replacement;
      converted->notes.push_back({text.lines[i], Named(c) + " trocado por " + shown});
    } else if (!converted->lacking) {
      converted->lacking = ImportNote{
          text.lines[i], Named(c) + " não tem lugar no código 1252: entrada não adicionada (com " +
                             "--translit, ele vira " + shown + ")"};
    }
  }
}

void Collapse(std::string* bytes) {
  std::string collapsed;
  for (char c : *bytes) {
    if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += c;
  }
  while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  *bytes = std::move(collapsed);
}

}  // namespace

std::string Transliteration(char32_t c) {
  if (c >= 0x100 && c < 0x180) return std::string(1, kLatinExtendedA[c - 0x100]);
  for (const Replacement& r : kReplacements) {
    if (r.character == c) return std::string(r.text);
  }
  if (IsOtherBlank(c)) return " ";
  if (IsInvisible(c)) return "";
  return "?";
}

std::variant<VerseLineOf, EntryLeftOut> MakeVerseLine(const SourceEntry& entry,
                                                      bool transliterate) {
  if (entry.text.characters.empty()) {
    return EntryLeftOut{LeftOut::kEmpty, {entry.line, "entrada vazia: nada a adicionar"}};
  }
  Converted reference, text;
  Convert(entry.reference, transliterate, &reference);
  Convert(entry.text, transliterate, &text);
  for (const Converted* part : {&reference, &text}) {
    if (part->lacking) return EntryLeftOut{LeftOut::kOutsideCp1252, *part->lacking};
  }
  // What a transliteration made blank or empty is no blank of its own.
  Collapse(&reference.bytes);
  Collapse(&text.bytes);
  if (text.bytes.empty()) {
    return EntryLeftOut{LeftOut::kEmpty, {entry.line, "entrada vazia: nada a adicionar"}};
  }
  if (reference.bytes.size() > kImportedReferenceLength) {
    // Only a transliteration lengthens a reference: it opens the text.
    text.bytes = reference.bytes + " " + text.bytes;
    reference.bytes.clear();
  }
  std::string line = reference.bytes;
  line.resize(kReferenceLength, ' ');
  line += text.bytes;
  if (line.size() > kMaxLineLength) {
    return EntryLeftOut{
        LeftOut::kTooLong,
        {entry.line, "a entrada tem " + Plural(text.bytes.size(), "caractere", "caracteres") +
                         ", e o programa mostra no máximo " +
                         Number(kMaxLineLength - kReferenceLength) +
                         " depois da referência: entrada não adicionada (divida-a em duas)"}};
  }
  VerseLineOf made{std::move(line), std::move(reference.notes)};
  made.notes.insert(made.notes.end(), text.notes.begin(), text.notes.end());
  return made;
}

namespace {

struct VerseFileNow {
  std::string countLine;
  std::string body;  // the verse lines, each with its CR LF
  std::vector<std::string> verses;
};

// The verse lines as the program reads them, up to the last that is not
// blank, the count line's line end and the blank lines at the end left out.
VerseFileNow SplitVerseFile(std::string_view bytes, std::uint64_t verses) {
  VerseFileNow now;
  const std::size_t z = bytes.find('\x1a');
  if (z != std::string_view::npos) bytes = bytes.substr(0, z);
  std::size_t start = 0;
  for (std::uint64_t line = 0; line <= verses && start <= bytes.size(); ++line) {
    std::size_t end = bytes.find('\r', start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view content = bytes.substr(start, end - start);
    if (line == 0) {
      now.countLine = content;
    } else {
      now.verses.emplace_back(content);
      now.body.append(content).append("\r\n");
    }
    start = end + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return now;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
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
  if (!counted) return "linha 1: a contagem não é o número de versos";
  return std::nullopt;
}

class Importer {
 public:
  Importer(ImportOutcome& outcome, bool transliterate)
      : outcome_(outcome), transliterate_(transliterate) {}

  void Know(const std::vector<std::string>& verses) {
    for (std::size_t i = 0; i < verses.size(); ++i) known_.emplace(verses[i], Where{i + 2, false});
  }

  void Add(const SourceEntry& entry, std::string* body) {
    ++outcome_.entries;
    auto made = MakeVerseLine(entry, transliterate_);
    if (auto* out = std::get_if<EntryLeftOut>(&made)) return Leave(out->reason, out->note);
    VerseLineOf& line = std::get<VerseLineOf>(made);
    if (auto known = known_.find(line.line); known != known_.end()) {
      return Leave(
          LeftOut::kDuplicate,
          {entry.line, known->second.fromSource
                           ? "repete a entrada da linha " + Number(known->second.line) +
                                 ": não adicionada de novo"
                           : "já está no arquivo de versos (linha " + Number(known->second.line) +
                                 "): não adicionada de novo"});
    }
    if (outcome_.versesNow >= 65535) {
      return Leave(LeftOut::kFileFull, {entry.line,
                                        "o arquivo de versos já tem 65535 versos, o máximo que o "
                                        "programa sorteia: entrada não adicionada"});
    }
    for (ImportNote& note : line.notes) outcome_.notes.push_back(std::move(note));
    if (entry.referenceInText) {
      outcome_.notes.push_back(
          {entry.line, "a referência tem mais de " + Number(kImportedReferenceLength) +
                           " caracteres e não cabe na sua coluna: ficou no começo do texto"});
    }
    if (line.line.compare(0, kReferenceLength, std::string(kReferenceLength, ' ')) == 0) {
      ++outcome_.withoutReference;
    }
    body->append(line.line).append("\r\n");
    known_.emplace(std::move(line.line), Where{entry.line, true});
    ++outcome_.added;
    ++outcome_.versesNow;
  }

  void Finish() {
    if (duplicatesUnnamed_ > 0) {
      outcome_.notes.push_back(
          {firstUnnamed_, "e mais " +
                              Plural(duplicatesUnnamed_, "entrada repetida, não adicionada",
                                     "entradas repetidas, não adicionadas") +
                              " de novo"});
    }
    std::stable_sort(outcome_.notes.begin(), outcome_.notes.end(),
                     [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });
  }

 private:
  struct Where {
    std::uint64_t line;  // of the verse file, or of the source
    bool fromSource;
  };

  void Leave(LeftOut reason, ImportNote note) {
    ++outcome_.leftOut[reason];
    if (reason == LeftOut::kDuplicate && ++duplicates_ > kDuplicatesNamed) {
      if (duplicatesUnnamed_++ == 0) firstUnnamed_ = note.line;
      return;
    }
    outcome_.notes.push_back(std::move(note));
  }

  ImportOutcome& outcome_;
  bool transliterate_;
  std::unordered_map<std::string, Where> known_;
  std::uint64_t duplicates_ = 0, duplicatesUnnamed_ = 0, firstUnnamed_ = 0;
};

ImportOutcome Refused(int exitCode, std::string error) {
  ImportOutcome outcome;
  outcome.exitCode = exitCode;
  outcome.error = std::move(error);
  return outcome;
}

}  // namespace

ImportOutcome ImportVerses(const std::string& sourcePath, const std::string& verseFile,
                           bool transliterate, services::FileService& files) {
  const ReadFile source = ReadWhole(sourcePath, files);
  if (source.exitCode != 0) {
    return Refused(source.exitCode,
                   ShowPath(sourcePath) + ": não foi possível ler a fonte: " + source.error);
  }
  auto read = ReadSource(source.bytes, sourcePath);
  if (auto* refusal = std::get_if<SourceRefusal>(&read)) {
    return Refused(1, ShowPath(sourcePath) + ": " + refusal->reason);
  }
  return ImportEntries(std::get<Source>(read), verseFile, transliterate, files, sourcePath);
}

ImportOutcome ImportEntries(const Source& collection, const std::string& verseFile,
                            bool transliterate, services::FileService& files,
                            const std::string& sourcePath) {
  // Held from the read to the write: imports at once take turns.
  auto opened = HeldFile::Open(verseFile, kFixLimit);
  if (auto* refusal = std::get_if<HeldFile::Refusal>(&opened)) {
    return Refused(refusal->exitCode, refusal->error);
  }
  HeldFile& held = std::get<HeldFile>(opened);
  const bool exists = held.Existed();
  const std::string& target = held.Path();
  if (!sourcePath.empty() && SameFile(sourcePath, target)) {
    return Refused(1, "a fonte é o próprio arquivo de versos");
  }
  VerseFileNow now;
  if (exists) {
    const CheckReport report = CheckVerseFile(target, files);
    if (!report.readable) return Refused(2, ShowPath(target) + ": " + report.error);
    if (auto unmended = Unmended(report)) {
      return Refused(1, ShowPath(target) + ": " + *unmended +
                            "\nCorrija o arquivo de versos (veja lumevaw-check --help, --fix) e "
                            "importe de novo.");
    }
    now = SplitVerseFile(held.Bytes(), report.verses);
  }

  ImportOutcome outcome;
  outcome.verseFile = target;
  outcome.newFile = !exists;
  outcome.format = collection.format;
  outcome.utf8Lines = collection.utf8Lines;
  outcome.cp1252Lines = collection.cp1252Lines;
  outcome.versesBefore = outcome.versesNow = now.verses.size();
  Importer importer(outcome, transliterate);
  importer.Know(now.verses);
  std::string body = std::move(now.body);
  for (std::uint64_t line : collection.wideRows) {
    ++outcome.entries;
    ++outcome.leftOut[LeftOut::kWideRow];
    outcome.notes.push_back(
        {line, "a linha tem mais de duas colunas (referência,texto): não adicionada"});
  }
  for (const SourceEntry& entry : collection.entries) importer.Add(entry, &body);
  importer.Finish();

  const bool allAdded = outcome.added == outcome.entries;
  if (outcome.added == 0) {
    outcome.exitCode = allAdded ? 0 : 1;
    return outcome;
  }
  const WriteResult written = held.Replace(Number(outcome.versesNow) + "\r\n" + body);
  if (written.outcome != WriteResult::Outcome::kWritten) {
    outcome.exitCode = 2;
    outcome.error =
        ShowPath(target) + ": não foi possível escrever o arquivo de versos: " +
        (written.outcome == WriteResult::Outcome::kExists ? "ele apareceu enquanto era escrito"
                                                          : written.error);
    return outcome;
  }
  outcome.written = true;
  outcome.exitCode = allAdded ? 0 : 1;
  return outcome;
}

}  // namespace checker
