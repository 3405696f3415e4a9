// SPDX-License-Identifier: MIT
// lumevaw-check --import: collections in each format and encoding turned
// into verse lines that the program reads back as they were written, what
// is left out and why, and the verse file written over whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "T2_1_verse.h"
#include "checker/command.h"
#include "checker/fix.h"
#include "checker/reference.h"
#include "checker/sources/source_file.h"
#include "support/verse_fixtures.h"

namespace {

using namespace std::string_literals;
using checker::LeftOut;

using fixtures::ReadBytes;

// A verse line as the program's format has it (code page 1252).
std::string Line(const std::string& reference, const std::string& text) {
  // Pads the reference to 24 columns, so the text starts at the 25th: "Gn 1:1" gets 18 spaces, and
  // an empty reference gives 24. The reference may not be longer than 24 bytes, as the unsigned
  // subtraction would wrap to a huge count.
  return reference + std::string(24 - reference.size(), ' ') + text;
}

// An entry that must not be added, with the source line that its note has to name.
struct Left {
  std::uint64_t line;
  LeftOut reason;
};

struct SourceCase {
  const char* name;
  // In the rows below, names without an extension go with entries parted by % lines, .txt with one
  // entry a line, and .csv in either letter case with columns.
  const char* fileName;
  // In whatever encoding the row is about, while the expected lines are always in code page 1252.
  std::string bytes;
  bool transliterate;
  std::vector<std::string> lines;  // the verse lines added, in order
  std::vector<Left> leftOut;
  std::string note = {};  // a note that must be given, if any
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the raw
// struct.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

// One character too many: 24 columns of reference and 232 of text make 256, and a line holds 255.
// Without its first character it fits exactly. The table below uses this string while it is built,
// so it has to be defined first.
const std::string kLong(232, 'x');

const std::vector<SourceCase> kSources = {
    {"FortuneInUtf8WithLf",
     "brasil",
     "Primeira linha\n  continua\taqui.\n\t-- Jos\xC3\xA9 Autor\n%\nSegunda entrada\n%\n",
     false,
     {Line("Jos\xE9 Autor", "Primeira linha continua aqui."), Line("", "Segunda entrada")},
     {}},
    {"FortuneInCp1252WithCrLf",
     "frases",
     "Cora\xE7\xE3o\r\n\r\n-- Dito\r\n%\r\n%\r\nFim\r\n",
     false,
     {Line("Dito", "Cora\xE7\xE3o"), Line("", "Fim")},
     {{5, LeftOut::kEmpty}}},
    {"FortuneWithALongAttributionKeepsItInTheText",
     "f",
     "Texto.\n-- Um autor de nome bem comprido demais\n%\n",
     false,
     {Line("", "Texto. -- Um autor de nome bem comprido demais")},
     {}},
    {"FortuneSavedWithAByteOrderMark",
     "frases",
     "\xEF\xBB\xBF%\nUm texto\n-- Fulano\n",
     false,
     {Line("Fulano", "Um texto")},
     {}},
    {"FortuneEntryIsNamedByItsFirstLineOfText",
     "frases",
     "Um\n%\n\nSeta \xE2\x86\x92 aqui\n%\n",
     false,
     {Line("", "Um")},
     {{4, LeftOut::kOutsideCp1252}},
     "linha 4: «→» (U+2192) não tem lugar no código 1252"},
    {"LinesInUtf8WithCrLf",
     "versos.txt",
     "Jo\xC3\xA3o 3:16 Porque Deus amou o mundo\r\n\r\n1 Co 13:4-7\tO amor \xC3\xA9 paciente\r\n"
     "Sem refer\xC3\xAAncia nenhuma\r\n",
     false,
     {Line("Jo\xE3o 3:16", "Porque Deus amou o mundo"), Line("1 Co 13:4-7", "O amor \xE9 paciente"),
      Line("", "Sem refer\xEAncia nenhuma")},
     {}},
    {"LinesInLatin1WithLfAndDecomposedAccents",
     "versos.txt",
     "Salmos 23:1 O Senhor \xE9 o meu pastor\nCora\xC3\xA7"
     "a\xCC\x83o\n",
     false,
     {Line("Salmos 23:1", "O Senhor \xE9 o meu pastor"), Line("", "Cora\xE7\xE3o")},
     {}},
    {"CsvWithHeaderQuotesAndALineBreakInAField",
     "lista.CSV",
     "refer\xC3\xAAncia,texto\n\"Jo 3,16\",\"Porque Deus\namou \"\"o\"\" mundo\"\nGn 1:1,No "
     "princ\xC3\xADpio,,\n",
     false,
     {Line("Jo 3,16", "Porque Deus amou \"o\" mundo"), Line("Gn 1:1", "No princ\xEDpio")},
     {}},
    {"CsvWithSemicolonsInCp1252WithCrLf",
     "planilha.csv",
     "Gn 1,1;No princ\xEDpio, criou Deus\r\nSl 1,1;\"Feliz; o homem\"\r\n",
     false,
     {Line("Gn 1,1", "No princ\xEDpio, criou Deus"), Line("Sl 1,1", "Feliz; o homem")},
     {}},
    {"BibleCsvWithAPortugueseHeader",
     "biblia.csv",
     "Livro;Cap\xC3\xADtulo;Vers\xC3\xAD"
     "culo;Texto\nJo\xC3\xA3o;11;35;Jesus chorou.\n"
     "1 Jo\xC3\xA3o;4;8;Deus \xC3\xA9 amor.\n",
     false,
     {Line("Jo\xE3o 11:35", "Jesus chorou."), Line("1 Jo\xE3o 4:8", "Deus \xE9 amor.")},
     {}},
    {"BibleCsvWithAnEnglishHeaderInAnyOrder",
     "bible.csv",
     "text,book,verse,chapter,notes\n\"In the beginning, God\",Genesis,1,1,x\n",
     false,
     {Line("Genesis 1:1", "In the beginning, God")},
     {}},
    {"CsvQuoteLeftOpenLeavesOutItsRowOnly",
     "lista.csv",
     "Gn 1:1,\"No princ\xC3\xADpio\nGn 1:2,A terra\nGn 1:3,\"Haja luz\",\n",
     false,
     {Line("Gn 1:2", "A terra"), Line("Gn 1:3", "Haja luz")},
     {{1, LeftOut::kUnreadable}},
     "linha 1: a aspa aberta na linha 1 não se fecha"},
    {"CsvQuoteClosedWhereNoFieldEndsLeavesOutItsRow",
     "lista.csv",
     "Gn 1:1,\"Sem fim\nGn 1:2,\"A terra\"\n",
     false,
     {Line("Gn 1:2", "A terra")},
     {{1, LeftOut::kUnreadable}}},
    {"CharacterOutsideCp1252IsLeftOut",
     "f.txt",
     "Ida\nSeta \xE2\x86\x92 aqui\nVolta\n",
     false,
     {Line("", "Ida"), Line("", "Volta")},
     {{2, LeftOut::kOutsideCp1252}},
     "linha 2: «→» (U+2192) não tem lugar no código 1252"},
    {"CharacterOutsideCp1252IsTransliterated",
     "f.txt",
     "Seta \xE2\x86\x92 aqui, ma\xC4\x8D"
     "ka\xE2\x80\x8B.\n",
     true,
     {Line("", "Seta -> aqui, macka.")},
     {},
     "linha 1: «→» (U+2192) trocado por «->»"},
    {"OverLongEntryIsLeftOutAndTheLongestFits",
     "f.txt",
     kLong + "\n" + kLong.substr(1) + "\n",
     false,
     {Line("", kLong.substr(1))},
     {{1, LeftOut::kTooLong}},
     "linha 1: a entrada tem 232 caracteres"},
    {"RepeatedEntryIsLeftOut",
     "f",
     "Um\n%\nDois\n%\nUm\n",
     false,
     {Line("", "Um"), Line("", "Dois")},
     {{5, LeftOut::kDuplicate}},
     "linha 5: repete a entrada da linha 1"},
};

class ImportOfASource : public testing::TestWithParam<SourceCase> {};

// The verse file does not exist beforehand, so its whole content comes from the import: a count
// line, then the expected lines, each ended by CR LF.
TEST_P(ImportOfASource, AddsItsEntriesAndSaysWhatItLeavesOut) {
  const SourceCase& c = GetParam();
  fixtures::ScratchDir dir;
  const std::string source = dir.Write(c.fileName, c.bytes);
  const std::string file = dir.File("LUMEVAW.TXT");
  const checker::ImportOutcome outcome = checker::ImportVerses(source, file, c.transliterate);

  std::string expected = std::to_string(c.lines.size()) + "\r\n";
  for (const std::string& line : c.lines) expected += line + "\r\n";
  // Comparing all the bytes checks the count, the order, the padding and the line ends at once.
  EXPECT_EQ(ReadBytes(file), expected) << outcome.error;
  EXPECT_EQ(outcome.added, c.lines.size());
  // Entries left out are counted as well: RepeatedEntryIsLeftOut has 2 added and 1 left out, so 3
  // entries. One entry left out is enough for exit code 1, although the file is written.
  EXPECT_EQ(outcome.entries, c.lines.size() + c.leftOut.size());
  EXPECT_EQ(outcome.exitCode, c.leftOut.empty() ? 0 : 1);

  // The outcome counts by reason. The sum must match the row, so an entry left out for a reason
  // the row does not list fails here, even when the listed ones are found below.
  std::uint64_t leftCount = 0;
  for (const auto& [reason, n] : outcome.leftOut) leftCount += n;
  EXPECT_EQ(leftCount, c.leftOut.size());
  for (const Left& left : c.leftOut) {
    EXPECT_EQ(outcome.leftOut.count(left.reason), 1u) << "line " << left.line;
    // The note has to name the line where the entry starts, not merely its reason.
    const bool noted = std::any_of(
        outcome.notes.begin(), outcome.notes.end(),
        [&](const auto& note) { return note.from == "linha " + std::to_string(left.line); });
    EXPECT_TRUE(noted) << "line " << left.line;
  }
  // Origin and message are joined the way the rows write them, such as "linha 2: ...", so one
  // search covers both.
  if (!c.note.empty()) {
    std::string notes;
    for (const auto& note : outcome.notes) {
      notes += note.from + ": " + note.message + "\n";
    }
    EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
  }

  // The program reads each line back whole, and the check finds nothing in
  // it, a reference that the source did not give included.
  services::PosixFileService files;
  // The scope is given the address of files, which is declared before it and so outlives it.
  const ScopedVerseServices reading({&files});
  TextFile verses;
  verses.Assign(file);
  ASSERT_EQ(verses.Reset(), 0);
  // Reading the count also moves past the first line, so the loop below starts at the first verse.
  EXPECT_EQ(ParseCount(verses.ReadLine()), static_cast<std::int32_t>(c.lines.size()));
  for (const std::string& line : c.lines) {
    // Equality also shows that the reader cuts nothing off, the row with a line of exactly 255
    // characters included.
    EXPECT_EQ(verses.ReadLine(), line);
    const auto problem = checker::CheckReference(line);
    EXPECT_FALSE(problem) << problem->message;
  }
  verses.Close();
}

INSTANTIATE_TEST_SUITE_P(Table, ImportOfASource, testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

class ImportIntoAFile : public testing::Test {
 protected:
  // Without transliteration: a character outside code page 1252 leaves its entry out.
  checker::ImportOutcome Import(const std::string& source, const std::string& file) {
    return checker::ImportVerses(source, file, false);
  }
  fixtures::ScratchDir dir;
};

TEST_F(ImportIntoAFile, KeepsItsLinesAndModeAndReportsASecondImport) {
  // Ends with a blank line on purpose, to see where the new verse goes.
  const std::string old = "2\r\n" + Line("Gn 1:1", "No princ\xEDpio") + "\r\n" +
                          Line("Jo 1:1", "No princ\xEDpio era o Verbo") + "\r\n\r\n";
  const std::string file = dir.Write("LUMEVAW.TXT", old);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const std::string source =
      dir.Write("novos.txt", "Jo 1:1 No princ\xEDpio era o Verbo\nSl 23:1 O Senhor\n");

  auto outcome = Import(source, file);
  // One verse is added, yet the code is 1 because the other entry was left out.
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.added, 1u);
  EXPECT_EQ(outcome.leftOut[LeftOut::kDuplicate], 1u);
  ASSERT_FALSE(outcome.notes.empty());
  EXPECT_EQ(outcome.notes[0].from, "linha 1");
  EXPECT_EQ(outcome.notes[0].message,
            "já está no arquivo de versículos (linha 3): não adicionada de novo");
  // The new count replaces the first character, and substr stops two bytes before the end, which
  // drops the CR LF of the blank line. The added verse therefore follows the last one directly.
  const std::string now =
      "3" + old.substr(1, old.size() - 3) + Line("Sl 23:1", "O Senhor") + "\r\n";
  EXPECT_EQ(ReadBytes(file), now);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  outcome = Import(source, file);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.added, 0u);
  // Both entries repeat by now, the second because the first import added it.
  EXPECT_EQ(outcome.leftOut[LeftOut::kDuplicate], 2u);
  EXPECT_FALSE(outcome.written);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // The inode in info was taken after the first import. A new file renamed into place would have
  // another number, even with the same bytes.
  EXPECT_EQ(after.st_ino, info.st_ino);  // not written at all
  EXPECT_EQ(ReadBytes(file), now);
}

TEST_F(ImportIntoAFile, KeepsAVerseLineLongerThanTheProgramReadsWhole) {
  // 324 characters, well over the 255 that the program reads of a line. The import must carry the
  // line over uncut and still count it as one verse.
  const std::string longLine = Line("Gn 1:1", std::string(300, 'x'));
  const std::string file = dir.Write("LUMEVAW.TXT", "1\r\n" + longLine + "\r\n");
  const auto outcome = Import(dir.Write("f.txt", "Um\n"), file);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.error;
  EXPECT_EQ(ReadBytes(file), "2\r\n" + longLine + "\r\n" + Line("", "Um") + "\r\n");
}

TEST_F(ImportIntoAFile, WritesWhereALinkLeads) {
  const std::string real = dir.Write("REAL.TXT", "0\r\n");
  std::filesystem::create_symlink(real, dir.File("LUMEVAW.TXT"));
  const auto outcome = Import(dir.Write("f.txt", "Um\n"), dir.File("LUMEVAW.TXT"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.error;
  // A rename onto the link's own path would put a plain file in its place and leave REAL.TXT as it
  // was.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("LUMEVAW.TXT")));
  EXPECT_EQ(ReadBytes(real), "1\r\n" + Line("", "Um") + "\r\n");
}

TEST_F(ImportIntoAFile, LeavesAFileItCannotExtendAsItIs) {
  const std::string source = dir.Write("f.txt", "Um\n");
  // Each row has one obstacle, and the error must point to --fix with the bytes left alone. The
  // last row starts from a std::string because two literals cannot be added, and it keeps the "0"
  // apart because that is a hex digit too.
  for (const std::string& bytes :
       {"2\r\n" + Line("Gn 1:1", "a") + "\r\n",                // a count that is not the verses
        "1\n" + Line("Gn 1:1", "a") + "\n",                    // line feeds alone
        "1\r\n" + Line("Gn 1:1", "a") + "\r\n\x1a" + "b\r\n",  // a Ctrl+Z hiding lines
        std::string("\xEF\xBB\xBF") + "0\r\n"}) {
    const std::string file = dir.Write("LUMEVAW.TXT", bytes);
    const auto outcome = Import(source, file);
    EXPECT_EQ(outcome.exitCode, 1) << bytes;
    EXPECT_NE(outcome.error.find("--fix"), std::string::npos) << outcome.error;
    EXPECT_EQ(ReadBytes(file), bytes);
  }
  // A source that is not there gives code 2, while one that is there but cannot be decoded gives
  // 1.
  EXPECT_EQ(Import(dir.File("nada.txt"), dir.File("LUMEVAW.TXT")).exitCode, 2);
  // UTF-16 with its byte order mark. The s suffix keeps the zero byte, at which a plain C string
  // would end.
  EXPECT_EQ(Import(dir.Write("u16.txt", "\xFF\xFEU\0"s), dir.File("NOVO.TXT")).exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("NOVO.TXT")));
}

// Four columns without a header line do not say which is which. The error shows the fields of the
// first row, and no verse file is made.
TEST_F(ImportIntoAFile, RefusesACsvOfColumnsItCannotName) {
  const std::string file = dir.File("LUMEVAW.TXT");
  const auto outcome = checker::ImportVerses(
      dir.Write("biblia.csv", "Jo\xC3\xA3o;11;35;Jesus chorou.\nJo\xC3\xA3o;3;16;Porque Deus\n"),
      file, false);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_FALSE(outcome.written);
  EXPECT_NE(outcome.error.find("a linha 1 tem 4 colunas («João», «11», «35», «Jesus chorou.»)"),
            std::string::npos)
      << outcome.error;
  EXPECT_FALSE(std::filesystem::exists(file));

  // A long field is shown by its first 30 characters, each whole.
  const std::string start(29, 'a');
  // The field has 33 characters, and the 30th is the é, which takes two bytes in UTF-8. A cut
  // after 30 bytes would split it; a cut after 30 characters keeps it whole.
  const auto cut =
      checker::ImportVerses(dir.Write("longo.csv", start + "\xC3\xA9xyz,b,c\n"), file, false);
  EXPECT_NE(cut.error.find("(«" + start + "é», «b», «c»)"), std::string::npos) << cut.error;
}

// A source that saves the verse file as another program would, once the
// import has read it: the import must neither lose that program's verses
// nor say that it added its own.
class SavedMeanwhile final : public checker::EntrySource {
 public:
  explicit SavedMeanwhile(std::string file) : file_(std::move(file)) {}
  // Gives one entry and then reports the end. The other program's save happens inside the first
  // call, and its stream is closed before the entry is handed over.
  bool Next(checker::ImportEntry& entry) override {
    if (given_++ > 0) return false;
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << kTheirs;
    entry = {"linha 1", "Gn 1:1", "No princ\xC3\xADpio", {}};
    return true;
  }
  static inline const std::string kTheirs = "1\r\n" + Line("Sl 23:1", "O Senhor") + "\r\n";

 private:
  std::string file_;
  int given_ = 0;
};

TEST_F(ImportIntoAFile, LosesNothingWhenTheFileChangesBeforeTheSwap) {
  const std::string file = dir.Write("LUMEVAW.TXT", "0\r\n");
  SavedMeanwhile source(file);
  // ImportEntries takes the source object itself, which lets the test act in the middle of an
  // import; ImportVerses takes a path.
  const auto outcome = checker::ImportEntries(source, file, {});
  // Code 2 stands for a write that failed, unlike the 1 for entries left out.
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_FALSE(outcome.written);
  EXPECT_NE(outcome.error.find("outro programa mudou o arquivo"), std::string::npos)
      << outcome.error;
  EXPECT_EQ(ReadBytes(file), SavedMeanwhile::kTheirs);
}

TEST(ComposedAccent, IsOneLetterForTheFixAndTheImport) {
  fixtures::ScratchDir dir;
  // "Café" and "João" written with combining accents, as some editors save.
  const std::string text = "Cafe\xCC\x81 de Joa\xCC\x83o";
  const auto fixed = checker::FixVerseBytes("1\r\n" + std::string(24, ' ') + text + "\r\n");
  // The refusal is read only when the assertion fails, and then the variant does hold one.
  ASSERT_TRUE(std::holds_alternative<checker::FixedFile>(fixed))
      << std::get<checker::FixRefusal>(fixed).reason;
  // Each letter with its combining mark (U+0301, U+0303) becomes a single byte of code page 1252,
  // which has no combining marks.
  EXPECT_EQ(std::get<checker::FixedFile>(fixed).bytes,
            "1\r\n" + Line("", "Caf\xE9 de Jo\xE3o") + "\r\n");

  const std::string file = dir.File("LUMEVAW.TXT");
  const auto outcome = checker::ImportVerses(dir.Write("f.txt", text + "\n"), file, false);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.error;
  // The import is compared with what the fix produced, so the two cannot come to treat accents
  // differently without a failure here.
  EXPECT_EQ(ReadBytes(file), std::get<checker::FixedFile>(fixed).bytes);
}

struct Ran {
  int exitCode;
  std::string out, err;
};

// Runs the command inside the test process with a made-up program path, and collects both streams
// as text.
Ran RunCommand(const std::vector<std::string>& args) {
  fixtures::PretendProgram program;
  program.path = "/usr/lib/lumevaw/lumevaw-check";
  std::ostringstream out, err;
  const int code = checker::RunCommand(args, program, out, err);
  return {code, out.str(), err.str()};
}

TEST(ImportCommand, SaysWhatItAddedAndLeftOut) {
  fixtures::ScratchDir dir;
  // Six lines with four entries: "Um" at 1, an empty one at 3, "Seta →" at 4 and "Um" again at 6.
  // The first is added and the other three are left out, each for a different reason.
  const std::string source = dir.Write("frases", "Um\n%\n%\nSeta \xE2\x86\x92\n%\nUm\n");
  const std::string file = dir.File("LUMEVAW.TXT");
  Ran run = RunCommand({"--import", source, file});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out,
            "Fonte: " + source +
                " (entradas separadas por linhas com %, em UTF-8)\n"
                "linha 3: entrada vazia: nada a adicionar\n"
                "linha 4: «→» (U+2192) não tem lugar no código 1252: entrada não adicionada "
                "(com --translit, ele vira «->»)\n"
                "linha 6: repete a entrada da linha 1: não adicionada de novo\n"
                "Arquivo: " +
                file +
                " (novo)\n"
                "Adicionadas: 1 entrada de 4; de fora: 3 (1 vazia, 1 com caractere fora do "
                "código 1252, 1 repetida).\n"
                "Sem referência, pois a fonte não dá uma: 1 versículo adicionado; o programa "
                "mostra só o texto.\n"
                "O arquivo tinha 0 versículos e agora tem 1.\n");
  // The same source into the file just made: "Seta ->" can now be added, so 1 verse becomes 2. The
  // code stays 1, since both "Um" entries repeat the file and one entry is empty.
  run = RunCommand({"--import", "--translit", source, file});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("linha 4: «→» (U+2192) trocado por «->»\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("O arquivo tinha 1 versículo e agora tem 2.\n"), std::string::npos);

  // No paths, a path too many, --translit without --import, and two commands at once: each is a
  // usage error that points to --help.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--import"},
                                                                {"--import", "a", "b", "c"},
                                                                {"--translit", "a"},
                                                                {"--fix", "--import", "a", "b"}}) {
    run = RunCommand(args);
    EXPECT_EQ(run.exitCode, 2) << args.front();
    EXPECT_NE(run.err.find("--help"), std::string::npos);
  }
  EXPECT_NE(RunCommand({"--help"}).out.find("--import"), std::string::npos);
}

// The real binary run as a user who may not change the scratch folder's
// files: as root, as nobody; otherwise as this user, with them read-only.
Ran RunAsReader(const fixtures::ScratchDir& dir, const std::string& args) {
  // Root passes over permission bits, so a read-only file would not stop it. The command then runs
  // under user 65534 instead.
  const bool root = ::geteuid() == 0;
  // As root, 0755 lets the other user enter the folder but not write in it. Otherwise 0555 takes
  // the write permission from the owner, so that no new file can be made there and renamed into
  // place.
  std::filesystem::permissions(dir.File(""),
                               root ? std::filesystem::perms(0755) : std::filesystem::perms(0555));
  // Beside the scratch folder, where the shell (not the reader) writes them.
  const std::string out = std::filesystem::path(dir.File("")).parent_path().string() + ".out";
  const std::string err = out + ".err";
  const std::string as = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const int status =
      std::system((as + LUMEVAW_CHECK_BINARY + " " + args + " >" + out + " 2>" + err).c_str());
  // Gives the owner write permission again, without which the folder's entries could not be
  // removed.
  std::filesystem::permissions(dir.File(""), std::filesystem::perms(0700));
  // A command ended by a signal has no exit status and gives -1, a code that no test expects.
  Ran run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(out), ReadBytes(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

TEST(ImportCommand, ARefusedWriteAddsNothingAndShowsTheWayOut) {
  fixtures::ScratchDir dir;
  const std::string source = dir.Write("f.txt", "Um\nDois\n");
  const std::string file = dir.Write("LUMEVAW.TXT", "0\r\n");
  ::chmod(source.c_str(), 0644);
  ::chmod(file.c_str(), 0444);
  // The source can be read and the verse file can be read but not changed, so the import gets as
  // far as the write.
  const Ran run = RunAsReader(dir, "--import " + source + " " + file);
  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
  EXPECT_EQ(run.out.find("Adicionadas"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find(file + ": sem permissão"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("sudoedit " + file), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--pasta-pessoal"), std::string::npos) << run.err;
  // The refused write must leave the old bytes whole, not a truncated file.
  EXPECT_EQ(ReadBytes(file), "0\r\n");
}

TEST(ImportCommand, NamesTheFolderItMayNotEnter) {
  fixtures::ScratchDir dir;
  const std::string source = dir.Write("f.txt", "Um\n");
  ::chmod(source.c_str(), 0644);
  const std::string locked = dir.File("fechada");
  std::filesystem::create_directory(locked);
  // Written before the folder loses its permissions, so that a file really is there behind the
  // closed folder.
  dir.Write("fechada/LUMEVAW.TXT", "0\r\n");
  ::chmod(locked.c_str(), 0);
  // Mode 0 keeps the reader from entering the folder at all. It goes back to 0700 right after the
  // run, so the folder can be emptied again.
  const Ran run = RunAsReader(dir, "--import " + source + " " + locked + "/LUMEVAW.TXT");
  ::chmod(locked.c_str(), 0700);
  EXPECT_EQ(run.exitCode, 2);
  // The message must name the folder that stops the reader as well as the verse file, whose own
  // mode is not the obstacle.
  EXPECT_NE(run.err.find(locked + "/LUMEVAW.TXT: sem permissão para entrar na pasta " + locked),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.out.find("Adicionadas"), std::string::npos) << run.out;
}

}  // namespace
