// SPDX-License-Identifier: MIT
// The check of a verse file, line by line.
#include "checker/check.h"

#include <algorithm>
#include <memory>

#include "T2_1_verse.h"
#include "checker/behind_ctrl_z.h"
#include "checker/cp1252_text.h"
#include "checker/encoding.h"
#include "checker/file_errors.h"
#include "checker/line_bytes.h"
#include "checker/reference.h"
#include "checker/verse_file.h"
#include "checker/wording.h"
#include "services/errors.h"

namespace checker {

namespace {

// Checks a verse file by reading it through the program's own TextFile, so that lines are cut here
// just as the program cuts them. CheckVerseFile gives the first line to CountLine and each later
// one to VerseLine, then reports text behind a Ctrl+Z and lets Finish compare the count with the
// verses. VerseLines writes into the caller's report and Findings as it goes. Finish has to come
// last, since the number of verses is known only at the end of the content.
constexpr std::size_t kQuoted = 50;

// Why ParseCount refuses a count line, for the one who keeps the file.
std::string WhyNoCount(std::string_view line) {
  // The first test that fits names the cause, so the particular causes stand before the general
  // ones and the last return takes what is left.
  if (line.empty()) return "está vazia";
  if (line.starts_with(kByteOrderMark)) return "começa com a marca BOM (EF BB BF)";
  if (LooksLikeUtf16(line)) {
    return "o arquivo parece estar em UTF-16";
  }
  if (line.find('\n') != std::string_view::npos) {
    return "tem um LF (0x0A), que não termina a linha";
  }
  const std::string_view trimmed = Trim(line);
  // ParseCount refused the whole line, so when the trimmed part parses, the characters around it
  // are to blame. Both views look into the same bytes: differing starts mean that something was
  // cut in front.
  if (ParseCount(trimmed)) {
    return trimmed.data() != line.data() && line.front() == '\t'
               ? "começa com tabulação, e antes do número só vale espaço"
               : "tem espaço ou tabulação depois do número";
  }
  std::string_view digits = trimmed;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  const bool hex = !digits.empty() && digits.front() == '$';
  if (hex) digits.remove_prefix(1);
  const auto isDigit = [hex](char c) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')));
  };
  // Sign, "$" and digits are well formed here, so only the size can have been refused, as with
  // 2147483648, one above the limit.
  if (!digits.empty() && std::all_of(digits.begin(), digits.end(), isDigit)) {
    return "o número é grande demais (o maior é 2147483647, ou $FFFFFFFF)";
  }
  if (line.size() > kReferenceLength) {
    return "parece ser um versículo (falta a linha com o número de versículos?)";
  }
  return "só valem espaços, um sinal e algarismos, ou $ e algarismos hexadecimais";
}

// The verse lines one by one, and what their count makes of them.
class VerseLines {
 public:
  VerseLines(CheckReport& report, Findings& findings) : report_(report), findings_(findings) {}

  // Has to run before VerseLine, which numbers the verses from the line total set here and
  // compares them with the count. When the line is no valid number, countValue is empty and the
  // checks against the count are left out.
  void CountLine(const std::string& line, std::uint64_t length) {
    report_.lines = 1;
    report_.countLine = line;
    CheckBytesAndLength(1, line, length);
    report_.countValue = ParseCount(line);
    if (report_.countValue) report_.count = VerseCount(*report_.countValue);
  }

  void VerseLine(const std::string& line, std::uint64_t length) {
    const std::uint64_t verse = report_.lines++;
    const std::uint64_t lineNumber = report_.lines;
    CheckBytesAndLength(lineNumber, line, length);
    // A blank line is only noted, as it counts as a verse just when a filled one follows. With
    // verses 2 and 3 blank and 4 filled, the run starts at 2 with length 2, and verse 4 flushes it
    // and sets verses to 4.
    if (IsBlankLine(line)) {
      if (blankRun_ == 0) blankRunStart_ = verse;
      ++blankRun_;
      return;
    }
    FlushBlankRun();
    report_.verses = verse;
    CheckVerseReference(lineNumber, line);
    if (report_.countValue && verse > Pickable()) {
      findings_.Add(lineNumber, FindingKind::kNeverChosen,
                    "o versículo " + Number(verse) + " nunca é sorteado, pois a contagem é " +
                        Number(report_.count) + ": " + Quote(line, 40));
    }
  }

  // The content ended at a Ctrl+Z, inside the last line read when it ended
  // no line, else at the start of the line behind it.
  void CtrlZ(TextFile::LineEnd lastEnd, std::uint64_t lastLength, const BehindCtrlZ& behind) {
    if (!behind.found || behind.textLines == 0) return;  // only an end-of-file mark
    const bool inLastLine = lastEnd == TextFile::LineEnd::kEndOfContent;
    // Content that stops after "abc" without a line end puts the Ctrl+Z at column 4 of that line;
    // behind a line end it is column 1 of the next. The length includes characters skipped beyond
    // the 255th, so the column also holds for overlong lines.
    const std::uint64_t line = inLastLine ? report_.lines : report_.lines + 1;
    const std::uint64_t column = inLastLine ? lastLength + 1 : 1;
    findings_.Add(line, FindingKind::kCtrlZ,
                  "Ctrl+Z (0x1A) na coluna " + Number(column) +
                      ": o programa não lê nada depois dele, e ali ficam escondidos " +
                      Plural(behind.bytes, "byte", "bytes") + " com " +
                      Plural(behind.textLines, "linha", "linhas") + " de texto, a primeira " +
                      Quote(behind.firstText, 40));
  }

  void Finish() {
    if (!report_.countValue) {
      findings_.Add(1, FindingKind::kCountInvalid,
                    "a primeira linha, " + Quote(report_.countLine, kQuoted) +
                        ", não é uma contagem válida porque " + WhyNoCount(report_.countLine) +
                        "; o programa avisa que o formato é inválido e mostra essa linha em "
                        "vez de um versículo" +
                        NoVerseShown());
      return;
    }
    // For 10 verses a count of 7 is too low and one of 12 too high. Blank lines at the end are not
    // among the verses.
    const std::uint64_t pickable = Pickable(), verses = report_.verses;
    if (pickable < verses) {
      findings_.Add(1, FindingKind::kCountTooLow, TooLow(pickable, verses));
    } else if (pickable > verses) {
      findings_.Add(1, FindingKind::kCountTooHigh, TooHigh(pickable, verses));
    }
  }

 private:
  // A count of 0 picks 0 of 0: the first verse.
  std::uint64_t Pickable() const { return report_.count == 0 ? 1 : report_.count; }

  std::string NoVerseShown() const {
    if (report_.verses == 0) return "";
    return report_.verses == 1 ? "; o único versículo nunca aparece"
                               : "; nenhum dos " + Number(report_.verses) + " versículos aparece";
  }

  // Needs a valid countValue. Speaks up only where the low 16 bits differ from the number written:
  // 65537 counts as 1, and -1 as 65535.
  std::string CountNote() const {
    if (*report_.countValue == report_.count) return "";
    return " (" + Quote(Trim(report_.countLine), kQuoted) + " vale " + Number(report_.count) +
           " para o programa: só contam os 16 bits de baixo, de 0 a 65535)";
  }

  std::string TooLow(std::uint64_t pickable, std::uint64_t verses) const {
    std::string head = report_.count == 0
                           ? "a contagem é 0, e com 0 o programa sempre mostra o versículo 1"
                           : "a contagem é " + Number(report_.count) + ", mas há " +
                                 Number(verses) + " versículos";
    const std::uint64_t first = pickable + 1;
    std::string which =
        first == verses
            ? "o versículo " + Number(first) + " (linha " + Number(first + 1) + ") nunca é mostrado"
            : "os versículos " + Number(first) + " a " + Number(verses) + " (linhas " +
                  Number(first + 1) + " a " + Number(verses + 1) + ") nunca são mostrados";
    std::string limit = verses > 65535 ? "; a contagem vai só até 65535" : "";
    return head + CountNote() + ": " + which + limit;
  }

  std::string TooHigh(std::uint64_t pickable, std::uint64_t verses) const {
    // Needs pickable above verses, or the unsigned difference would wrap. A count of 12 over 10
    // verses leaves 2 picks of 12 behind the last verse, where reading gives an empty line.
    const std::uint64_t blank = pickable - verses;
    std::string head = "a contagem é " + Number(report_.count) + CountNote() + ", mas " +
                       (verses == 0 ? std::string("não há nenhum versículo")
                                    : "há só " + Plural(verses, "versículo", "versículos"));
    return head + ": em " + Number(blank) + " de " + Number(pickable) +
           " sorteios o programa mostra só um espaço em branco";
  }

  void CheckBytesAndLength(std::uint64_t lineNumber, const std::string& line,
                           std::uint64_t length) {
    CheckLineBytes(lineNumber, line, findings_);
    // The length is that of the whole line, while the string holds at most the 255 characters
    // ReadLine keeps: a line of 300 is reported with 45 skipped.
    if (length <= kMaxLineLength) return;
    const std::string_view read = line;
    findings_.Add(
        lineNumber, FindingKind::kLineTooLong,
        "a linha tem " + Number(length) +
            " caracteres: o programa lê só os 255 "
            "primeiros e pula os " +
            Number(length - kMaxLineLength) + " seguintes; o que lê termina em " +
            Quote(read.substr(read.size() - std::min<std::size_t>(read.size(), 30)), kQuoted));
  }

  void CheckVerseReference(std::uint64_t lineNumber, const std::string& line) {
    std::optional<ReferenceProblem> problem;
    // A reference has fixed columns, and in UTF-8 a letter such as "ã" takes two bytes and would
    // shift them. Such a line is therefore checked in its code page 1252 form; if the conversion
    // yields no text, its reference is neither checked nor counted.
    if (ClassifyLine(line).IsUtf8()) {
      auto converted = Utf8LineToCp1252(line);
      if (auto* text = std::get_if<std::string>(&converted)) {
        CountBlankReference(*text);
        problem = CheckReference(*text);
        if (problem) problem->message += " (contando as colunas da linha já convertida de UTF-8)";
      }
    } else {
      CountBlankReference(line);
      problem = CheckReference(line);
    }
    if (problem) findings_.Add(lineNumber, problem->kind, std::move(problem->message));
  }

  void CountBlankReference(std::string_view line) {
    if (HasNoReference(line)) ++report_.blankReferences;
  }

  // Blank lines between verses show a blank when picked; those at the end
  // are no verses.
  void FlushBlankRun() {
    if (report_.countValue) {
      // Blanks beyond the count are never picked and so not reported: a run of verses 2 to 3 under
      // a count of 2 reports only verse 2. Before the first run, 0 + 0 - 1 wraps to the largest
      // value, and the test of blankRun_ keeps the loop from starting.
      const std::uint64_t last = std::min(blankRunStart_ + blankRun_ - 1, Pickable());
      for (std::uint64_t verse = blankRunStart_; blankRun_ > 0 && verse <= last; ++verse) {
        findings_.Add(verse + 1, FindingKind::kBlankVerse,
                      "o versículo " + Number(verse) +
                          " está em branco: quando é sorteado, o programa mostra só um espaço");
      }
    }
    blankRun_ = 0;
  }

  CheckReport& report_;
  Findings& findings_;
  std::uint64_t blankRunStart_ = 0, blankRun_ = 0;
};

}  // namespace

// Puts bytes in memory through the same check by passing them as the file service; the path is
// then only a name.
CheckReport CheckVerseBytes(const std::string& path, std::string_view bytes) {
  BytesAsFile held(bytes);
  return CheckVerseFile(path, held);
}

CheckReport CheckVerseFile(const std::string& path, services::FileService& files) {
  CheckReport report;
  report.path = path;
  // The program's reader, on these files for this check alone.
  const ScopedVerseServices reading({.files = &files});
  auto file = std::make_unique<TextFile>();  // its buffer is no stack's business
  file->Assign(path);
  if (int error = file->Reset(); error != 0) {
    report.readable = false;
    report.error = DescribeOpenFailure(path, error);
    return report;
  }
  Findings findings;
  VerseLines lines(report, findings);
  try {
    TextFile::LineFacts facts;
    std::string line = file->ReadLine(&facts);
    lines.CountLine(line, facts.length);
    // ReadLine looks ahead to set lastOfContent, so a final line end adds no empty verse: a count
    // line and two verses, each ended by CR LF, give two calls of VerseLine. An empty file still
    // gets its CountLine call, with an empty line.
    while (!facts.lastOfContent) {
      line = file->ReadLine(&facts);
      lines.VerseLine(line, facts.length);
    }
    // The facts are those of the last line read. The scan opens the file anew, and an error in it
    // ends in the catch below like any failed read.
    if (facts.metCtrlZ) lines.CtrlZ(facts.end, facts.length, ScanBehindCtrlZ(path, files));
    file->Close();
  } catch (const services::InOutError& error) {
    // Findings made before the error still go into the report.
    file->Abandon();
    report.readable = false;
    report.error = DescribeReadFailure(error.ErrorCode());
  }
  // A file read only in part says nothing of its count against its verses.
  if (report.readable) lines.Finish();
  report.findings = findings.Take();
  report.warnings = findings.Total();
  return report;
}

}  // namespace checker
