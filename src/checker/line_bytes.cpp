// SPDX-License-Identifier: MIT
// Findings on the bytes of a line.
#include "checker/line_bytes.h"

#include <string>

#include "checker/cp1252_text.h"
#include "checker/encoding.h"
#include "checker/verse_file.h"
#include "checker/wording.h"

namespace checker {

namespace {

// Turns the raw bytes of one line into Portuguese findings. A single pass over the line counts the
// odd bytes and remembers where the first of each sort lies, and the checks then word their
// messages from that record instead of searching again. Each message quotes the first occurrence,
// shows what the program displays for it, and in most cases adds the total when there are several.
// Only the UTF-16 check looks at the line without the record, and the UTF-8 check goes back to the
// line to judge it as a whole.
constexpr std::size_t npos = std::string_view::npos;

// Where the bytes of interest lie in a line, found in one pass.
struct ByteScan {
  // Each offset counts bytes from 0 and stays npos while its count is 0, so a count must be tested
  // before its offset is used.
  std::size_t lineFeeds = 0, firstLineFeed = npos;
  std::size_t undefined = 0, firstUndefined = npos;
  std::size_t controls = 0, firstControl = npos;
  std::size_t marks = 0, firstMark = npos;
  std::size_t utf8 = 0, firstUtf8 = npos, firstUtf8Length = 0;
};

// The old count decides: only the step from 0 to 1 stores the position, so later hits leave the
// first one alone.
void Note(std::size_t* count, std::size_t* first, std::size_t at) {
  if ((*count)++ == 0) *first = at;
}

// Sorts each byte into at most one group. In the bytes 61 C3 A9 81, the pair at offset 1 counts as
// one UTF-8 sequence, the scan jumps to offset 3, and 81 is noted there as undefined.
ByteScan Scan(std::string_view line) {
  ByteScan scan;
  for (std::size_t i = 0; i < line.size();) {
    // Without the cast, a signed char above 0x7F would be negative and fail the test against 0x80.
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte >= 0x80) {
      if (auto sequence = Utf8SequenceAt(line, i)) {
        // A byte-order mark is also a valid UTF-8 sequence; counting it apart keeps it from being
        // reported a second time as UTF-8 text.
        if (sequence->character == 0xFEFF) {
          Note(&scan.marks, &scan.firstMark, i);
        } else if (scan.utf8++ == 0) {
          scan.firstUtf8 = i;
          scan.firstUtf8Length = sequence->length;
        }
        // Skips the whole sequence, so that its later bytes are not judged again as undefined
        // ones.
        i += sequence->length;
        continue;
      }
      if (services::IsUndefinedInCp1252(byte)) Note(&scan.undefined, &scan.firstUndefined, i);
    } else if (byte == '\n') {
      Note(&scan.lineFeeds, &scan.firstLineFeed, i);
    } else if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
      Note(&scan.controls, &scan.firstControl, i);
    }
    ++i;
  }
  return scan;
}

// What the program's window draws for these bytes, in UTF-8.
std::string ShownAs(std::string_view bytes) {
  std::string shown;
  for (char byte : bytes) {
    // Each byte is turned into a character by itself, so a two-byte UTF-8 letter comes out as two
    // characters.
    AppendUtf8(&shown, services::ShownCharacter(static_cast<unsigned char>(byte)));
  }
  return shown;
}

std::string AndMore(std::size_t count) {
  return count > 1 ? " (" + std::to_string(count) + " na linha)" : "";
}

void CheckUtf16(std::uint64_t lineNumber, std::string_view line, Findings& findings) {
  // Only the start of the file can tell, and two bytes are needed for the quoted start.
  if (lineNumber != 1 || line.size() < 2) return;
  if (!LooksLikeUtf16(line)) return;
  const std::string_view start = line.substr(0, 2);
  findings.Add(lineNumber, FindingKind::kByteOrderMark,
               "o arquivo começa com " + HexBytes(start) +
                   ": parece UTF-16, com dois bytes por letra; o programa lê só código 1252 — "
                   "salve-o como \"ANSI\" ou \"Windows-1252\"");
}

void CheckMarks(std::uint64_t lineNumber, const ByteScan& scan, Findings& findings) {
  if (scan.marks == 0) return;
  std::string where = lineNumber == 1 && scan.firstMark == 0
                          ? "no começo do arquivo: o programa a lê como «ï»¿» antes da contagem"
                          : "na " + Column(scan.firstMark) + ": o programa mostra «ï»¿»";
  findings.Add(lineNumber, FindingKind::kByteOrderMark,
               "marca de ordem de bytes (BOM, EF BB BF) " + where + AndMore(scan.marks));
}

void CheckUtf8(std::uint64_t lineNumber, std::string_view line, const ByteScan& scan,
               Findings& findings) {
  if (scan.utf8 == 0) return;
  // A well-formed sequence: its bytes are its character in UTF-8.
  const std::string_view bytes = line.substr(scan.firstUtf8, scan.firstUtf8Length);
  std::string message = Plural(scan.utf8, "sequência", "sequências") + " de bytes que parece" +
                        (scan.utf8 == 1 ? "" : "m") + " UTF-8, a primeira na " +
                        Column(scan.firstUtf8) + ": " + HexBytes(bytes) + " é «" +
                        std::string(bytes) + "» em UTF-8, mas o programa mostra «" +
                        ShownAs(bytes) + "»";
  // The scan finds single sequences, but conversion depends on the whole line: one stray byte such
  // as E9 beside valid sequences makes it mixed.
  const LineEncoding encoding = ClassifyLine(line);
  if (!encoding.IsUtf8()) {
    message +=
        "; a linha também tem bytes de código 1252 que não são UTF-8, então o --fix a "
        "copia como está";
  } else if (auto converted = Utf8LineToCp1252(line);
             auto* failed = std::get_if<Unconvertible>(&converted)) {
    // Reached only when the whole line is UTF-8 but some character has no place in code page 1252;
    // a line that converts fully gets no addition.
    message += "; «" + Utf8Of(failed->character) + "» (" + CodePoint(failed->character) +
               ") na coluna " + std::to_string(failed->column) + " não existe no código 1252";
  }
  findings.Add(lineNumber, FindingKind::kUtf8, message);
}

}  // namespace

void CheckLineBytes(std::uint64_t lineNumber, std::string_view line, Findings& findings) {
  const ByteScan scan = Scan(line);
  CheckUtf16(lineNumber, line, findings);
  CheckMarks(lineNumber, scan, findings);
  CheckUtf8(lineNumber, line, scan, findings);
  // The count guards the substr calls: with no hit the offset is npos, and substr would throw.
  if (scan.undefined > 0) {
    findings.Add(lineNumber, FindingKind::kUndefinedByte,
                 "byte 0x" + HexBytes(line.substr(scan.firstUndefined, 1)) + " na " +
                     Column(scan.firstUndefined) +
                     " não existe no código 1252: o programa mostra «" +
                     ShownAs(line.substr(scan.firstUndefined, 1)) + "»" + AndMore(scan.undefined));
  }
  if (scan.controls > 0) {
    findings.Add(lineNumber, FindingKind::kControlCharacter,
                 "caractere de controle 0x" + HexBytes(line.substr(scan.firstControl, 1)) + " na " +
                     Column(scan.firstControl) + ": o programa mostra «" +
                     ShownAs(line.substr(scan.firstControl, 1)) + "»" + AndMore(scan.controls));
  }
  if (scan.lineFeeds > 0) {
    findings.Add(lineNumber, FindingKind::kLineFeedAlone,
                 Plural(scan.lineFeeds, "fim de linha", "fins de linha") +
                     " só com LF (0x0A), o primeiro na " + Column(scan.firstLineFeed) +
                     ": só um CR (0x0D) termina uma linha, então o programa lê o que vem antes "
                     "e depois como uma linha só — o arquivo parece ter fins de linha do "
                     "Unix (use --fix)");
  }
}

}  // namespace checker
