// SPDX-License-Identifier: MIT
// The command line of the checker.
#include "checker/command.h"

#include <unistd.h>

#include <filesystem>

#include "checker/bible_door.h"
#include "checker/cp1252_text.h"
#include "checker/edit_advice.h"
#include "checker/file_errors.h"
#include "checker/fix.h"
#include "checker/import.h"
#include "checker/import_report.h"
#include "checker/new_file.h"
#include "checker/options.h"
#include "checker/package_file.h"
#include "checker/sources/source_file.h"
#include "checker/wording.h"
#include "services/posix_services.h"

namespace checker {

namespace {

// Runs one checker command from its arguments to its exit code. RunCommand hands the Bible options
// to RunBibleProgram before any parsing; other arguments go through Parse and then
// AnswerCommandLine, which may end the run before Import, Fix or Check is chosen. Those three
// write results to one stream and failures to the other, and the value they return is the exit
// code. They index the parsed words without testing them, relying on the counts that Parse has
// enforced. No state is kept between calls.
constexpr char kName[] = "lumevaw-check";

constexpr char kHelp[] =
    R"(Uso: lumevaw-check [ARQUIVO]
     lumevaw-check --fix [--force] ARQUIVO CÓPIA
     lumevaw-check --import [--translit] FONTE [ARQUIVO]
     lumevaw-check --bibles
     lumevaw-check --import-bible [--translit] MÓDULO REFERÊNCIAS [ARQUIVO]

Verifica o arquivo de versículos do Lumeva For Windows como o próprio
programa o lê, e diz, linha por linha, o que ele não mostraria como foi
escrito. Sem ARQUIVO, verifica o LUMEVAW.TXT da pasta do lumevaw-check (a do
LUMEVAW.EXE); o comando do pacote, o da pasta pessoal que o seu menu abre, se
houver uma.

Opções:
  --fix      escreve em CÓPIA uma cópia corrigida de ARQUIVO, que não é
             tocado: UTF-8 convertido para o código 1252, fins de linha CR LF,
             marca BOM removida, contagem igual ao número de versículos
  --force    com --fix, escreve por cima de uma CÓPIA que já existe; só um
             arquivo comum é substituído, nunca uma pasta, um dispositivo,
             um FIFO, um socket ou um link
  --import   acrescenta a ARQUIVO (sem ele, ao LUMEVAW.TXT da pasta) os
             versículos de FONTE, um por linha no formato do programa, e
             atualiza a contagem; ARQUIVO é trocado de uma vez, com as mesmas
             permissões, e criado se não existe. FONTE pode ser um arquivo de
             "fortune" (entradas separadas por uma linha com %; um "-- Autor"
             no fim vira a referência), texto com um versículo por linha
             ("João 3:16 Porque...") ou uma planilha salva como .csv
             (separada por vírgula ou ponto e vírgula: com um cabeçalho que dê
             o nome das colunas, referência ou livro, capítulo e versículo, e
             texto; sem ele, as colunas referência,texto), em UTF-8, Latin-1
             ou código 1252, com CR LF ou LF. Uma entrada de várias linhas
             vira uma linha só. Ficam de fora, cada uma dita com a sua linha
             na FONTE: a vazia, a mais longa que os 231 caracteres que o
             programa mostra depois da referência, a que tem um caractere que
             o código 1252 não tem, e a que já está em ARQUIVO
  --translit com --import, troca o caractere que o código 1252 não tem pelo
             mais próximo ("ā" por "a", "→" por "->"; ou "?") em vez de
             deixar a entrada de fora (e, com --import-bible, o versículo)
  --bibles   lista as Bíblias instaladas para a biblioteca SWORD (em
             /usr/share/sword, ~/.sword ou SWORD_PATH): módulo, língua e
             descrição
  --import-bible
             acrescenta a ARQUIVO (sem ele, ao LUMEVAW.TXT da pasta) os
             versículos das REFERÊNCIAS, lidos do MÓDULO, como o --import:
             "João 3:16; Salmos 23; 1 Coríntios 13:4-7; Jo 3:35-4:2", com os
             livros em português (com ou sem acentos, por extenso ou
             abreviados) ou na língua do módulo; a referência em português
             ("1 Coríntios 13:4") e o texto sem notas, números de Strong nem
             marcação. O versículo que o MÓDULO não tem fica de fora, dito.
             Precisa do lumevaw-biblias (pacote lumevaw-biblias) ao lado do
             lumevaw-check
  --help     mostra esta ajuda
  --version  mostra a versão

O arquivo de versículos: código 1252 (Windows ocidental), fins de linha
CR LF. A primeira linha tem o número de versículos; cada linha seguinte, um
versículo: a referência nas colunas 1 a 24 (completada com espaços) e o texto
a partir da 25. Uma linha termina num CR; um LF sozinho não termina a linha.
Só os 255 primeiros caracteres de uma linha são lidos, e nada depois de um
Ctrl+Z.

Códigos de saída:
  0  tudo certo: o programa mostra todos os versículos como foram escritos
     (com --fix: a cópia foi escrita; com --import: todas as entradas
     foram acrescentadas)
  1  há problemas no arquivo (com --fix: nada foi escrito, pois a CÓPIA já
     existe ou o arquivo tem algo que o --fix não corrige; com --import:
     alguma entrada ficou de fora, a planilha tem colunas sem nome, ou
     ARQUIVO precisa antes do --fix; com --import-bible: algum versículo
     ficou de fora; com --bibles: nenhuma Bíblia instalada)
  2  o arquivo não pôde ser lido (com --fix: ou a CÓPIA não pôde ser
     escrita; com --import: ou FONTE não pôde ser lida, ou ARQUIVO não pôde
     ser escrito; com --import-bible: ou o MÓDULO não pôde ser lido, ou as
     REFERÊNCIAS não são válidas; com --bibles e --import-bible: ou falta o
     lumevaw-biblias), ou os argumentos estão errados
)";

// The switches live beside the fields of CommandLine because ParseCommandLine is given their
// addresses and sets them in place, in the same object that receives the words and the error.
struct Arguments : CommandLine {
  bool fix = false, force = false, import = false, translit = false;
};

// Reports a bad combination through the error field and prints nothing itself. When the error is
// empty, the number of words is settled: one or two with --import, exactly two with --fix, none or
// one for a plain check. RunCommand depends on this.
Arguments Parse(const std::vector<std::string>& args) {
  Arguments parsed;
  ParseCommandLine(args,
                   {{"--fix", &parsed.fix},
                    {"--force", &parsed.force},
                    {"--import", &parsed.import},
                    {"--translit", &parsed.translit}},
                   parsed);
  // An error from the shared parser is kept as it is; the chain below could replace it with a
  // message about a mere consequence.
  if (!parsed.error.empty()) return parsed;
  // The clash of the two modes is tested first, since the branches after it assume that at most
  // one of them is set. Only the first rule broken is reported.
  if (parsed.fix && parsed.import) {
    parsed.error = "--fix e --import não vão juntos";
  } else if (parsed.import && (parsed.words.empty() || parsed.words.size() > 2)) {
    parsed.error = "--import precisa da FONTE e, se quiser, do ARQUIVO";
  } else if (!parsed.import && parsed.translit) {
    parsed.error = "--translit só vale com --import";
  } else if (parsed.fix && parsed.words.size() != 2) {
    parsed.error = "--fix precisa de dois nomes: o ARQUIVO e a CÓPIA";
  } else if (!parsed.fix && parsed.force) {
    parsed.error = "--force só vale com --fix";
  } else if (!parsed.fix && !parsed.import && parsed.words.size() > 1) {
    parsed.error = "só um ARQUIVO por vez";
  }
  return parsed;
}

// Puts N beside the number of verses found, so that a mismatch is visible. N is the low 16 bits of
// the parsed value: a countValue of 65539 is shown as N = 3, while the quoted line still shows
// what was written.
std::string CountSummary(const CheckReport& report) {
  std::string summary = "linha 1: contagem válida «" + ShowCp1252(report.countLine) +
                        "»: N = " + std::to_string(report.count) + "; o arquivo tem " +
                        Plural(report.verses, "versículo", "versículos");
  return summary + "\n";
}

// Meant for a file read to its end. The number comes from warnings and not from the size of
// findings, which holds at most ten of a kind: 25 faults of one kind must still be announced as
// 25.
std::string Verdict(const CheckReport& report) {
  if (report.findings.empty()) {
    return report.verses == 1
               ? "Tudo certo: o programa mostra o único versículo como foi escrito.\n"
               : "Tudo certo: o programa mostra os " + std::to_string(report.verses) +
                     " versículos como foram escritos.\n";
  }
  return "Há " + Plural(report.warnings, "aviso", "avisos") +
         ": nem todos os versículos aparecem como foram escritos.\n";
}

// The file a path names once every link is followed, or nothing when it
// names no file.
std::string RealFile(const std::string& path) {
  // With an error_code, canonical reports a missing file or a loop of links here instead of
  // throwing, and the caller gets an empty string.
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(path, error);
  return error ? std::string() : real.string();
}

// Checks one file, prints the report and adds advice on editing. The exit code is the report's
// alone; neither a link nor a file without write permission changes it.
int Check(const std::string& path, services::ProgramModule& program, std::ostream& out,
          std::ostream& err) {
  services::PosixFileService files;
  const CheckReport report = CheckVerseFile(path, files);
  // With no line read there is nothing to report, so only the error and the advice on restoring
  // the file appear. If reading broke later, the lines already read are still reported below.
  if (!report.readable && report.lines == 0) {
    err << kName << ": " << ShowPath(path) << ": " << report.error << "\n"
        << RestoreAdvice(LinkEnd(path), PackageVerseFile());
    return report.ExitCode();
  }
  out << FormatReport(report);
  // A link leads an editor astray (sudoedit refuses one): name the file.
  const std::string real = RealFile(path);
  // The absolute path is normalised as text only, so "./x.txt" in /home/u becomes /home/u/x.txt
  // and equals the canonical path, which is no link. A linked folder anywhere on the way makes the
  // two differ too.
  const bool link = !real.empty() && real != std::filesystem::absolute(path).lexically_normal();
  if (link) out << "O arquivo a editar é " << ShowPath(real) << ", a que o link leva.\n";
  // A partly read file gets the error in place of a verdict, because the findings then cover only
  // the part that was read.
  if (!report.readable) {
    err << kName << ": " << ShowPath(path) << ": " << report.error << "\n";
  } else {
    out << Verdict(report);
  }
  // Permission is tested on the resolved file, the one an editor would have to change. A path that
  // did not resolve gets no advice.
  if (!real.empty() && !CanWrite(real)) out << EditAdvice(real, program);
  return report.ExitCode();
}

// Writes the copy through FixVerseFile, lists the changes, then checks the result. A failure
// returns the outcome's own code; once the copy is written the result is 0, even if the second
// check still finds something.
int Fix(const std::string& file, const std::string& copy, bool force, std::ostream& out,
        std::ostream& err) {
  services::PosixFileService files;
  const FixOutcome outcome = FixVerseFile(file, copy, force);
  if (outcome.exitCode != 0) {
    PrintNothingWritten(kName, outcome.error, copy, err);
    const std::string folder = FolderOf(copy);
    // The hint to write elsewhere is given only when the folder exists and refuses writing. A
    // missing folder or a copy that already exists has another cause, which this would not cure.
    if (std::filesystem::is_directory(folder) && !CanWrite(folder)) {
      err << "Escreva a cópia numa pasta sua, por exemplo:\n  " << kName << " --fix "
          << ShellWord(file) << " ~/LUMEVAW.NOVO\n";
      const std::string real = RealFile(file);
      // The sudo step is added only if the original itself cannot be written; otherwise the user
      // can put the copy in place unaided. The resolved path is named, so the command addresses
      // the file and not a link to it.
      if (!real.empty() && !CanWrite(real)) {
        err << "e então ponha-a no lugar como administrador:\n  sudo cp ~/LUMEVAW.NOVO "
            << ShellWord(real) << "\n";
      }
    }
    return outcome.exitCode;
  }
  out << "Cópia corrigida escrita em " << ShowPath(copy) << ", com "
      << Plural(outcome.fixed.verses, "versículo", "versículos") << ":\n";
  if (outcome.fixed.changes.empty()) out << "  - nada precisou ser mudado\n";
  for (const std::string& change : outcome.fixed.changes) out << "  - " << change << "\n";

  // The copy is read back from disk by the same check as a plain run, so what is listed here is
  // what the user would see on checking it.
  const CheckReport after = CheckVerseFile(copy, files);
  if (after.ExitCode() != 0) {
    out << "O que o --fix não corrige, na cópia:\n";
    for (const Finding& finding : after.findings) {
      out << "linha " << finding.line << ": " << finding.message << "\n";
    }
  }
  return 0;
}

// Describes the source by its layout and then by its encoding, judged from how many lines were
// counted as UTF-8 and as code page 1252. When both counts are zero it is called ASCII.
std::string SourceKind(const SourceFacts& outcome) {
  std::string kind = outcome.format == SourceFormat::kFortune
                         ? "entradas separadas por linhas com %"
                     : outcome.format == SourceFormat::kCsv ? "planilha CSV"
                                                            : "um versículo por linha";
  // Both counts must be tested together first: a source with three UTF-8 lines and two in code
  // page 1252 would otherwise be described as UTF-8 alone.
  if (outcome.utf8Lines > 0 && outcome.cp1252Lines > 0) return kind + ", UTF-8 e código 1252";
  if (outcome.utf8Lines > 0) return kind + ", em UTF-8";
  if (outcome.cp1252Lines > 0) return kind + ", em código 1252 (ou Latin-1)";
  return kind + ", em ASCII";
}

// Gives the number with a phrase that agrees with it: 1 yields "1 vazia" and 3 yields "3 vazias".
// The switch has no default, so a new LeftOut value needs a case here, or its number is printed
// with no reason after it.
std::string EntryLeftOut(LeftOut reason, std::uint64_t n) {
  const char* why = "";
  switch (reason) {
    case LeftOut::kEmpty:
      why = n == 1 ? "vazia" : "vazias";
      break;
    case LeftOut::kTooLong:
      why = n == 1 ? "longa demais" : "longas demais";
      break;
    case LeftOut::kOutsideCp1252:
      // This phrase and the one for a full file read the same for one entry or many, so they need
      // no choice by n.
      why = "com caractere fora do código 1252";
      break;
    case LeftOut::kDuplicate:
      why = n == 1 ? "repetida" : "repetidas";
      break;
    case LeftOut::kUnreadable:
      why = n == 1 ? "ilegível" : "ilegíveis";
      break;
    case LeftOut::kFileFull:
      why = "além dos 65535 versículos";
      break;
  }
  return Number(n) + " " + why;
}

// The wording for an import of entries, handed to PrintImport together with EntryLeftOut as the
// function that words the reasons.
constexpr ImportWords kEntries{"Adicionadas", "entrada", "entradas", "Nenhuma entrada adicionada",
                               EntryLeftOut};

int Import(const std::string& source, const std::string& file, bool translit, std::ostream& out,
           std::ostream& err) {
  SourceFacts facts;
  const ImportOutcome outcome = ImportVerses(source, file, translit, &facts);
  // ImportVerses fills facts through the pointer. The source is described only if it was read,
  // since otherwise its format and line counts would say nothing about it.
  if (facts.read) out << "Fonte: " << ShowPath(source) << " (" << SourceKind(facts) << ")\n";
  return PrintImport(kName, outcome, file, kEntries, out, err);
}

}  // namespace

// Tries the personal folder first, then the checker's own folder. The path is returned without
// testing that the file exists; Check reports a missing one, and Import may create it.
std::string DefaultVerseFile(services::ProgramModule& program) {
  const std::filesystem::path self(program.FileName());
  // When the program's own path is unknown the bare name is used, which resolves against the
  // current directory.
  if (self.empty()) return "LUMEVAW.TXT";
  // The package's checker serves the personal folder that the user's menu
  // opens, so that it checks and imports the verses the user sees.
  const std::string personal = MenuPersonalFolder(self.parent_path().string());
  if (!personal.empty()) return personal + "/LUMEVAW.TXT";
  return (self.parent_path() / "LUMEVAW.TXT").string();
}

// Builds the text without a verdict, which Check adds once it knows that the whole file was read.
// Findings keep the order the report holds them in.
std::string FormatReport(const CheckReport& report) {
  std::string text = "Arquivo: " + ShowPath(report.path) + "\n";
  if (report.countValue) text += CountSummary(report);
  for (const Finding& finding : report.findings) {
    text += "linha " + std::to_string(finding.line) + ": " + finding.message + "\n";
  }
  // Blank references are a note and not a finding: they leave the exit code at 0 if nothing else
  // was found.
  if (report.blankReferences > 0) {
    text += "Nota: " + Plural(report.blankReferences, "versículo não tem", "versículos não têm") +
            " referência (colunas 1 a 24 em branco); o programa mostra o texto como foi "
            "escrito.\n";
  }
  return text;
}

int RunCommand(const std::vector<std::string>& args, services::ProgramModule& program,
               std::ostream& out, std::ostream& err) {
  // This has to precede Parse, whose list of switches does not include the Bible options.
  if (AsksForBibles(args)) return RunBibleProgram(args, program, out, err);
  const Arguments parsed = Parse(args);
  // A value here is the exit code and ends the run. It must stay ahead of the branches below,
  // because after a parse error words may be too short to index.
  if (auto answered = AnswerCommandLine(parsed, kName, kHelp, "", out, err)) return *answered;
  if (parsed.import) {
    // The second word is optional, so the default file is worked out only when it is absent.
    return Import(parsed.words[0],
                  parsed.words.size() > 1 ? parsed.words[1] : DefaultVerseFile(program),
                  parsed.translit, out, err);
  }
  if (parsed.fix) return Fix(parsed.words[0], parsed.words[1], parsed.force, out, err);
  return Check(parsed.words.empty() ? DefaultVerseFile(program) : parsed.words[0], program, out,
               err);
}

}  // namespace checker
