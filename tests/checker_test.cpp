// SPDX-License-Identifier: MIT
// lumevaw-check: the check of broken verse files, the corrected copy read
// back by the program's own logic, the writing of that copy, the command
// line, and one run of the real binary.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "checker/check.h"
#include "checker/command.h"
#include "checker/file_errors.h"
#include "checker/fix.h"
#include "checker/new_file.h"
#include "checker/package_file.h"
#include "checker/verse_file.h"
#include "support/verse_fixtures.h"

namespace {

using namespace std::string_literals;
using checker::CheckReport;
using checker::FindingKind;
using K = checker::FindingKind;
using fixtures::EntriesOf;
using fixtures::ReadBytes;
using fixtures::StateThatPicks;
using fixtures::Verse;

// ---- Verse files, byte for byte (code page 1252) ----

const std::string kGenesis =
    Verse("G\xEAnesis 1:1", "No princ\xEDpio criou Deus os c\xE9us e a terra.");
// Nine characters in code page 1252, where ã is the one byte E3; the display test further down
// counts on this when it expects 24 - 9 = 15 blanks behind the reference.
const std::string kJohn = Verse("Jo\xE3o 3:16", "Porque Deus amou o mundo de tal maneira.");
const std::string kPsalm = Verse("Salmos 23:1", "O Senhor \xE9 o meu pastor; nada me faltar\xE1.");

// The same for a reference in UTF-8: padded to 24 characters, not bytes.
std::string Utf8Verse(const std::string& reference, const std::string& text) {
  // Counts the bytes that are no UTF-8 continuation byte (10xxxxxx), so a letter of two bytes
  // counts once: "João 3:16" has 10 bytes but 9 characters and gets 15 blanks. A reference above
  // 24 characters must not be passed, since the unsigned subtraction below would wrap round.
  std::size_t characters = 0;
  for (char c : reference) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return reference + std::string(24 - characters, ' ') + text;
}

// Puts the line end behind the last line too. A case that needs a file without a last line end, or
// with two kinds of line end, has to join its bytes by hand.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string bytes;
  for (const auto& line : lines) bytes += line + end;
  return bytes;
}

// The pattern of a file without findings: the fix must give back exactly these bytes, and many
// broken cases are this file with one thing changed.
const std::string kGoodFile = Lines({"3", kGenesis, kJohn, kPsalm});

// Writes the bytes to a real file first, because CheckVerseFile takes a path and a file service,
// not a string. Cases that need a special path or a faulty service call CheckVerseFile themselves.
CheckReport Check(const std::string& bytes) {
  fixtures::ScratchDir dir;
  services::PosixFileService files;
  return checker::CheckVerseFile(dir.Write("LUMEVAW.TXT", bytes), files);
}

// Puts the exit code, the error and every finding into one text for the failure messages, so that
// a failed case shows what the check really said.
std::string Describe(const CheckReport& report) {
  std::string text = "exit " + std::to_string(report.ExitCode()) + " " + report.error + "\n";
  for (const auto& f : report.findings) {
    text +=
        "  " + std::to_string(f.line) + " " + checker::KindName(f.kind) + ": " + f.message + "\n";
  }
  return text;
}

// ---- The check: a table of broken files ----

struct Expected {
  std::uint64_t line;
  FindingKind kind;
  // Looked for with find, so the words around it in the message may change without breaking the
  // case.
  std::string part;  // a part of the message
};

// One row of the table: the bytes of a file, the exit code and the findings they must give. The
// name becomes part of the test's name and so may hold just letters, digits and underscores, and
// must not occur twice.
struct CheckCase {
  const char* name;
  std::string bytes;
  int exitCode;
  std::vector<Expected> findings;
  // Set to false in the UTF-16 case, where the two-byte characters upset the other checks as well
  // and just the mark matters.
  bool onlyThese = true;  // false: other findings may come too
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter; without
// it, it would dump the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

// 24 characters of padded reference and 276 of text make 300, which is 45 more than the 255 that
// the program reads of a line.
const std::string k300 = Verse("Ref 1:1", std::string(276, 'x'));

// These rows are built at start-up in order of definition, so the strings they use must stay above
// them. Counts keep 16 bits: 65539 - 65536 = 3 is right for three verses, 70000 - 65536 = 4464
// leaves 4464 - 3 = 4461 draws without a verse, and -1 becomes 65535. A line feed alone ends no
// line, so a file that has no other line end is one long line, which is also why its count is
// invalid. Text belongs in column 25, behind the 24 of the reference.
const CheckCase kCheckCases[] = {
    // Files that show every verse as meant.
    {"good", kGoodFile, 0, {}},
    {"good_cr_alone", Lines({"3", kGenesis, kJohn, kPsalm}, "\r"), 0, {}},
    {"good_no_last_line_end", "3\r\n" + kGenesis + "\r\n" + kJohn + "\r\n" + kPsalm, 0, {}},
    {"good_end_of_file_mark", kGoodFile + "\x1a", 0, {}},
    {"good_end_of_file_mark_and_line_end", kGoodFile + "\x1a\r\n", 0, {}},
    {"good_blank_lines_at_the_end", kGoodFile + "\r\n   \r\n", 0, {}},
    {"good_count_with_blanks", Lines({"   3", kGenesis, kJohn, kPsalm}), 0, {}},
    {"good_count_in_hex", Lines({"$03", kGenesis, kJohn, kPsalm}), 0, {}},
    {"good_count_of_65539_is_3", Lines({"65539", kGenesis, kJohn, kPsalm}), 0, {}},
    {"good_reference_of_24",
     Lines({"1", "C\xE2ntico dos C\xE2nticos 8:7O amor \xE9 forte."}),
     0,
     {}},
    {"good_tab_in_text", Lines({"1", Verse("Ref 1:1", "a\tb")}), 0, {}},

    // The count.
    {"count_letters",
     Lines({"abc", kGenesis}),
     1,
     {{1, K::kCountInvalid, "porque só valem espaços, um sinal e algarismos"},
      {1, K::kCountInvalid, "o único versículo nunca"}}},
    {"empty_file", "", 1, {{1, K::kCountInvalid, "está vazia"}}},
    {"count_with_a_blank_behind",
     Lines({"3 ", kGenesis, kJohn, kPsalm}),
     1,
     {{1, K::kCountInvalid, "espaço ou tabulação depois do número"}}},
    {"count_with_a_tab_before",
     Lines({"\t3", kGenesis, kJohn, kPsalm}),
     1,
     {{1, K::kCountInvalid, "começa com tabulação"}}},
    {"count_too_big",
     Lines({"99999999999", kGenesis}),
     1,
     {{1, K::kCountInvalid, "grande demais"}}},
    {"count_line_missing",
     Lines({kGenesis, kJohn, kPsalm}),
     1,
     {{1, K::kCountInvalid, "falta a linha com o número de versículos"},
      {1, K::kCountInvalid, "nenhum dos 2 versículos"}}},
    {"count_too_low",
     Lines({"2", kGenesis, kJohn, kPsalm}),
     1,
     {{1, K::kCountTooLow, "o versículo 3 (linha 4) nunca é mostrado"},
      {4, K::kNeverChosen, "o versículo 3 nunca é sorteado"}}},
    {"count_zero",
     Lines({"0", kGenesis, kJohn, kPsalm}),
     1,
     {{1, K::kCountTooLow, "a contagem é 0"},
      {1, K::kCountTooLow, "os versículos 2 a 3 (linhas 3 a 4)"},
      {3, K::kNeverChosen, "o versículo 2"},
      {4, K::kNeverChosen, "o versículo 3"}}},
    {"count_too_high",
     Lines({"5", kGenesis, kJohn, kPsalm}),
     1,
     {{1, K::kCountTooHigh, "em 2 de 5 sorteios"}}},
    {"count_minus_one_is_65535",
     Lines({"-1", kGenesis, kJohn, kPsalm}),
     1,
     {{1, K::kCountTooHigh, "«-1» vale 65535"}}},
    {"count_70000_is_4464",
     Lines({"70000", kGenesis, kJohn, kPsalm}),
     1,
     {{1, K::kCountTooHigh, "em 4461 de 4464 sorteios"}}},
    {"count_of_no_verse", "1\r\n", 1, {{1, K::kCountTooHigh, "não há nenhum versículo"}}},
    {"count_counts_blank_lines_at_the_end", kGoodFile + "\r\n\r\n" + "", 0, {}},
    {"count_includes_blank_lines_at_the_end",
     Lines({"5", kGenesis, kJohn, kPsalm, "", ""}),
     1,
     {{1, K::kCountTooHigh, "em 2 de 5 sorteios"}}},
    {"blank_verse_between",
     Lines({"3", kGenesis, "", kPsalm}),
     1,
     {{3, K::kBlankVerse, "o versículo 2 está em branco"}}},
    {"blank_verse_behind_the_count_is_no_problem",
     Lines({"1", kGenesis, "", kPsalm}),
     1,
     {{1, K::kCountTooLow, "os versículos 2 a 3"}, {4, K::kNeverChosen, "o versículo 3"}}},

    // Line ends, marks and encodings.
    {"line_feeds_alone",
     Lines({"3", kGenesis, kJohn, kPsalm}, "\n"),
     1,
     {{1, K::kCountInvalid, "LF"},
      {1, K::kLineFeedAlone, "4 fins de linha só com LF (0x0A), o primeiro na coluna 2"}}},
    {"line_feeds_alone_long",
     Lines({"5", kGenesis, kJohn, kPsalm, kGenesis, kJohn}, "\n"),
     1,
     {{1, K::kCountInvalid, "LF"},
      {1, K::kLineFeedAlone, "fins de linha só com LF"},
      {1, K::kLineTooLong, "a linha tem 332 caracteres"}}},
    {"line_feed_after_crlf",
     "3\r\n" + kGenesis + "\r\n\n" + kJohn + "\r\n" + kPsalm + "\r\n",
     1,
     {{3, K::kLineFeedAlone, "coluna 1"}, {3, K::kReferenceMisaligned, ""}}},
    {"byte_order_mark",
     "\xEF\xBB\xBF" + kGoodFile,
     1,
     {{1, K::kByteOrderMark, "no começo do arquivo"}, {1, K::kCountInvalid, "BOM"}}},
    {"utf16", "\xFF\xFE"s + "3\0\r\0\n\0"s, 1, {{1, K::kByteOrderMark, "UTF-16"}}, false},
    {"utf8_line",
     Lines({"3", kGenesis, Utf8Verse("Jo\xC3\xA3o 3:16", "Porque Deus amou o mundo."), kPsalm}),
     1,
     {{3, K::kUtf8, "C3 A3 é «ã» em UTF-8, mas o programa mostra «Ã£»"}}},
    {"utf8_capital_a_acute_is_no_undefined_byte",
     Lines({"1", Utf8Verse("\xC3\x81gua 1:1", "\xC3\x81gua viva.")}),
     1,
     {{2, K::kUtf8, "2 sequências"}}},
    {"utf8_without_place_in_cp1252",
     Lines({"1", Verse("Ref 1:1", "de A \xE2\x86\x92 B")}),
     1,
     {{2, K::kUtf8, "«→» (U+2192) na coluna 30 não existe no código 1252"}}},
    {"utf8_mixed_with_cp1252",
     Lines({"1", Verse("Ref 1:1", "cora\xE7\xC3\xA3o")}),
     1,
     {{2, K::kUtf8, "o --fix a copia como está"}}},
    {"undefined_byte",
     Lines({"1", Verse("Ref 1:1", "a\x81 b\x9D")}),
     1,
     {{2, K::kUndefinedByte,
       "byte 0x81 na coluna 26 não existe no código 1252: o programa mostra «\uFFFD» (2 na "
       "linha)"}}},
    {"control_character",
     Lines({"1", Verse("Ref 1:1", "a\0b"s)}),
     1,
     {{2, K::kControlCharacter, "0x00 na coluna 26"}}},

    // Lengths and references.
    {"long_line",
     Lines({"2", k300, kJohn}),
     1,
     {{2, K::kLineTooLong, "300 caracteres: o programa lê só os 255 primeiros e pula os 45"}}},
    {"exactly_255", Lines({"1", Verse("Ref 1:1", std::string(231, 'x'))}), 0, {}},
    {"short_line",
     Lines({"2", "Jo\xE3o 3:16", kPsalm}),
     1,
     {{2, K::kShortLine, "só 9 caracteres"}}},
    {"only_blanks_behind_reference",
     Lines({"1", Verse("Ref 1:1", "   ")}),
     1,
     {{2, K::kShortLine, "só há espaços"}}},
    {"text_early_behind_chapter_and_verse",
     Lines({"1", "Jo\xE3o 3:16 Porque Deus amou o mundo de tal maneira."}),
     1,
     {{2, K::kReferenceMisaligned, "o texto parece começar na coluna 11, não na 25: faltam 14"}}},
    {"text_early_behind_a_gap",
     Lines({"1", "Salmo 23   O Senhor \xE9 o meu pastor, nada me faltar\xE1."}),
     1,
     {{2, K::kReferenceMisaligned, "coluna 12"}}},
    {"reference_too_long",
     Lines({"1", "1 Tessalonicenses 5:16-18 Orai sem cessar."}),
     1,
     {{2, K::kReferenceMisaligned, "tem 25 caracteres"}}},
    {"text_late",
     Lines({"1", Verse("Ref 1:1", "  Texto.")}),
     1,
     {{2, K::kReferenceMisaligned, "coluna 27, não na 25: há 2 espaços a mais"}}},
    // The program shows the text and the blanks as written: no warning.
    {"reference_blank", Lines({"1", Verse("", "Texto sem refer\xEAncia.")}), 0, {}},
    {"display_cuts_the_reference",
     Lines({"1", "C\xE2ntico dos C\xE2nticos 8:7" + std::string(231, 'x')}),
     1,
     {{2, K::kReferenceMisaligned, "o fim da referência, «7», não aparece"}}},
    {"padded_reference_with_verse_notes_is_fine",
     Lines({"1", Verse("Jo 3:16 (NVI)", "Porque Deus amou o mundo.")}),
     0,
     {}},

    // Ctrl+Z.
    {"ctrl_z_hides_a_verse",
     Lines({"3", kGenesis, kJohn}) + "\x1a" + Lines({kPsalm}),
     1,
     {{4, K::kCtrlZ, "coluna 1: o programa não lê nada depois dele"},
      {4, K::kCtrlZ, "1 linha de texto, a primeira «Salmos 23:1"},
      {1, K::kCountTooHigh, "em 1 de 3 sorteios"}}},
    {"ctrl_z_inside_a_line",
     Lines({"2", kGenesis}) + kJohn.substr(0, 30) + "\x1a" + kJohn.substr(30) + "\r\n",
     0 + 1,
     {{3, K::kCtrlZ, "coluna 31"}}},
    {"ctrl_z_in_the_count_line",
     "3\x1a\r\n" + Lines({kGenesis, kJohn, kPsalm}),
     1,
     {{1, K::kCtrlZ, "coluna 2"},
      {1, K::kCtrlZ, "3 linhas de texto"},
      {1, K::kCountTooHigh, "não há nenhum versículo"}}},
};

class CheckOfAFile : public testing::TestWithParam<CheckCase> {};

// Compares in both directions: each expected finding must be reported and, unless the row says
// otherwise, each reported finding must be expected. The second half catches false alarms, which
// the first would let through.
TEST_P(CheckOfAFile, GivesItsFindingsAndExitCode) {
  const CheckCase& c = GetParam();
  const CheckReport report = Check(c.bytes);
  SCOPED_TRACE(Describe(report));
  // A file with findings is still a readable one. Exit code 2 is kept for files that cannot be
  // read, so rows of this table expect 0 or 1.
  EXPECT_TRUE(report.readable);
  EXPECT_EQ(report.ExitCode(), c.exitCode);
  std::vector<bool> matched(report.findings.size());
  for (const Expected& e : c.findings) {
    bool found = false;
    for (std::size_t i = 0; i < report.findings.size() && !found; ++i) {
      const auto& f = report.findings[i];
      // All three must fit the same finding; a right message on the wrong line does not count.
      if (f.line == e.line && f.kind == e.kind && f.message.find(e.part) != std::string::npos) {
        found = matched[i] = true;
      }
    }
    EXPECT_TRUE(found) << "expected line " << e.line << " " << checker::KindName(e.kind) << ": "
                       << e.part;
  }
  if (c.onlyThese) {
    // Several parts may name the same finding; every finding is expected.
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
      bool expected = false;
      for (const Expected& e : c.findings) {
        expected |= e.line == report.findings[i].line && e.kind == report.findings[i].kind;
      }
      EXPECT_TRUE(expected) << "unexpected: " << report.findings[i].message;
    }
  }
}

// The last argument names each test after its row, so a single case can be picked with a filter
// instead of by its index.
INSTANTIATE_TEST_SUITE_P(Table, CheckOfAFile, testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Check, ReportsTheCountAndTheVerses) {
  // A leading blank and the hexadecimal form together: $10 is 16. The count is kept as the file
  // states it, apart from the 3 verses found, and the lines include the count line: 1 + 3 = 4.
  const CheckReport report = Check(Lines({" $10", kGenesis, kJohn, kPsalm}));
  EXPECT_EQ(report.countValue, 16);
  EXPECT_EQ(report.count, 16);
  EXPECT_EQ(report.verses, 3u);
  EXPECT_EQ(report.lines, 4u);
  EXPECT_EQ(report.countLine, " $10");
}

TEST(Check, TheSampleVerseFileIsGood) {
  services::PosixFileService files;
  // The path comes from the build as a macro. This ties the shipped sample to the check: an edit
  // to the sample that leaves a finding fails here.
  const CheckReport report = checker::CheckVerseFile(LUMEVAW_SAMPLE_VERSES, files);
  EXPECT_EQ(report.ExitCode(), 0) << Describe(report);
  // A lower bound, so that verses can be added to the sample without a change to the test.
  EXPECT_GE(report.verses, 60u);
}

TEST(Check, KeepsTenFindingsOfAKindAndCountsTheRest) {
  // The count agrees with the 50 verses, so the undefined bytes are the one kind of finding in
  // this file and the totals below belong to it alone.
  std::vector<std::string> lines = {"50"};
  for (int k = 1; k <= 50; ++k) lines.push_back(Verse("Ref 1:" + std::to_string(k), "a\x81"));
  const CheckReport report = Check(Lines(lines));
  ASSERT_EQ(report.findings.size(), 11u) << Describe(report);
  EXPECT_EQ(report.findings.back().line, 12u);
  EXPECT_EQ(report.warnings, 50u);
  EXPECT_EQ(report.findings.back().message.find('('), std::string::npos)
      << "no internal code: " << report.findings.back().message;
  EXPECT_NE(report.findings.back().message.find("e mais 40 linhas com o mesmo problema"),
            std::string::npos);
}

TEST(Check, ShowsFileBytesSafely) {
  // The bytes stand in the count line, which the message for an invalid count quotes. Printed raw,
  // the escape sequence would reach the terminal and change its colours.
  const CheckReport report = Check(Lines({"a\x1b[31m\x7f\x9d\xE9"}));
  ASSERT_FALSE(report.findings.empty());
  const std::string text = checker::FormatReport(report);
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\x7f'), std::string::npos);
  // 0x9D has no character in code page 1252 and is written as an escape like the control bytes,
  // while 0xE9 has one and appears as é in UTF-8.
  EXPECT_NE(text.find("«a\\x1B[31m\\x7F\\x9Dé»"), std::string::npos) << text;
}

// ---- Files that cannot be read ----

TEST(Check, SaysWhyAFileCannotBeRead) {
  fixtures::ScratchDir dir;
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait without end.
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.File("folder"));
  // Links whose file was deleted, as the package's link to /etc is once its
  // verse file is gone: the file to bring back is the one they lead to.
  std::filesystem::create_symlink(dir.File("deleted"), dir.File("link"));
  // A relative target counts from the folder of the link. "chain" leads to "relative", that to
  // "folder/../gone", and the message must name the end of it in its short form, "gone" in the
  // scratch folder.
  std::filesystem::create_symlink("folder/../gone", dir.File("relative"));
  std::filesystem::create_symlink("relative", dir.File("chain"));
  struct {
    std::string path, why;
  } cases[] = {{dir.File("missing"), "não existe"},
               {dir.File("folder"), "é uma pasta"},
               {fifo, "FIFO"},
               {"/dev/zero", "dispositivo"},
               {dir.File("missing/LUMEVAW.TXT"), "não existe"},
               {dir.Write("plain", "") + "/LUMEVAW.TXT", "caminho"},
               {dir.File("link"), "o link leva a " + dir.File("deleted") + ", que não existe"},
               {dir.File("chain"), "o link leva a " + dir.File("gone") + ", que não existe"}};
  // Each path must give exit code 2 and its own reason. The path below "plain" goes through a
  // regular file as if it were a folder, which the system reports as another error than a missing
  // file.
  for (auto& c : cases) {
    services::PosixFileService files;
    const auto start = std::chrono::steady_clock::now();
    const CheckReport report = checker::CheckVerseFile(c.path, files);
    // The FIFO could block and /dev/zero has no end, so the check has to recognise both by their
    // type before it reads them like a verse file.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(report.ExitCode(), 2) << c.path;
    SCOPED_TRACE(c.path);
    EXPECT_NE(report.error.find(c.why), std::string::npos) << report.error;
  }
}

TEST(Check, ReportsAReadFailure) {
  fixtures::ScratchDir dir;
  fixtures::FaultyFiles files;
  files.failReadNumber = 1;
  const CheckReport report = checker::CheckVerseFile(dir.Write("LUMEVAW.TXT", kGoodFile), files);
  EXPECT_EQ(report.ExitCode(), 2);
  EXPECT_NE(report.error.find("a leitura falhou"), std::string::npos) << report.error;
  // The handle must be closed on the failure path too, not just after a complete reading.
  EXPECT_EQ(files.openHandles, 0);
}

// The peak of resident memory, which Linux gives in KiB. A peak does not fall, so the difference
// between two calls tells how far it rose in between.
long MaxResidentKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(Check, ReadsAHugeFileInBoundedMemory) {
  fixtures::ScratchDir dir;
  const std::string path = dir.File("LUMEVAW.TXT");
  { std::ofstream(path, std::ios::binary) << "3\r\n" << kGenesis << "\r\n"; }
  // The added part reads as zeros but takes up no disk space. As zeros hold neither a line end nor
  // a Ctrl+Z, they form one line of almost 300 MiB behind the first verse.
  std::filesystem::resize_file(path, 300u << 20);  // sparse: 300 MiB of zeros
  const long before = MaxResidentKilobytes();
  services::PosixFileService files;
  const CheckReport report = checker::CheckVerseFile(path, files);
  // 32 MiB is about a tenth of the file, so a check that held the whole file or the whole long
  // line in memory would fail here.
  EXPECT_LT(MaxResidentKilobytes() - before, 32 * 1024);
  EXPECT_EQ(report.ExitCode(), 1);
  // The count line, the verse and the one line of zeros, which is counted although no line end
  // follows it.
  EXPECT_EQ(report.lines, 3u);
  bool long_line = false;
  for (const auto& f : report.findings) long_line |= f.kind == K::kLineTooLong && f.line == 3;
  EXPECT_TRUE(long_line) << Describe(report);
}

// Random files: the check and the fix give an answer, never a crash.
TEST(Check, AnswersOnAnyInput) {
  // Mostly bytes with a meaning to the parser: line ends, Ctrl+Z, signs, digits and pieces of
  // UTF-8 and of the byte-order mark, since evenly random bytes would seldom form them. The s
  // suffix keeps the NUL at the end, which a plain literal would lose.
  const std::string alphabet =
      "\r\n\x1a \t0123456789$-+abc:\xC3\xA9\x81\x9D\xEF\xBB\xBF\xE2\x86\x92\0"s;
  // A fixed seed gives the same 300 files on every run, so the round number printed with a failure
  // is enough to find its input again.
  std::mt19937 random(1252);
  fixtures::ScratchDir dir;
  for (int round = 0; round < 300; ++round) {
    std::string bytes(random() % 1200, '\0');
    for (char& c : bytes) {
      // One byte in four, on average, is drawn from the full range of values, the others from the
      // alphabet.
      c = random() % 4 == 0 ? static_cast<char>(random()) : alphabet[random() % alphabet.size()];
    }
    services::PosixFileService files;
    const std::string path = dir.Write("LUMEVAW.TXT", bytes);
    const CheckReport report = checker::CheckVerseFile(path, files);
    // The file exists and can be read, so exit code 2 would be wrong however broken its bytes are.
    ASSERT_TRUE(report.ExitCode() == 0 || report.ExitCode() == 1) << round;
    const auto fixed = checker::FixVerseBytes(bytes);
    // The fix may also refuse, which is a valid answer to random bytes. When it does give a copy,
    // the copy goes through the check again.
    if (auto* copy = std::get_if<checker::FixedFile>(&fixed)) {
      const CheckReport after = Check(copy->bytes);
      // The new count must be the number of verses in the copy, so it can be neither too low nor
      // too high. Other findings may remain, such as a long or a short line, because the fix
      // leaves those as they are.
      EXPECT_EQ(after.countValue, static_cast<int>(copy->verses)) << round;
      for (const auto& f : after.findings) {
        EXPECT_NE(f.kind, K::kCountTooLow) << round;
        EXPECT_NE(f.kind, K::kLineFeedAlone) << round << f.message;
        EXPECT_NE(f.kind, K::kCountInvalid) << round;
      }
    }
  }
}

// ---- The reader's additions that the check relies on ----

TEST(Reader, TellsHowEachLineEndedAndHowLongItWas) {
  fixtures::ScratchDir dir;
  services::PosixFileService files;
  // TextFile is handed no file service itself; it works with the one installed here, so this
  // object must outlive the file below.
  const ScopedVerseServices reading({&files});
  TextFile file(7);  // lines across buffer boundaries
  // One line for each way to end: "ab" by CR LF, 300 characters by CR alone, "c\nd" by CR LF with
  // a line feed that stays inside the line, and "e" by Ctrl+Z. The Z behind the mark must not come
  // back from any read.
  file.Assign(dir.Write("LUMEVAW.TXT", "ab\r\n" + std::string(300, 'x') + "\rc\nd\r\ne\x1aZ"));
  ASSERT_EQ(file.Reset(), 0);
  using End = TextFile::LineEnd;
  TextFile::LineFacts facts;
  EXPECT_EQ(file.ReadLine(&facts), "ab");
  EXPECT_EQ(facts.end, End::kCarriageReturnLineFeed);
  EXPECT_EQ(facts.length, 2u);
  EXPECT_FALSE(facts.lastOfContent);
  // The text is cut at 255 characters, but the length still tells all 300, from which the check
  // can say how many were left out. The next read starts behind the line end, not at character
  // 256.
  EXPECT_EQ(file.ReadLine(&facts), std::string(255, 'x'));
  EXPECT_EQ(facts.end, End::kCarriageReturn);
  EXPECT_EQ(facts.length, 300u);
  EXPECT_EQ(file.ReadLine(&facts), "c\nd");
  EXPECT_FALSE(facts.lastOfContent);
  EXPECT_EQ(file.ReadLine(&facts), "e");
  EXPECT_EQ(facts.end, End::kEndOfContent);
  EXPECT_EQ(facts.length, 1u);
  EXPECT_TRUE(facts.lastOfContent);
  EXPECT_TRUE(facts.metCtrlZ);
  // Reading on after the end gives an empty line of length 0 and leaves both end flags set, so a
  // caller may test them after a read too many.
  EXPECT_EQ(file.ReadLine(&facts), "");
  EXPECT_EQ(facts.length, 0u);
  EXPECT_TRUE(facts.lastOfContent && facts.metCtrlZ);
  file.Close();
  // A new reading starts with no Ctrl+Z met.
  ASSERT_EQ(file.Reset(), 0);
  // The same facts object is passed again with its flag still set from before, so this also shows
  // that ReadLine clears it.
  EXPECT_EQ(file.ReadLine(&facts), "ab");
  EXPECT_FALSE(facts.metCtrlZ);
}

// ---- The fix ----

class FixedCopy : public testing::Test {
 protected:
  // What the program shows for each pick of the file at path.
  std::vector<std::string> ShownVerses(const std::string& path) {
    // Uses the program's own functions, so a copy is judged by what a user would see and not by
    // the checker's view of it. The count is read here first, just to know how many picks to try.
    TextFile file;
    file.Assign(path);
    EXPECT_EQ(file.Reset(), 0);
    auto count = ParseCount(file.ReadLine());
    file.Close();
    if (!count) {
      ADD_FAILURE() << "no count";
      return {};
    }
    std::vector<std::string> shown;
    // The same 16-bit count that the program draws from, so the loop below goes through every draw
    // it could make.
    const std::uint16_t n = VerseCount(*count);
    VerseFileName = path;
    // The index has the same 16 bits as the count but stays below it, so the loop ends even for
    // 65535.
    for (std::uint16_t pick = 0; pick < n; ++pick) {
      // The state has to be set before each draw, so that the random choice lands on this pick.
      // The program's functions work on globals: the name set above, this state, and VerseLine,
      // which holds the chosen line afterwards.
      RandomState = StateThatPicks(n, pick);
      EXPECT_TRUE(OpenVerseFile());
      ReadRandomVerse();
      shown.push_back(DisplayText(VerseLine));
    }
    // A count or a verse that the program complains about would leave a warning here even if the
    // displayed text looked right.
    EXPECT_TRUE(warnings.shown.empty());
    return shown;
  }

  checker::FixOutcome Fix(const std::string& in, const std::string& out, bool force = false) {
    return checker::FixVerseFile(in, out, force);
  }

  fixtures::ScratchDir dir;
  services::PosixFileService files;
  fixtures::PinnedClock clock;
  fixtures::RecordingWarnings warnings;
  // Keeps the addresses of the three services above, so it must be declared after them: it is then
  // built last and destroyed first.
  ScopedVerseServices verseServices{{&files, &clock, &warnings}};
};

// Tests the helper itself against the program's generator. ShownVerses rests on it: a wrong state
// would show one verse twice and miss another.
TEST_F(FixedCopy, StateThatPicksPicks) {
  for (std::uint16_t n : {1, 3, 7, 100, 65535}) {
    for (std::uint16_t pick : {0, 1, 2, 6, 99, 65534}) {
      // A draw below n cannot give such a pick. For n = 3, just 0, 1 and 2 are tried; for 65535,
      // the largest count, the highest pick 65534 is tried too.
      if (pick >= n) continue;
      RandomState = StateThatPicks(n, pick);
      EXPECT_EQ(RandomBelow(n), pick) << n << " " << pick;
    }
  }
}

TEST_F(FixedCopy, ShowsEveryVerseThatABrokenFileMeant) {
  // UTF-8 with a byte-order mark, line feeds alone, a count too low, a blank
  // line at the end; the display texts the author meant, in code page 1252.
  const std::string broken =
      "\xEF\xBB\xBF"
      "2\n" +
      Utf8Verse("Jo\xC3\xA3o 3:16", "Porque Deus amou o mundo \xE2\x80\x94 tanto!") + "\n" +
      Utf8Verse("G\xC3\xAAnesis 1:1", "No princ\xC3\xADpio") + "\n" +
      Verse("Salmos 23:1", "\xE2\x80\x9CO Senhor \xC3\xA9 o meu pastor\xE2\x80\x9D") + "\n" +
      Utf8Verse("\xC3\x81gua 1:1", "\xE2\x82\xAC 5, \xC3\xA7\xC3\xA3o") + "\n\n";
  const std::string path = dir.Write("LUMEVAW.TXT", broken);
  // Makes sure that the input really counts as broken, so that a clean result further down is owed
  // to the fix.
  ASSERT_EQ(Check(broken).ExitCode(), 1);

  const auto outcome = Fix(path, dir.File("FIXED.TXT"));
  ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
  EXPECT_EQ(outcome.fixed.verses, 4u);
  EXPECT_EQ(ReadBytes(path), broken) << "the file itself is never touched";

  const std::string fixed = ReadBytes(dir.File("FIXED.TXT"));
  // Each UTF-8 sequence becomes one byte of code page 1252: the dash E2 80 94 becomes 97, the
  // quotes become 93 and 94, the euro sign E2 82 AC becomes 80. References are padded again by
  // characters, so the text starts in column 25 as before.
  EXPECT_EQ(fixed, Lines({"4", Verse("Jo\xE3o 3:16", "Porque Deus amou o mundo \x97 tanto!"),
                          Verse("G\xEAnesis 1:1", "No princ\xEDpio"),
                          Verse("Salmos 23:1", "\x93O Senhor \xE9 o meu pastor\x94"),
                          Verse("\xC1gua 1:1", "\x80 5, \xE7\xE3o")}));
  // The display puts the text first, then one blank, then the reference with its padding. All
  // references fill 24 places: 9 characters and 15 blanks, 11 and 13, 11 and 13, 8 and 16.
  EXPECT_EQ(ShownVerses(dir.File("FIXED.TXT")),
            (std::vector<std::string>{
                "Porque Deus amou o mundo \x97 tanto! Jo\xE3o 3:16" + std::string(15, ' '),
                "No princ\xEDpio G\xEAnesis 1:1" + std::string(13, ' '),
                "\x93O Senhor \xE9 o meu pastor\x94 Salmos 23:1" + std::string(13, ' '),
                "\x80 5, \xE7\xE3o \xC1gua 1:1" + std::string(16, ' ')}));
  EXPECT_EQ(checker::CheckVerseFile(dir.File("FIXED.TXT"), files).findings.size(), 0u);

  // The list must name each kind of change. The six line feeds are those of the count line, the
  // four verses and the blank line at the end; the count goes from 2 to the 4 verses found.
  std::string changes;
  for (const auto& c : outcome.fixed.changes) changes += c + "\n";
  for (const char* part :
       {"BOM", "6 fins de linha só com LF trocados por CR LF", "4 linhas convertidas de UTF-8",
        "contagem «2» trocada por 4", "1 linha em branco do fim removida"}) {
    EXPECT_NE(changes.find(part), std::string::npos) << part << "\n" << changes;
  }
}

// A fix of a good file must change nothing and say so: the list of changes is empty and the copy
// is the same byte for byte.
TEST_F(FixedCopy, OfAGoodFileIsTheSameFile) {
  const auto outcome = Fix(dir.Write("LUMEVAW.TXT", kGoodFile), dir.File("OUT.TXT"));
  ASSERT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.fixed.changes.empty());
  EXPECT_EQ(ReadBytes(dir.File("OUT.TXT")), kGoodFile);
}

TEST_F(FixedCopy, MendsWhatTheCheckFinds) {
  // Besides repairs, these cases fix what the copy leaves alone or drops. Text behind a Ctrl+Z is
  // left out and the count follows, from 3 to 2. A line that mixes UTF-8 with single bytes stays
  // as it is, because it cannot be converted as a whole. C2 93 stands for U+0093 and becomes the
  // byte 93. The 300-character line is not cut.
  struct {
    const char* name;
    std::string broken, fixed;
  } cases[] = {
      {"cr alone", Lines({"3", kGenesis, kJohn, kPsalm}, "\r"), kGoodFile},
      {"wrong count", Lines({"$FF", kGenesis, kJohn, kPsalm}), kGoodFile},
      {"blank count", Lines({"  ", kGenesis, kJohn, kPsalm}), kGoodFile},
      {"ctrl+z at the end", kGoodFile + "\x1a", kGoodFile},
      {"ctrl+z hides a verse", Lines({"3", kGenesis, kJohn}) + "\x1a" + kPsalm,
       Lines({"2", kGenesis, kJohn})},
      {"latin-1 read as utf-8", Lines({"1", Verse("Ref 1:1", "\xC2\x93sim\xC2\x94")}),
       Lines({"1", Verse("Ref 1:1", "\x93sim\x94")})},
      {"mixed line kept", Lines({"1", Verse("Ref 1:1", "cora\xE7\xC3\xA3o")}),
       Lines({"1", Verse("Ref 1:1", "cora\xE7\xC3\xA3o")})},
      {"long line kept whole", Lines({"1", k300}), Lines({"1", k300})},
      {"utf-8 long line fits once converted",
       Lines({"1", Verse(
                       "Ref 1:1", std::string(100, 'a') +
                                      [] {
                                        // A hundred times é in two bytes each: the line has 24 +
                                        // 100 + 200 = 324 bytes, over the limit of 255, but 224
                                        // once converted, so its length must not be judged before
                                        // the conversion.
                                        std::string s;
                                        for (int i = 0; i < 100; ++i) s += "\xC3\xA9";
                                        return s;
                                      }())}),
       Lines({"1", Verse("Ref 1:1", std::string(100, 'a') + std::string(100, '\xE9'))})},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fixed = checker::FixVerseBytes(c.broken);
    // The text behind << is evaluated on failure alone. That is needed, as std::get for the
    // refusal would throw while the variant holds a fixed file.
    ASSERT_TRUE(std::holds_alternative<checker::FixedFile>(fixed))
        << std::get<checker::FixRefusal>(fixed).reason;
    EXPECT_EQ(std::get<checker::FixedFile>(fixed).bytes, c.fixed);
  }
}

TEST_F(FixedCopy, IsNotWrittenWhenACharacterHasNoPlaceInCp1252) {
  const std::string path = dir.Write("LUMEVAW.TXT", "2\n" + kGenesis + "\nRef \xE2\x86\x92 1:1\n");
  const auto outcome = Fix(path, dir.File("OUT.TXT"));
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.error.find("linha 3, coluna 5: «→» (U+2192) não tem lugar no código 1252"),
            std::string::npos)
      << outcome.error;
  // The refusal comes before any writing: neither the copy nor a temporary file may appear in the
  // folder.
  EXPECT_EQ(EntriesOf(dir.File("")), std::vector<std::string>{"LUMEVAW.TXT"});
}

TEST_F(FixedCopy, RefusesWhatItCannotMend) {
  // Cases where a copy would be a guess. A first line that holds a verse is not overwritten by a
  // count, unlike a blank or a wrong count, which the fix does replace.
  struct {
    const char* name;
    std::string bytes, reason;
  } cases[] = {
      {"no count line", Lines({kGenesis, kJohn}), "a linha 1, «Gênesis 1:1"},
      {"empty", "", "não tem nenhuma linha"},
      {"utf-16", "\xFF\xFE"s + "1\0"s, "UTF-16"},
      {"too many verses",
       "1\n" +
           [] {
             std::string s;
             // 65536 verses are one more than the largest count of 16 bits, 65535, so no count
             // line could describe the file.
             for (int i = 0; i < 65536; ++i) s += "a\n";
             return s;
           }(),
       "65536 versículos"},
  };
  for (auto& c : cases) {
    auto fixed = checker::FixVerseBytes(c.bytes);
    ASSERT_TRUE(std::holds_alternative<checker::FixRefusal>(fixed)) << c.name;
    EXPECT_NE(std::get<checker::FixRefusal>(fixed).reason.find(c.reason), std::string::npos)
        << std::get<checker::FixRefusal>(fixed).reason;
  }
}

TEST_F(FixedCopy, ReplacesAnExistingCopyOnlyWhenAsked) {
  const std::string path = dir.Write("LUMEVAW.TXT", Lines({"9", kGenesis}));
  const std::string out = dir.Write("OUT.TXT", "old");
  // Without force, an existing copy is a refusal with exit code 1 and a hint at the option, and
  // its old bytes stay.
  auto outcome = Fix(path, out);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.error.find("--force"), std::string::npos);
  EXPECT_EQ(ReadBytes(out), "old");

  outcome = Fix(path, out, true);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.error;
  EXPECT_EQ(ReadBytes(out), Lines({"1", kGenesis}));
  // Just the two names may be left, so a temporary file used on the way must be gone after the
  // refusal and after the success.
  EXPECT_EQ(EntriesOf(dir.File("")), (std::vector<std::string>{"LUMEVAW.TXT", "OUT.TXT"}));
}

// The copy written over an old one keeps the old one's permissions and (the
// tests run as root) its owner and group: a private file stays private. A
// set-id bit is not carried over.
TEST_F(FixedCopy, KeepsTheModeAndOwnerOfTheCopyItReplaces) {
  const std::string path = dir.Write("LUMEVAW.TXT", Lines({"9", kGenesis}));
  const std::string out = dir.File("OUT.TXT");
  // Octal modes. 0444 shows that a read-only copy is replaced and stays read-only; 04755 must come
  // back as 0755.
  struct {
    mode_t before, after;
  } cases[] = {{0600, 0600}, {0640, 0640}, {0604, 0604}, {0444, 0444}, {04755, 0755}};
  for (const auto& c : cases) {
    // Printed in decimal, so 0600 shows up as 384 in a failure and 04755 as 2541.
    SCOPED_TRACE(std::to_string(c.before));
    dir.Write("OUT.TXT", "old");
    // Owner and group are numbers that the test process does not have itself, so a copy that
    // simply got the ids of the process would fail. This comes before chmod, because a change of
    // owner can clear the set-id bit.
    ASSERT_EQ(::chown(out.c_str(), 4242, 4343), 0) << "the tests run as root";
    ASSERT_EQ(::chmod(out.c_str(), c.before), 0);
    const auto outcome = Fix(path, out, true);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.error;
    EXPECT_EQ(ReadBytes(out), Lines({"1", kGenesis}));
    struct stat info {};
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    // The mask takes in the set-id and sticky bits; with 0777 the lost set-id bit of the last case
    // would go unseen.
    EXPECT_EQ(info.st_mode & 07777, c.after);
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_gid, 4343u);
  }
  EXPECT_EQ(EntriesOf(dir.File("")), (std::vector<std::string>{"LUMEVAW.TXT", "OUT.TXT"}));
}

TEST_F(FixedCopy, NeverWritesOverTheFileItself) {
  const std::string path = dir.Write("LUMEVAW.TXT", Lines({"9", kGenesis}));
  // A second name for the same file, which no comparison of paths could reveal. The third name in
  // the list reaches it through a "." in the path. All three are tried with force, which must not
  // help.
  ASSERT_EQ(::link(path.c_str(), dir.File("LINK.TXT").c_str()), 0);
  for (const std::string& out : {path, dir.File("LINK.TXT"), dir.File("") + "./LUMEVAW.TXT"}) {
    const auto outcome = Fix(path, out, true);
    EXPECT_EQ(outcome.exitCode, 1) << out;
    EXPECT_NE(outcome.error.find("próprio arquivo"), std::string::npos);
  }
  // Exit code and message are not enough: the original must still hold its wrong count of 9.
  EXPECT_EQ(ReadBytes(path), Lines({"9", kGenesis}));
}

TEST_F(FixedCopy, LeavesNothingBehindWhenItCannotWrite) {
  const std::string path = dir.Write("LUMEVAW.TXT", Lines({"9", kGenesis}));
  // The inner folder makes "folder" non-empty, so the check at the end can tell whether anything
  // in it was removed.
  std::filesystem::create_directories(dir.File("folder/inside"));
  // Writing fails in different places: the parent folder is missing, /proc accepts no new file, or
  // a folder has the name of the copy. Each is a failure with exit code 2, not a refusal with 1.
  struct {
    std::string out;
    bool force;
  } cases[] = {{dir.File("no-such-folder/OUT.TXT"), false},
               {"/proc/lumevaw-check-out.txt", false},
               {"/proc/self/no-such-folder/OUT.TXT", true},
               {dir.File("folder"), true}};  // a folder is in the way
  for (auto& c : cases) {
    const auto outcome = Fix(path, c.out, c.force);
    EXPECT_EQ(outcome.exitCode, 2) << c.out;
    EXPECT_NE(outcome.error.find("não foi possível"), std::string::npos) << outcome.error;
  }
  EXPECT_EQ(EntriesOf(dir.File("")), (std::vector<std::string>{"LUMEVAW.TXT", "folder"}));
  EXPECT_EQ(EntriesOf(dir.File("folder")), std::vector<std::string>{"inside"});
  EXPECT_FALSE(std::filesystem::exists("/proc/lumevaw-check-out.txt"));
}

// What stands in COPY's place and is no regular file is never replaced, not
// even with --force: a FIFO, a socket, a device, a folder, a link (the fix
// writes no file through a link: /dev/stdout is one). Each stays as it was,
// and no temporary file is left. /dev/null and /dev/stdout themselves are
// tried only once the same kinds in the scratch folder have been refused.
TEST_F(FixedCopy, NeverReplacesWhatIsNoRegularFile) {
  const std::string path = dir.Write("LUMEVAW.TXT", Lines({"9", kGenesis}));
  // Tries one target without and with force and compares it before and after. lstat looks at a
  // link itself; stat would follow it and miss that the link had been replaced.
  const auto refused = [&](const std::string& out, const std::string& kind) {
    struct stat before {};
    ASSERT_EQ(::lstat(out.c_str(), &before), 0) << out;
    for (bool force : {false, true}) {
      SCOPED_TRACE(out + (force ? " --force" : ""));
      const auto outcome = Fix(path, out, force);
      EXPECT_EQ(outcome.exitCode, 2);
      EXPECT_NE(outcome.error.find("não foi possível escrever a cópia: " + kind), std::string::npos)
          << outcome.error;
      EXPECT_NE(outcome.error.find("não um arquivo comum"), std::string::npos) << outcome.error;
      struct stat after {};
      ASSERT_EQ(::lstat(out.c_str(), &after), 0);
      EXPECT_EQ(after.st_mode, before.st_mode);
      // Writing a new file and renaming it over the old one would leave the name but change the
      // inode number, so this is what proves that the entry was not replaced.
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
  };

  const std::string target = dir.Write("target.txt", "old");
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // The bind below creates the socket's entry in the folder, and closing the socket later does not
  // remove it, so the listing at the end still has to contain it.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was filled with zeros and one byte is kept free, so the copied path ends in a NUL.
  std::strncpy(address.sun_path, dir.File("socket").c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::mknod(dir.File("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0)
      << "the tests run as root";
  std::filesystem::create_directory(dir.File("folder"));
  std::filesystem::create_symlink(target, dir.File("link"));
  std::filesystem::create_symlink(dir.File("fifo"), dir.File("link-to-fifo"));
  std::filesystem::create_symlink(dir.File("nothing"), dir.File("dangling"));
  // Taken once everything is set up and before the first attempt, to show afterwards that no entry
  // vanished and no temporary file came in.
  const std::vector<std::string> entries = EntriesOf(dir.File(""));
  refused(dir.File("fifo"), "é um FIFO");
  refused(dir.File("socket"), "é um socket");
  refused(dir.File("null"), "é um dispositivo");
  refused(dir.File("folder"), "é uma pasta");
  // The target is a regular file, and still the link is refused. Likewise, the link to the FIFO is
  // reported as a link and not as a FIFO, and the dangling one must be noticed although its target
  // does not exist.
  refused(dir.File("link"), "é um link para " + target);
  refused(dir.File("link-to-fifo"), "é um link para " + dir.File("fifo"));
  refused(dir.File("dangling"), "é um link para " + dir.File("nothing"));
  ::close(listener);
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(EntriesOf(dir.File("")), entries);
  EXPECT_TRUE(EntriesOf(dir.File("folder")).empty());

  // An ASSERT inside the lambda leaves just the lambda, so the test would go on after a failure.
  // It has to stop here: the tests run as root, and a replaced /dev/null would harm the whole
  // machine.
  ASSERT_FALSE(HasFailure()) << "/dev/null and /dev/stdout are not tried";
  refused("/dev/null", "é um dispositivo");
  // Where this link leads depends on how the tests are started, so the expected text stops before
  // the target.
  refused("/dev/stdout", "é um link para");
  struct stat null {};
  ASSERT_EQ(::stat("/dev/null", &null), 0);
  EXPECT_TRUE(S_ISCHR(null.st_mode));
  // The real device must still be the null device and not a regular file under its name.
  EXPECT_EQ(null.st_rdev, ::makedev(1, 3));
}

TEST_F(FixedCopy, SaysWhenTheFileCannotBeRead) {
  std::filesystem::create_directory(dir.File("folder"));
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // With the FIFO among them, this also shows that the fix, which reads by another path than the
  // check, does not wait for a writer. No copy may appear for any of them.
  for (const std::string& in : {dir.File("missing"), dir.File("folder"), dir.File("fifo")}) {
    const auto outcome = Fix(in, dir.File("OUT.TXT"));
    EXPECT_EQ(outcome.exitCode, 2) << in;
    EXPECT_NE(outcome.error.find("não foi possível ler"), std::string::npos) << outcome.error;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("OUT.TXT")));
}

TEST_F(FixedCopy, RefusesAHugeFile) {
  const std::string path = dir.File("LUMEVAW.TXT");
  { std::ofstream(path, std::ios::binary) << "1\r\n"; }
  // One byte over the limit, added as a hole without disk space. The fix holds the whole file in
  // memory and therefore has a limit, whereas the check reads piece by piece and accepts 300 MiB
  // above.
  std::filesystem::resize_file(path, checker::kWholeFileLimit + 1);
  const auto outcome = Fix(path, dir.File("OUT.TXT"));
  // The file could be read but is refused, hence 1 and not 2.
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.error.find("64 MiB"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.File("OUT.TXT")));
}

TEST(NewFile, WritesWholeAndKeepsAnExistingFile) {
  fixtures::ScratchDir dir;
  const std::string path = dir.File("NEW.TXT");
  EXPECT_EQ(checker::WriteNewFile(path, "abc", false).outcome,
            checker::WriteResult::Outcome::kWritten);
  // Without force, the second call must not touch the first content, and it reports this as a
  // result of its own rather than as an error.
  EXPECT_EQ(checker::WriteNewFile(path, "def", false).outcome,
            checker::WriteResult::Outcome::kExists);
  EXPECT_EQ(ReadBytes(path), "abc");
  EXPECT_EQ(EntriesOf(dir.File("")), std::vector<std::string>{"NEW.TXT"});
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask can be read just by setting it, so it is set to 0 and put back at once, before any
  // other file is made.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // A new file gets the mode that any ordinary program would give it: with the common mask 022,
  // 0666 becomes 0644.
  EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

// ---- The command line ----

struct Ran {
  // For the real binary, -1 means that it did not exit by itself, for example because a signal
  // ended it.
  int exitCode;
  std::string out, err;
};

// The checker run as if its own file were `checkerFile`.
Ran RunCommand(const std::vector<std::string>& args,
               const std::string& checkerFile = "/usr/lib/lumevaw/lumevaw-check") {
  // Stands in for the running program, so that a test can choose the folder in which the command
  // looks for the verse file when no argument names one.
  fixtures::PretendProgram program;
  program.path = checkerFile;
  std::ostringstream out, err;
  const int code = checker::RunCommand(args, program, out, err);
  return {code, out.str(), err.str()};
}

TEST(Command, ChecksTheVerseFileBesideTheCheckerByDefault) {
  fixtures::ScratchDir dir;
  dir.Write("LUMEVAW.TXT", kGoodFile);
  const Ran run = RunCommand({}, dir.File("lumevaw-check"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Arquivo: " + dir.File("LUMEVAW.TXT") + "\n"), std::string::npos)
      << run.out;
}

TEST(Command, ChecksAndPrintsOneFindingALine) {
  fixtures::ScratchDir dir;
  Ran run = RunCommand({dir.Write("LUMEVAW.TXT", kGoodFile)});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("linha 1: contagem válida «3»: N = 3; o arquivo tem 3 versículos"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Tudo certo: o programa mostra os 3 versículos como foram escritos."),
            std::string::npos);

  run = RunCommand({dir.Write("LUMEVAW.TXT", Lines({"2", kGenesis, kJohn, kPsalm}))});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("\nlinha 1: a contagem é 2, mas há 3 versículos"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\nlinha 4: o versículo 3 nunca é sorteado"), std::string::npos);
  EXPECT_NE(run.out.find("Há 2 avisos"), std::string::npos);

  run = RunCommand({dir.File("missing")});
  EXPECT_EQ(run.exitCode, 2);
  // When the file cannot be read, the output stays empty and the reason goes to the error stream
  // alone, so no half report is printed.
  EXPECT_TRUE(run.out.empty());
  EXPECT_NE(run.err.find("missing: o arquivo não existe"), std::string::npos) << run.err;
}

// A link to the verse file, as the installed program folder holds one: the
// report names the file the link leads to, which is the one to edit; a file
// named by its own path gets no such line.
TEST(Command, NamesTheFileALinkLeadsTo) {
  fixtures::ScratchDir dir;
  const std::string real = dir.Write("real.txt", kGoodFile);
  std::filesystem::create_directory(dir.File("folder"));
  std::filesystem::create_symlink(real, dir.File("folder/LUMEVAW.TXT"));
  Ran run = RunCommand({dir.File("folder/LUMEVAW.TXT")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The scratch folder may itself lie behind a link, so the expected name is resolved in full
  // before it is compared.
  const std::string canonical = std::filesystem::canonical(real).string();
  EXPECT_NE(run.out.find("Arquivo: " + dir.File("folder/LUMEVAW.TXT") + "\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("O arquivo a editar é " + canonical + ", a que o link leva.\n"),
            std::string::npos)
      << run.out;

  // The resolved path has no link in it, so the line about the file to edit must be missing.
  run = RunCommand({canonical});
  EXPECT_EQ(run.out.find("O arquivo a editar"), std::string::npos) << run.out;
}

// The package's verse file deleted by hand (a scratch file stands for
// /etc/lumevaw/LUMEVAW.TXT): the check names the file the link leads to,
// and, for the package's own file alone, how dpkg brings the sample back.
TEST(Command, TellsHowToBringThePackagesVerseFileBack) {
  fixtures::ScratchDir dir;
  const std::string etc = dir.File("LUMEVAW.TXT");
  const std::string link = dir.File("link");
  std::filesystem::create_symlink(etc, link);
  // Advice is given when the end of the link is the package's file and that file is missing. The
  // calls below change one of these at a time: the same path given directly keeps the advice,
  // while another path or a file that exists gives none.
  const std::string advice = checker::RestoreAdvice(checker::LinkEnd(link), etc);
  EXPECT_NE(
      advice.find(" com, como root:\n"
                  "  apt-get install --reinstall -o Dpkg::Options::=--force-confmiss lumevaw\n"),
      std::string::npos)
      << advice;
  EXPECT_NE(advice.find("Só reinstalar não basta"), std::string::npos) << advice;
  EXPECT_EQ(checker::RestoreAdvice(etc, etc), advice);
  EXPECT_EQ(checker::RestoreAdvice(dir.File("other"), etc), "");
  EXPECT_EQ(checker::RestoreAdvice(etc, ""), "") << "a checker not built for the package";
  dir.Write("LUMEVAW.TXT", kGoodFile);
  EXPECT_EQ(checker::RestoreAdvice(etc, etc), "") << "the file is there";
  // The file must be gone again, because the run below expects a link that leads nowhere.
  std::filesystem::remove(etc);

  const Ran run = RunCommand({link});
  EXPECT_EQ(run.exitCode, 2);
  // Compared as a whole, so no advice may follow: the scratch file is not the package's own.
  EXPECT_EQ(run.err, "lumevaw-check: " + link + ": o link leva a " + etc + ", que não existe\n");
}

TEST(Command, FixesIntoACopy) {
  fixtures::ScratchDir dir;
  // Two faults in one file: a count of 7 for two verses, and line feeds alone. The copy must have
  // both mended.
  const std::string in = dir.Write("IN.TXT", Lines({"7", kGenesis, kJohn}, "\n"));
  Ran run = RunCommand({"--fix", in, dir.File("OUT.TXT")});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Cópia corrigida escrita em"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  - contagem «7» trocada por 2"), std::string::npos) << run.out;
  EXPECT_EQ(ReadBytes(dir.File("OUT.TXT")), Lines({"2", kGenesis, kJohn}));

  // The copy from the first run is now in the way, so the same command fails until --force is
  // given.
  run = RunCommand({"--fix", in, dir.File("OUT.TXT")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("nada foi escrito"), std::string::npos) << run.err;
  // Options may stand before, between or behind the two files; the files alone keep their order.
  run = RunCommand({in, "--force", dir.File("OUT.TXT"), "--fix"});
  EXPECT_EQ(run.exitCode, 0) << run.err;

  run = RunCommand({"--fix", dir.File("missing"), dir.File("OUT2.TXT")});
  EXPECT_EQ(run.exitCode, 2);

  // What the fix leaves, it names.
  run = RunCommand({"--fix", dir.Write("SHORT.TXT", Lines({"1", "Jo 3:16"})), dir.File("S.TXT")});
  // Exit code 0 says that the copy was written, not that it has no findings. The text missing
  // behind "Jo 3:16" cannot be made up, so the line with its 7 characters is named in the output
  // instead.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("O que o --fix não corrige, na cópia:\nlinha 2: só 7 caracteres"),
            std::string::npos)
      << run.out;
}

TEST(Command, HelpsAndRefusesWrongArguments) {
  Ran run = RunCommand({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.starts_with("Uso: lumevaw-check [ARQUIVO]\n"));
  EXPECT_NE(run.out.find("Códigos de saída"), std::string::npos);
  run = RunCommand({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "lumevaw-check (Lumeva For Windows) " LUMEVAW_PROJECT_VERSION "\n");

  // An unknown option, two files without --fix, --force without --fix, and --fix with one and with
  // three files. Each must end with 2 and point to --help.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--bogus"}, {"a", "b"}, {"--force", "a"}, {"--fix", "a"}, {"--fix", "a", "b", "c"}}) {
    run = RunCommand(args);
    EXPECT_EQ(run.exitCode, 2) << args.front();
    EXPECT_NE(run.err.find("--help"), std::string::npos);
  }
  fixtures::ScratchDir dir;
  const std::string dashed = dir.Write("-v.TXT", kGoodFile);
  EXPECT_EQ(RunCommand({"--", dashed}).exitCode, 0);
}

// ---- The real binary ----

Ran RunBinary(const std::string& binary, const std::string& args, const std::string& folder) {
  // The command goes through the shell without quotes, so binary, arguments and folder must be
  // free of blanks and of characters that the shell treats specially.
  const std::string out = folder + "/stdout", err = folder + "/stderr";
  const int status = std::system((binary + " " + args + " >" + out + " 2>" + err).c_str());
  // std::system returns a wait status and not the exit code itself, which has to be taken out of
  // it and is valid just for a normal exit.
  Ran run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
  // The output files lie in the tested folder itself and are removed once read, so they are not
  // left beside the verse file for a later run.
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

TEST(Binary, ChecksAFileAndExitsWithItsCode) {
  fixtures::ScratchDir dir;
  // The mark comes before the count, and the two line feeds are those behind the count and behind
  // the verse, which the message further down counts.
  const std::string path = dir.Write("LUMEVAW.TXT", "\xEF\xBB\xBF" + Lines({"3", kGenesis}, "\n"));
  const Ran run = RunBinary(LUMEVAW_CHECK_BINARY, path, dir.File(""));
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.out.find("Arquivo: " + path + "\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("linha 1: marca de ordem de bytes (BOM, EF BB BF) no começo do arquivo"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("linha 1: 2 fins de linha só com LF"), std::string::npos);
  // Findings are the normal output of the program even when it exits with 1; the error stream is
  // for files that it cannot read and for wrong use.
  EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(Binary, ChecksTheVerseFileBesideItselfByDefault) {
  fixtures::ScratchDir dir;
  const std::string binary = dir.File("lumevaw-check");
  // The binary is copied so that the folder beside it is the scratch folder. Run from where it was
  // built, it would look for a verse file there.
  std::filesystem::copy_file(LUMEVAW_CHECK_BINARY, binary);
  std::filesystem::permissions(binary, std::filesystem::perms::owner_all);
  dir.Write("LUMEVAW.TXT", kGoodFile);
  Ran run = RunBinary(binary, "", dir.File(""));
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Arquivo: " + dir.File("LUMEVAW.TXT")), std::string::npos) << run.out;

  // The same binary and folder without the verse file: the default path must then be reported as
  // missing with exit code 2, and not passed over in silence.
  std::filesystem::remove(dir.File("LUMEVAW.TXT"));
  run = RunBinary(binary, "", dir.File(""));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("LUMEVAW.TXT: o arquivo não existe"), std::string::npos) << run.err;
}

}  // namespace
