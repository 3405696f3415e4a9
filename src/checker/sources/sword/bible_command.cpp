// SPDX-License-Identifier: MIT
// The command line of the Bible import (see bible_command.h).
#include "checker/sources/sword/bible_command.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "build_facts.h"
#include "checker/command.h"
#include "checker/cp1252_text.h"
#include "checker/sources/sword/bible_module.h"
#include "checker/sources/sword/to_verse_file.h"
#include "checker/wording.h"

namespace checker::bible {

namespace {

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

struct Arguments {
  bool help = false, version = false, list = false, import = false, translit = false;
  std::vector<std::string> words;
  std::string error;
};

Arguments Parse(const std::vector<std::string>& args) {
  Arguments parsed;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      parsed.words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--version") {
      parsed.version = true;
    } else if (arg == "--bibles") {
      parsed.list = true;
    } else if (arg == "--import-bible") {
      parsed.import = true;
    } else if (arg == "--translit") {
      parsed.translit = true;
    } else if (parsed.error.empty()) {
      parsed.error = "opção desconhecida: " + ShowPath(arg);
    }
  }
  if (!parsed.error.empty() || parsed.help || parsed.version) return parsed;
  if (parsed.list == parsed.import) {
    parsed.error = "use --bibles ou --import-bible, um dos dois";
  } else if (parsed.list && (!parsed.words.empty() || parsed.translit)) {
    parsed.error = "--bibles não leva outros argumentos";
  } else if (parsed.import && (parsed.words.size() < 2 || parsed.words.size() > 3)) {
    parsed.error = "--import-bible precisa do MÓDULO, das REFERÊNCIAS e, se quiser, do ARQUIVO";
  }
  return parsed;
}

int List(std::ostream& out) {
  const std::vector<BibleListing> bibles = InstalledBibles();
  if (bibles.empty()) {
    out << "Nenhuma Bíblia instalada para a biblioteca SWORD (em /usr/share/sword, ~/.sword ou "
           "SWORD_PATH).\n"
           "No Debian, há por exemplo: sudo apt install sword-text-web sword-text-sparv\n";
    return 1;
  }
  std::size_t width = 0;
  for (const BibleListing& bible : bibles) width = std::max(width, bible.name.size());
  out << "Bíblias instaladas (módulo, língua, descrição):\n";
  for (const BibleListing& bible : bibles) {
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

std::string LeftOutSummary(std::uint64_t missing, const std::map<LeftOut, std::uint64_t>& leftOut) {
  std::vector<std::string> parts;
  if (missing > 0) parts.push_back(Number(missing) + " que o módulo não tem");
  for (const auto& [reason, n] : leftOut) {
    switch (reason) {
      case LeftOut::kTooLong:
        parts.push_back(Number(n) + (n == 1 ? " longo demais" : " longos demais"));
        break;
      case LeftOut::kOutsideCp1252:
        parts.push_back(Number(n) + " com caractere fora do código 1252");
        break;
      case LeftOut::kDuplicate:
        parts.push_back(Number(n) + " já no arquivo");
        break;
      case LeftOut::kFileFull:
        parts.push_back(Number(n) + " além dos 65535 versículos");
        break;
      case LeftOut::kEmpty:
      case LeftOut::kWideRow:
        parts.push_back(Number(n) + " vazio" + (n == 1 ? "" : "s"));
        break;
    }
  }
  std::string summary;
  for (const std::string& part : parts) summary += (summary.empty() ? "" : ", ") + part;
  return summary;
}

struct Asked {
  std::vector<std::string> references;  // by index - 1
  std::vector<BibleEntry> entries;
  std::vector<ImportNote> missing;
};

// Each verse once, in the order asked, read from the module.
Asked Read(BibleModule& bible, const std::vector<VerseAt>& verses) {
  Asked asked;
  std::set<std::tuple<std::string, int, int>> seen;
  for (const VerseAt& verse : verses) {
    if (!seen.emplace(verse.book, verse.chapter, verse.verse).second) continue;
    asked.references.push_back(bible.PortugueseReference(verse));
    const std::size_t index = asked.references.size();
    if (auto text = bible.Text(verse)) {
      asked.entries.push_back({index, asked.references.back(), std::move(*text)});
    } else {
      asked.missing.push_back(
          {index, "o módulo " + bible.Name() + " não tem este versículo: não adicionado"});
    }
  }
  return asked;
}

int Import(const std::string& name, const Arguments& parsed, services::ProgramModule& program,
           std::ostream& out, std::ostream& err) {
  const std::string& moduleName = parsed.words[0];
  const std::string file = parsed.words.size() > 2 ? parsed.words[2] : DefaultVerseFile(program);
  auto refuse = [&](const std::string& why) {
    err << name << ": " << why << "\n"
        << name << ": nada foi escrito em " << ShowPath(file) << "\n";
    return 2;
  };
  auto opened = BibleModule::Open(moduleName);
  if (auto* refusal = std::get_if<ModuleRefusal>(&opened)) return refuse(refusal->reason);
  BibleModule& bible = std::get<BibleModule>(opened);
  auto passages = ParseReferences(parsed.words[1], bible.Names());
  if (auto* error = std::get_if<ReferenceError>(&passages)) return refuse(error->message);
  auto verses = bible.Verses(std::get<std::vector<Passage>>(passages));
  if (auto* error = std::get_if<ReferenceError>(&verses)) return refuse(error->message);
  const Asked asked = Read(bible, std::get<std::vector<VerseAt>>(verses));

  const ImportOutcome outcome = AddToVerseFile(asked.entries, file, parsed.translit);
  if (outcome.verseFile.empty()) return refuse(outcome.error);
  std::vector<ImportNote> notes = asked.missing;
  notes.insert(notes.end(), outcome.notes.begin(), outcome.notes.end());
  std::stable_sort(notes.begin(), notes.end(),
                   [](const ImportNote& a, const ImportNote& b) { return a.line < b.line; });
  out << "Módulo: " << bible.Name() << "\n";
  for (const ImportNote& note : notes) {
    out << asked.references[note.line - 1] << ": " << note.message << "\n";
  }
  const std::uint64_t askedFor = asked.references.size();
  out << "Arquivo: " << ShowPath(outcome.verseFile) << (outcome.newFile ? " (novo)" : "") << "\n"
      << "Adicionados: " << Plural(outcome.added, "versículo", "versículos") << " de "
      << Number(askedFor);
  if (outcome.added < askedFor) {
    out << "; de fora: " << Number(askedFor - outcome.added) << " ("
        << LeftOutSummary(asked.missing.size(), outcome.leftOut) << ")";
  }
  out << ".\n";
  if (!outcome.error.empty()) {
    err << name << ": " << outcome.error << "\n"
        << name << ": nada foi escrito em " << ShowPath(outcome.verseFile) << "\n";
    return outcome.exitCode;
  }
  if (outcome.written) {
    out << "O arquivo tinha " << Plural(outcome.versesBefore, "versículo", "versículos")
        << " e agora tem " << Number(outcome.versesNow) << ".\n";
  } else {
    out << "Nada foi escrito: o arquivo de versículos ficou como estava.\n";
  }
  return outcome.added < askedFor ? 1 : outcome.exitCode;
}

}  // namespace

int RunBibleCommand(const std::string& name, const std::vector<std::string>& args,
                    services::ProgramModule& program, std::ostream& out, std::ostream& err) {
  const Arguments parsed = Parse(args);
  if (parsed.help) {
    out << kHelp;
    return 0;
  }
  if (parsed.version) {
    out << name << " (Lumeva For Windows) " << build_facts::kVersion << ", Bíblias do SWORD\n";
    return 0;
  }
  if (!parsed.error.empty()) {
    err << name << ": " << parsed.error << "\n"
        << "Use \"" << name << " --help\" para ver como usar.\n";
    return 2;
  }
  if (parsed.list) return List(out);
  return Import(name, parsed, program, out, err);
}

}  // namespace checker::bible
