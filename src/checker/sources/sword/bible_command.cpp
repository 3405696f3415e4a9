// SPDX-License-Identifier: MIT
// The command line of the Bible import (see bible_command.h).
#include "checker/sources/sword/bible_command.h"

#include <set>
#include <tuple>

#include "checker/command.h"
#include "checker/import_report.h"
#include "checker/options.h"
#include "checker/sources/sword/bible_module.h"
#include "checker/sources/sword/to_verse_file.h"
#include "checker/wording.h"

namespace checker::bible {

namespace {

// Runs the two Bible commands, from the arguments to the exit code. RunBibleCommand parses, lets
// AnswerCommandLine settle what ends there, then lists the installed Bibles or imports verses. An
// import goes from the module to the passages, to single verses and to their texts, and a refusal
// in the first three steps ends it with code 2 before the verse file is written. Only then are the
// entries handed to AddToVerseFile, whose outcome PrintImport turns into the report and the exit
// code.
constexpr char kHelp[] =
    R"(Uso: lumevaw-check --bibles
     lumevaw-check --import-bible [--translit] MÓDULO REFERÊNCIAS [ARQUIVO]

Versículos das Bíblias instaladas para a biblioteca SWORD (em /usr/share/sword,
~/.sword ou na pasta de SWORD_PATH).

  --bibles        lista as Bíblias: nome do módulo, língua e descrição
  --import-bible  acrescenta ao ARQUIVO (sem ele, o LUMEVAW.TXT ao lado do
                  programa) os versículos das REFERÊNCIAS, lidos do MÓDULO,
                  um versículo por linha, com a referência em português:
                    "João 3:16; Salmos 23; 1 Coríntios 13:4-7; Jo 3:35-4:2"
                  Os livros em português (com ou sem acentos, por extenso ou
                  abreviados) ou na língua do módulo. O texto vai sem notas,
                  números de Strong nem marcação. Ficam de fora, cada um
                  dito: o versículo que o módulo não tem, o mais longo que
                  os 231 caracteres que o programa mostra, o que tem um
                  caractere que o código 1252 não tem e o que já está no
                  ARQUIVO
  --translit      com --import-bible, troca o caractere que o código 1252 não
                  tem pelo mais próximo em vez de deixar o versículo de fora

Códigos de saída: 0 tudo certo; 1 algum versículo ficou de fora (ou o ARQUIVO
precisa antes do --fix), ou nenhuma Bíblia está instalada; 2 o MÓDULO não pôde
ser lido, as REFERÊNCIAS não são válidas, o ARQUIVO não pôde ser escrito, ou os
argumentos estão errados.
)";

// The flags start false and are set by ParseCommandLine through pointers. For an import the words
// are, in this order, the module, the references and, if given, the file.
struct Arguments : CommandLine {
  bool list = false, import = false, translit = false;
};

Arguments Parse(const std::vector<std::string>& args) {
  Arguments parsed;
  ParseCommandLine(args,
                   {{"--bibles", &parsed.list},
                    {"--import-bible", &parsed.import},
                    {"--translit", &parsed.translit}},
                   parsed);
  // Returns before the checks below: they would replace an error already found, and would reject a
  // help or version request for naming neither command.
  if (!parsed.error.empty() || parsed.help || parsed.version) return parsed;
  // Equal flags mean that both commands were given or neither.
  if (parsed.list == parsed.import) {
    parsed.error = "use --bibles ou --import-bible, um dos dois";
  } else if (parsed.list && (!parsed.words.empty() || parsed.translit)) {
    parsed.error = "--bibles não leva outros argumentos";
  } else if (parsed.import && (parsed.words.size() < 2 || parsed.words.size() > 3)) {
    parsed.error = "--import-bible precisa do MÓDULO, das REFERÊNCIAS e, se quiser, do ARQUIVO";
  }
  return parsed;
}

// Returns 1 when no Bible is installed and 0 otherwise, also when some of those listed are locked
// or broken.
int List(std::ostream& out) {
  const std::vector<BibleListing> bibles = InstalledBibles();
  if (bibles.empty()) {
    out << "Nenhuma Bíblia instalada para a biblioteca SWORD (em /usr/share/sword, ~/.sword ou "
           "SWORD_PATH).\n"
           "No Debian, há por exemplo (como root): apt install sword-text-web sword-text-sparv\n";
    return 1;
  }
  std::size_t width = 0;
  for (const BibleListing& bible : bibles) width = std::max(width, bible.name.size());
  out << "Bíblias instaladas (módulo, língua, descrição):\n";
  for (const BibleListing& bible : bibles) {
    // Pads the name to the longest one plus two blanks: with a width of 8, "KJV" gets 7. The
    // language fills 6 columns, so "en" gets 4 blanks, and one of 6 or more still gets 1. A Bible
    // both locked and broken is shown as locked.
    out << "  " << bible.name << std::string(width - bible.name.size() + 2, ' ') << bible.language
        << std::string(bible.language.size() < 6 ? 6 - bible.language.size() : 1, ' ')
        << bible.description
        << (bible.locked   ? " (trancada: falta a chave)"
            : bible.broken ? " (estragada: faltam os seus arquivos)"
                           : "")
        << "\n";
  }
  out << "Para acrescentar versículos de uma delas ao arquivo de versículos:\n"
         "  lumevaw-check --import-bible MÓDULO \"João 3:16; Salmos 23\"\n";
  return 0;
}

// Words one reason and its count for the report, with singular and plural where the Portuguese
// differs. A reason added to LeftOut needs a case here, or its part would be just the number and a
// blank.
std::string VerseLeftOut(LeftOut reason, std::uint64_t n) {
  std::string part = Number(n) + " ";
  switch (reason) {
    case LeftOut::kUnreadable:
      part += "que o módulo não tem";
      break;
    case LeftOut::kTooLong:
      part += n == 1 ? "longo demais" : "longos demais";
      break;
    case LeftOut::kOutsideCp1252:
      part += "com caractere fora do código 1252";
      break;
    case LeftOut::kDuplicate:
      part += "já no arquivo";
      break;
    case LeftOut::kFileFull:
      part += "além dos 65535 versículos";
      break;
    case LeftOut::kEmpty:
      part += n == 1 ? "vazio" : "vazios";
      break;
  }
  return part;
}

constexpr ImportWords kVerses{"Adicionados", "versículo", "versículos", nullptr, VerseLeftOut};

// Each verse once, in the order asked, read from the module.
std::vector<BibleEntry> Read(BibleModule& bible, const std::vector<VerseAt>& verses) {
  std::vector<BibleEntry> entries;
  std::set<std::tuple<std::string, int, int>> seen;
  for (const VerseAt& verse : verses) {
    // Passages may overlap: "João 3:16; João 3:10-20" gives 3:16 once, in the first place, and the
    // second passage then adds the other ten verses.
    if (!seen.emplace(verse.book, verse.chapter, verse.verse).second) continue;
    BibleEntry entry{bible.PortugueseReference(verse), {}, {}};
    if (auto text = bible.Text(verse)) {
      entry.text = std::move(*text);
    } else {
      // A verse without text stays in the list with its reason, so that it can be reported and
      // does not just disappear.
      entry.lacking = "o módulo " + bible.Name() + " não tem este versículo";
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Relies on Parse having let through two or three words, since it takes the first two without
// looking.
int Import(const std::string& name, const Arguments& parsed, services::ProgramModule& program,
           std::ostream& out, std::ostream& err) {
  const std::string& moduleName = parsed.words[0];
  const std::string file = parsed.words.size() > 2 ? parsed.words[2] : DefaultVerseFile(program);
  // Every refusal goes through here, so it names the file left unwritten and gives code 2.
  const auto refused = [&](const std::string& why) {
    PrintNothingWritten(name, why, file, err);
    return 2;
  };
  auto opened = BibleModule::Open(moduleName);
  if (auto* refusal = std::get_if<ModuleRefusal>(&opened)) return refused(refusal->reason);
  // A reference into opened, which must therefore live as long as bible is used.
  BibleModule& bible = std::get<BibleModule>(opened);
  // The module has to be open first: its language and its versification decide which book names
  // can be read.
  auto passages = ParseReferences(parsed.words[1], bible.Names());
  if (auto* error = std::get_if<ReferenceError>(&passages)) return refused(error->message);
  auto verses = bible.Verses(std::get<std::vector<Passage>>(passages));
  if (auto* error = std::get_if<ReferenceError>(&verses)) return refused(error->message);
  // All texts are read before the file is touched.
  const std::vector<BibleEntry> entries = Read(bible, std::get<std::vector<VerseAt>>(verses));

  const ImportOutcome outcome = AddToVerseFile(entries, file, parsed.translit);
  // The name as the library has it, which may differ in case from the one typed.
  out << "Módulo: " << bible.Name() << "\n";
  return PrintImport(name, outcome, file, kVerses, out, err);
}

}  // namespace

int RunBibleCommand(const std::string& name, const std::vector<std::string>& args,
                    services::ProgramModule& program, std::ostream& out, std::ostream& err) {
  const Arguments parsed = Parse(args);
  // Holds a value when the run ends here. Past this point exactly one of list and import is set,
  // so not listing means importing.
  if (auto answered = AnswerCommandLine(parsed, name, kHelp, ", Bíblias do SWORD", out, err)) {
    return *answered;
  }
  if (parsed.list) return List(out);
  return Import(name, parsed, program, out, err);
}

}  // namespace checker::bible
