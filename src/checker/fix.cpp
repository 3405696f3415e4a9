// SPDX-License-Identifier: MIT
// The corrected copy of a verse file.
#include "checker/fix.h"

#include <sys/stat.h>

#include <algorithm>

#include "T2_1_verse.h"
#include "checker/cp1252_text.h"
#include "checker/encoding.h"
#include "checker/file_errors.h"
#include "checker/new_file.h"
#include "checker/verse_file.h"
#include "checker/wording.h"

namespace checker {

namespace {

// Builds the corrected copy of a verse file in memory, then writes it to another path.
// FixVerseFile reads the input, checks the output path and passes the bytes to a Fixer. That cuts
// them at Ctrl+Z, splits them into lines, checks the first as the count, converts the others and
// puts a fresh count in front. Messages gather in fixed_.changes, some at once and some from
// tallies once the lines are done. A refusal ends the work before anything is written.
constexpr std::size_t kMixedLinesNamed = 10;

// The lines as their author meant them, and how many ended otherwise than
// in CR LF.
struct Split {
  // Views, not copies: the bytes that were split must stay alive as long as these are used.
  std::vector<std::string_view> lines;
  std::uint64_t lineFeedsAlone = 0, carriageReturnsAlone = 0;
};

Split SplitLines(std::string_view content) {
  Split split;
  AuthorLines lines(content);
  std::string_view line;
  AuthorLines::End end{};
  while (lines.Next(&line, &end)) {
    split.lines.push_back(line);
    if (end == AuthorLines::End::kLineFeed) ++split.lineFeedsAlone;
    if (end == AuthorLines::End::kCarriageReturn) ++split.carriageReturnsAlone;
  }
  return split;
}

// Good for one file only: the tallies are not reset and Fix moves fixed_ out, so FixVerseBytes
// makes a new Fixer for each call.
class Fixer {
 public:
  std::variant<FixedFile, FixRefusal> Fix(std::string_view file) {
    if (LooksLikeUtf16(file)) {
      return FixRefusal{"o arquivo parece UTF-16 (começa com " + HexBytes(file.substr(0, 2)) +
                        "), que o --fix não converte: salve-o como UTF-8 ou como código 1252 "
                        "(\"ANSI\") e rode de novo"};
    }
    std::string_view content = CutAtCtrlZ(file);
    // Done before the split, or the mark would stay at the front of the count line.
    if (content.starts_with(kByteOrderMark)) {
      content.remove_prefix(kByteOrderMark.size());
      Change("marca de ordem de bytes (BOM) do começo removida");
    }
    Split split = SplitLines(content);
    if (split.lines.empty()) {
      return FixRefusal{"o arquivo não tem nenhuma linha: nem contagem nem versículos"};
    }
    if (auto refusal = CheckCountLine(split.lines.front())) return *refusal;
    DropBlankLinesAtTheEnd(&split.lines);
    // DropBlankLinesAtTheEnd leaves at least the first line, so this cannot go below zero.
    const std::uint64_t verses = split.lines.size() - 1;
    if (verses > 65535) {
      return FixRefusal{"há " + Number(verses) +
                        " versículos, e o programa sorteia no máximo 65535: divida o arquivo"};
    }
    std::string body;
    for (std::size_t i = 1; i < split.lines.size(); ++i) {
      if (auto refusal = AppendVerseLine(i + 1, split.lines[i], &body)) return *refusal;
    }
    // These come after the loop because NoteConversions reads the tallies that AppendVerseLine
    // fills.
    NoteLineEnds(split);
    NoteConversions();
    NoteCount(split.lines.front(), verses);
    fixed_.verses = verses;
    fixed_.bytes = Number(verses) + "\r\n" + body;
    return std::move(fixed_);
  }

 private:
  void Change(std::string text) { fixed_.changes.push_back(std::move(text)); }

  std::string_view CutAtCtrlZ(std::string_view file) {
    const std::string_view content = ContentBeforeCtrlZ(file);
    if (content.size() == file.size()) return file;
    // The + 1 steps over the Ctrl+Z itself: with 100 bytes of content in a file of 105, the last 4
    // are behind it.
    const std::string_view behind = file.substr(content.size() + 1);
    // Also true when nothing follows the Ctrl+Z, so one at the very end is reported as merely
    // removed.
    const bool onlyBlanks = std::all_of(behind.begin(), behind.end(), [](char c) {
      return IsBlank(c) || c == '\r' || c == '\n' || c == '\x1a';
    });
    if (onlyBlanks) {
      Change("Ctrl+Z do fim removido");
    } else {
      Change("o que vinha depois do Ctrl+Z (" + Plural(behind.size(), "byte", "bytes") +
             ") não foi copiado, pois o programa nunca o lê; se são versículos, apague o Ctrl+Z "
             "do arquivo e rode o --fix de novo");
    }
    return content;
  }

  std::optional<FixRefusal> CheckCountLine(std::string_view line) const {
    const std::string_view trimmed = Trim(line);
    // A blank first line passes as a count still to be filled in. The number itself is not
    // compared here, since NoteCount replaces a wrong one.
    if (trimmed.empty() || ParseCount(trimmed)) return std::nullopt;
    return FixRefusal{"a linha 1, «" + ShowCp1252(line) +
                      "», não é a contagem: se é um versículo, ponha antes dela uma linha com o "
                      "número de versículos; se é a contagem, corrija-a; depois rode de novo"};
  }

  void DropBlankLinesAtTheEnd(std::vector<std::string_view>* lines) {
    std::uint64_t dropped = 0;
    // Stops at the first line even if it is blank, which keeps front() valid in Fix. Blank lines
    // between verses stay and are counted as verses.
    for (; lines->size() > 1 && IsBlankLine(lines->back()); ++dropped) lines->pop_back();
    if (dropped > 0) {
      Change(
          Plural(dropped, "linha em branco do fim removida", "linhas em branco do fim removidas"));
    }
  }

  std::optional<FixRefusal> AppendVerseLine(std::uint64_t lineNumber, std::string_view line,
                                            std::string* body) {
    const LineEncoding encoding = ClassifyLine(line);
    // A line of plain ASCII has no sequences, so it takes the other branch and is copied byte for
    // byte.
    if (encoding.IsUtf8()) {
      auto converted = Utf8LineToCp1252(line);
      if (auto* failed = std::get_if<Unconvertible>(&converted)) {
        return FixRefusal{"linha " + Number(lineNumber) + ", coluna " + Number(failed->column) +
                          ": «" + Utf8Of(failed->character) + "» (" + CodePoint(failed->character) +
                          ") não tem lugar no código 1252; troque-o no arquivo e rode de novo"};
      }
      *body += std::get<std::string>(converted);
      ++convertedLines_;
    } else {
      // Sequences in a line that is not UTF-8 mean that it holds stray high bytes too. Only the
      // first ten line numbers are kept, while the count below goes on.
      if (encoding.sequences > 0 && mixedLines_.size() < kMixedLinesNamed) {
        mixedLines_.push_back(lineNumber);
      }
      if (encoding.sequences > 0) ++mixedLineCount_;
      *body += line;
    }
    *body += "\r\n";
    return std::nullopt;
  }

  void NoteLineEnds(const Split& split) {
    if (split.lineFeedsAlone > 0) {
      Change(Plural(split.lineFeedsAlone, "fim de linha só com LF trocado",
                    "fins de linha só com LF trocados") +
             " por CR LF");
    }
    if (split.carriageReturnsAlone > 0) {
      Change(Plural(split.carriageReturnsAlone, "fim de linha só com CR trocado",
                    "fins de linha só com CR trocados") +
             " por CR LF");
    }
  }

  void NoteConversions() {
    if (convertedLines_ > 0) {
      Change(Plural(convertedLines_, "linha convertida", "linhas convertidas") +
             " de UTF-8 para o código 1252");
    }
    if (mixedLineCount_ == 0) return;
    std::string named;
    for (std::uint64_t line : mixedLines_) named += (named.empty() ? "" : ", ") + Number(line);
    // With 12 mixed lines, ten are named and this stands for the other two.
    if (mixedLineCount_ > mixedLines_.size()) named += " e outras";
    Change("copiadas como estão, por misturarem UTF-8 e código 1252: " +
           std::string(mixedLineCount_ == 1 ? "a linha " : "as linhas ") + named);
  }

  void NoteCount(std::string_view countLine, std::uint64_t verses) {
    // Compared as text, so a count of the right value written otherwise, such as "012" for 12, is
    // replaced and reported too.
    if (countLine == Number(verses)) return;
    Change(Trim(countLine).empty()
               ? "contagem posta: " + Number(verses)
               : "contagem «" + ShowCp1252(countLine) + "» trocada por " + Number(verses));
  }

  FixedFile fixed_;
  std::uint64_t convertedLines_ = 0, mixedLineCount_ = 0;
  std::vector<std::uint64_t> mixedLines_;
};

// Only a regular file is a copy that --force may replace; anything else in
// its place is for WriteNewFile to refuse.
bool RegularFileExists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a link at this path is not taken for a regular file, even when
  // it leads to one.
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::variant<FixedFile, FixRefusal> FixVerseBytes(std::string_view file) {
  return Fixer().Fix(file);
}

FixOutcome FixVerseFile(const std::string& file, const std::string& out, bool replace) {
  auto read = ReadWholeFile(file);
  if (auto* refusal = std::get_if<ReadRefusal>(&read)) {
    return {refusal->exitCode, "não foi possível ler o arquivo: " + refusal->error, {}};
  }
  // Has to be checked whatever replace says, or --force would let the copy take the place of its
  // source.
  if (SameFile(file, out)) {
    return {1, "a cópia corrigida não pode ser escrita sobre o próprio arquivo", {}};
  }
  // Spares the conversion when the copy is already there. A file that appears later is caught by
  // WriteNewFile, which reports kExists.
  if (!replace && RegularFileExists(out)) {
    return {1, "a cópia já existe; para escrever por cima dela, use --force", {}};
  }
  auto fixed = FixVerseBytes(std::get<std::string>(read));
  if (auto* refusal = std::get_if<FixRefusal>(&fixed)) return {1, refusal->reason, {}};
  FixedFile& copy = std::get<FixedFile>(fixed);
  WriteResult written = WriteNewFile(out, copy.bytes, replace);
  switch (written.outcome) {
    case WriteResult::Outcome::kWritten:
      // The copy is moved out only now, since WriteNewFile needed its bytes; the caller gets the
      // list of changes with it.
      return {0, {}, std::move(copy)};
    case WriteResult::Outcome::kExists:
      return {
          1, "a cópia apareceu enquanto era escrita; para escrever por cima dela, use --force", {}};
    case WriteResult::Outcome::kFailed:
      break;
  }
  return {2, "não foi possível escrever a cópia: " + written.error, {}};
}

}  // namespace checker
