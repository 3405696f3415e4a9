// SPDX-License-Identifier: MIT
// lumevaw-check --bibles and --import-bible on a small Portuguese module
// that the test makes itself (an IMP file built by imp2vs), run as a user
// runs them: the real commands, in a HOME and SWORD_PATH of their own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/verse_fixtures.h"

namespace {

namespace fs = std::filesystem;

// The module: verses in Portuguese; one with OSIS markup, a Strong's number
// and a note between two words; one with a character that code page 1252
// lacks; João 4:2 left out.
constexpr char kImp[] =
    "$$$Gen 1:1\n"
    "No princípio, criou Deus os céus e a terra.\n"
    "$$$John 3:16\n"
    "Porque Deus amou o mundo de tal maneira que deu o seu <w lemma=\"strong:G5207\">Filho</w>"
    "<note type=\"explanation\">Ou: o único.</note><w lemma=\"strong:G3439\">unigênito</w>, para "
    "que todo aquele que nele crê não pereça.\n"
    "$$$John 3:35\n"
    "O Pai ama o Filho.\n"
    "$$$John 3:36\n"
    "Aquele que crê no Filho tem a vida eterna.\n"
    "$$$John 4:1\n"
    "E quando o Senhor entendeu.\n"
    "$$$1Cor 13:4\n"
    "O amor é sofredor, é benigno.\n"
    "$$$Ps 23:1\n"
    "O Senhor (יהוה) é o meu pastor.\n";

// Text of one module's .conf, with name as the section header. data is the folder under
// modules/texts/rawtext; its default is the folder that imp2vs fills, so modules made with it
// share the same verses and differ only in what their .conf says. extra goes last and must be
// whole lines, each with its own line end.
std::string Conf(const std::string& name, const std::string& extra,
                 const std::string& data = "pttest") {
  return "[" + name + "]\nDataPath=./modules/texts/rawtext/" + data +
         "/\nModDrv=RawText\nSourceType=OSIS\nEncoding=UTF-8\nLang=pt\n"
         "Description=Bíblia de teste\nVersification=KJV\n" +
         extra;
}

// UTF-8 text of Latin-1 letters as code page 1252 bytes.
std::string Cp1252(const std::string& utf8) {
  // Only the lead byte 0xC3 is converted: with its second byte it covers U+00C0 to U+00FF, where
  // code page 1252 uses the code point itself as the byte. "ã" is C3 A3: A3 & 3F is 23, and C0 +
  // 23 gives E3. Other bytes are copied as they are, so text with characters beyond ASCII and this
  // range would come out wrong.
  std::string bytes;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Plain char may be signed, and then 0xC3 would read as a negative number and never match
    // below.
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c == 0xC3) {
      bytes += static_cast<char>(0xC0 + (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      bytes += utf8[i];
    }
  }
  return bytes;
}

// Quotes a word for the shell, so that blanks, semicolons and accents in a reference list arrive
// as one argument. Within single quotes the only special character is the quote itself: it closes
// the string, adds an escaped quote and opens the string again, so a'b becomes 'a'\''b'.
std::string ShellWord(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Ran {
  // Stays apart from real exit codes, which are 0 to 255: -1 means that the shell did not end by
  // exiting.
  int exitCode = -1;
  std::string out, err;
};

class BibleImport : public testing::Test {
 protected:
  // Runs once for the whole suite, since building the module is the slow part. The tests share the
  // library and must leave it as it is; what they write themselves belongs in here_.
  static void SetUpTestSuite() {
    scratch_ = new fixtures::ScratchDir;
    const fs::path library = scratch_->File("library");
    fs::create_directories(library / "mods.d");
    fs::create_directories(library / "modules/texts/rawtext/pttest");
    fs::create_directories(scratch_->File("home"));
    const std::string imp = scratch_->Write("pttest.imp", kImp);
    // Unlike the checker's runs, this one uses the environment of the test itself, so imp2vs must
    // be on its PATH. Its output is thrown away; only the exit code tells whether the module was
    // built.
    const std::string build = "imp2vs " + ShellWord(imp) + " -o " +
                              ShellWord((library / "modules/texts/rawtext/pttest").string()) +
                              " >/dev/null 2>&1";
    ASSERT_EQ(std::system(build.c_str()), 0) << "imp2vs (libsword-utils) did not build the module";
    // One sound Bible and four that each differ from it in one thing: a commentary's driver, a
    // CipherKey line, a data folder that is never created, and a driver of a name SWORD does not
    // have. In the two replaced ones, 14 is the length of "ModDrv=RawText", and the second call of
    // Conf only serves to find its position in the same text.
    const std::pair<const char*, std::string> confs[] = {
        {"pttest", Conf("PtTeste", "")},
        {"ptcomentario",
         Conf("PtComentario", "")
             .replace(Conf("PtComentario", "").find("ModDrv=RawText"), 14, "ModDrv=RawCom")},
        {"pttrancada", Conf("PtTrancada", "CipherKey=\n")},
        {"ptquebrada", Conf("PtQuebrada", "", "nada")},
        {"ptsemdriver",
         Conf("PtSemDriver", "")
             .replace(Conf("PtSemDriver", "").find("ModDrv=RawText"), 14, "ModDrv=Nada")},
    };
    for (const auto& [file, conf] : confs) {
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before a command reads it.
      std::ofstream(library / "mods.d" / (std::string(file) + ".conf")) << conf;
    }
  }
  static void TearDownTestSuite() {
    delete scratch_;
    scratch_ = nullptr;
  }

  // The command with its arguments, in the test's HOME and SWORD_PATH.
  static Ran Run(const std::string& command, const std::vector<std::string>& args,
                 const std::string& path = "/usr/bin:/bin") {
    // env -i empties the environment first, so nothing set for the person running the tests
    // reaches the command: it sees just these four variables. The UTF-8 locale goes with the
    // accented arguments and messages.
    std::string line = "env -i PATH=" + ShellWord(path) +
                       " LC_ALL=C.UTF-8 HOME=" + ShellWord(scratch_->File("home")) +
                       " SWORD_PATH=" + ShellWord(scratch_->File("library")) + " " +
                       ShellWord(command);
    for (const std::string& arg : args) line += " " + ShellWord(arg);
    // The same two files serve each run and are cut to nothing by the next one; Ran therefore
    // carries their contents and not their names.
    line += " >" + ShellWord(scratch_->File("out")) + " 2>" + ShellWord(scratch_->File("err"));
    const int status = std::system(line.c_str());
    // std::system gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512,
    // and WEXITSTATUS takes the 2 out of it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            fixtures::ReadBytes(scratch_->File("out")), fixtures::ReadBytes(scratch_->File("err"))};
  }
  static Ran Check(const std::vector<std::string>& args) { return Run(LUMEVAW_CHECK_BINARY, args); }

  // A fresh folder for each test, as gtest makes a new fixture object per test; scratch_ below
  // outlives them all and holds the library.
  fixtures::ScratchDir here_;
  static fixtures::ScratchDir* scratch_;
};
fixtures::ScratchDir* BibleImport::scratch_ = nullptr;

TEST_F(BibleImport, AddsTheVersesAskedForAndSaysWhatItLeftOut) {
  const std::string file = here_.File("LUMEVAW.TXT");
  // Eight verses in all: the range 3:35-4:2 crosses the end of John 3, which has 36 verses, and so
  // asks for 3:35, 3:36, 4:1 and 4:2. With 4:2 missing from the module and the psalm not writable
  // in code page 1252, six remain, and the exit code is 1 because something was left out.
  const Ran ran = Check({"--import-bible", "PtTeste",
                         "Gn 1:1; Joao 3:16; Jo 3:35-4:2; 1 Co 13:4; Salmos 23:1", file});
  EXPECT_EQ(ran.exitCode, 1) << ran.out << ran.err;
  auto Verse = [](const std::string& reference, const std::string& text) {
    return fixtures::Verse(Cp1252(reference), Cp1252(text));
  };
  // Compares the whole file, so the order asked for counts too, and the book names must be the
  // full Portuguese ones whatever abbreviation was typed. The blank between "Filho" and
  // "unigênito" is not in the module: only the note stood there.
  EXPECT_EQ(fixtures::ReadBytes(file),
            fixtures::VerseFileBytes({
                Verse("Gênesis 1:1", "No princípio, criou Deus os céus e a terra."),
                Verse("João 3:16",
                      "Porque Deus amou o mundo de tal maneira que deu o seu Filho unigênito, "
                      "para que todo aquele que nele crê não pereça."),
                Verse("João 3:35", "O Pai ama o Filho."),
                Verse("João 3:36", "Aquele que crê no Filho tem a vida eterna."),
                Verse("João 4:1", "E quando o Senhor entendeu."),
                Verse("1 Coríntios 13:4", "O amor é sofredor, é benigno."),
            }));
  EXPECT_NE(ran.out.find("João 4:2: o módulo PtTeste não tem este versículo"), std::string::npos)
      << ran.out;
  // The psalm has four Hebrew letters, and the message is expected to name the first; the total
  // below counts the verse once, not its letters.
  EXPECT_NE(ran.out.find("Salmos 23:1: «י» (U+05D9) não tem lugar no código 1252"),
            std::string::npos)
      << ran.out;
  EXPECT_NE(ran.out.find("Adicionados: 6 versículos de 8; de fora: 2 (1 que o módulo não tem, 1 "
                         "com caractere fora do código 1252)."),
            std::string::npos)
      << ran.out;

  const Ran check = Check({file});
  EXPECT_EQ(check.exitCode, 0) << check.out;

  const std::string before = fixtures::ReadBytes(file);
  // The same verses in another order and spelling ("João" for "Joao") must still be known as
  // already in the file.
  const Ran again = Check({"--import-bible", "PtTeste", "João 3:16; Gênesis 1:1", file});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.out.find("Adicionados: 0 versículos de 2; de fora: 2 (2 já no arquivo)."),
            std::string::npos)
      << again.out;
  EXPECT_NE(again.out.find("Nada foi escrito"), std::string::npos) << again.out;
  EXPECT_EQ(fixtures::ReadBytes(file), before);
}

TEST_F(BibleImport, RefusesBadInputAndWritesNothing) {
  // The file starts with a verse in it, so that a refused run which emptied or rewrote it would
  // show in the comparison with before.
  const std::string file = here_.Write(
      "LUMEVAW.TXT", fixtures::VerseFileBytes({fixtures::Verse("Ref 1", "Um versículo.")}));
  const std::string before = fixtures::ReadBytes(file);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"PtNada", "Jo 3:16"}, "o módulo «PtNada» não está instalado"},
      {{"PtTeste", "Hezequias 1:1"},
       "«Hezequias 1:1»: «Hezequias» não é o nome de um livro da Bíblia"},
      {{"PtTeste", "João três"}, "«João três»: não é uma referência"},
      {{"PtTeste", "Jo 22:1"}, "«Jo 22:1»: João tem 21 capítulos"},
      {{"PtTeste", "Jo 3:16-40"}, "«Jo 3:16-40»: João 3 tem 36 versículos"},
      {{"PtTeste", "Jo 3:18-16"}, "«Jo 3:18-16»: o fim vem antes do começo"},
      {{"PtComentario", "Jo 3:16"}, "o módulo «PtComentario» não é uma Bíblia: é um comentário"},
      {{"PtTrancada", "Jo 3:16"}, "o módulo «PtTrancada» está trancado: falta a chave"},
      {{"PtQuebrada", "Jo 3:16"}, "o módulo «PtQuebrada» está estragado"},
      {{"PtSemDriver", "Jo 3:16"},
       "o módulo «PtSemDriver» está instalado, mas a biblioteca SWORD não o abre: o seu .conf está "
       "estragado"},
      {{"PtTeste"}, "--import-bible precisa do MÓDULO, das REFERÊNCIAS"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"--import-bible"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The case with the module alone must reach the command without a file as well; with it, the
    // path would stand where the references belong and another message would come.
    if (c.args.size() > 1) args.push_back(file);
    const Ran ran = Check(args);
    // 2 is for a request refused as a whole, against the 1 of an import that ran but left verses
    // out.
    EXPECT_EQ(ran.exitCode, 2) << c.message;
    EXPECT_NE(ran.err.find("lumevaw-check: " + c.message), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out, "") << c.message;
    EXPECT_EQ(fixtures::ReadBytes(file), before) << c.message;
  }
}

TEST_F(BibleImport, ListsTheBiblesOnly) {
  const Ran ran = Check({"--bibles"});
  EXPECT_EQ(ran.exitCode, 0) << ran.err;
  // The line ends at both sides pin the whole line, columns included: the name field is 12 wide, 7
  // letters and 5 blanks here, 10 and 2 for PtTrancada. Bibles that cannot be opened are still
  // listed, with the reason, and the exit code stays 0.
  EXPECT_NE(ran.out.find("\n  PtTeste     pt    Bíblia de teste\n"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("\n  PtTrancada  pt    Bíblia de teste (trancada: falta a chave)\n"),
            std::string::npos)
      << ran.out;
  EXPECT_NE(ran.out.find("\n  PtQuebrada  pt    Bíblia de teste (estragada: faltam os seus "
                         "arquivos)\n"),
            std::string::npos)
      << ran.out;
  EXPECT_EQ(ran.out.find("PtComentario"), std::string::npos) << ran.out;
}

// The Bibles' program is the one beside the real lumevaw-check: a link to
// the checker reaches it; a checker alone in its folder says what to
// install, runs none found on PATH, and still checks and imports.
TEST_F(BibleImport, RunsOnlyTheProgramBesideTheChecker) {
  // The link's own folder holds no lumevaw-biblias, so the listing works only if the link is
  // followed to the real binary.
  const fs::path link = here_.File("lumevaw-check");
  fs::create_symlink(LUMEVAW_CHECK_BINARY, link);
  const Ran linked = Run(link.string(), {"--bibles"});
  EXPECT_EQ(linked.exitCode, 0) << linked.err;
  EXPECT_NE(linked.out.find("PtTeste"), std::string::npos);

  const fs::path alone = here_.File("alone");
  const fs::path decoy = here_.File("decoy");
  fs::create_directories(alone);
  fs::create_directories(decoy);
  // A copy and not a link: its real folder is then the empty one.
  fs::copy_file(LUMEVAW_CHECK_BINARY, alone / "lumevaw-check");
  const std::string marker = here_.File("decoy-ran");
  std::ofstream(decoy / "lumevaw-biblias") << "#!/bin/sh\ntouch " << ShellWord(marker) << "\n";
  // Without the execute permission the decoy could not run at all, and the missing marker would
  // prove nothing.
  fs::permissions(decoy / "lumevaw-biblias", fs::perms::owner_all);
  const std::string path = decoy.string() + ":/usr/bin:/bin";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bibles"},
        std::vector<std::string>{"--import-bible", "PtTeste", "Jo 3:16", here_.File("x.txt")}}) {
    const Ran ran = Run((alone / "lumevaw-check").string(), args, path);
    EXPECT_EQ(ran.exitCode, 2) << args[0];
    EXPECT_NE(ran.err.find("ficam no programa lumevaw-biblias, ao lado do lumevaw-check, e ele não "
                           "está em " +
                           alone.string()),
              std::string::npos)
        << ran.err;
    EXPECT_NE(ran.err.find("lumevaw-biblias ao lado do lumevaw-check"), std::string::npos)
        << ran.err;
  }
  EXPECT_FALSE(fs::exists(marker)) << "a lumevaw-biblias found on PATH was run";
  EXPECT_FALSE(fs::exists(here_.File("x.txt")));

  const std::string source = here_.Write("fonte.txt", "João 3:16 Porque Deus amou o mundo.\n");
  const std::string verses = here_.File("novo.txt");
  // Importing from a text file, here into a verse file that does not exist yet, and checking the
  // result need no SWORD, so they must work without the other program.
  EXPECT_EQ(Run((alone / "lumevaw-check").string(), {"--import", source, verses}).exitCode, 0);
  EXPECT_EQ(Run((alone / "lumevaw-check").string(), {verses}).exitCode, 0);
}

}  // namespace
