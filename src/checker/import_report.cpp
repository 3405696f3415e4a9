// SPDX-License-Identifier: MIT
#include "checker/import_report.h"

#include "checker/cp1252_text.h"
#include "checker/wording.h"

namespace checker {

namespace {

// `leftOut` is a map, so the reasons come in the order of the LeftOut enumerators. With 10
// entries, 7 added, 1 empty and 2 duplicates, the result is "; de fora: 3 (" and then the two
// phrases from `words.reason`, joined by ", ".
std::string LeftOutSummary(const ImportOutcome& outcome, const ImportWords& words) {
  std::string summary;
  for (const auto& [why, n] : outcome.leftOut) {
    summary += (summary.empty() ? "" : ", ") + words.reason(why, n);
  }
  return "; de fora: " + Number(outcome.entries - outcome.added) + " (" + summary + ")";
}

}  // namespace

void PrintNothingWritten(const std::string& program, const std::string& why,
                         const std::string& target, std::ostream& err) {
  err << program << ": " << why << "\n"
      << program << ": nada foi escrito em " << ShowPath(target) << "\n";
}

int PrintImport(const std::string& program, const ImportOutcome& outcome,
                const std::string& verseFile, const ImportWords& words, std::ostream& out,
                std::ostream& err) {
  // Printed before the error is looked at, so the entries left out are still named when the write
  // itself failed.
  for (const ImportNote& note : outcome.notes) out << note.from << ": " << note.message << "\n";
  if (!outcome.error.empty()) {
    // `outcome.verseFile` is empty when the file could not be held; the path the caller gave is
    // named then.
    PrintNothingWritten(program, outcome.error,
                        outcome.verseFile.empty() ? verseFile : outcome.verseFile, err);
    return outcome.exitCode;
  }
  const bool someLeft = outcome.added < outcome.entries;
  out << "Arquivo: " << ShowPath(outcome.verseFile) << (outcome.newFile ? " (novo)" : "") << "\n";
  if (!outcome.written && words.noneAdded != nullptr) {
    out << words.noneAdded << " de " << Number(outcome.entries);
  } else {
    out << words.added << ": " << Plural(outcome.added, words.one, words.many) << " de "
        << Number(outcome.entries);
  }
  // The summary opens with "; " because it continues the sentence begun above, which the full stop
  // below ends either way.
  if (someLeft) out << LeftOutSummary(outcome, words);
  out << ".\n";
  // With no error, this means that nothing was added, so the counts below would have no change to
  // tell.
  if (!outcome.written) {
    out << "Nada foi escrito: o arquivo de versículos ficou como estava.\n";
    return outcome.exitCode;
  }
  if (outcome.withoutReference > 0) {
    out << "Sem referência, pois a fonte não dá uma: "
        << Plural(outcome.withoutReference, "versículo adicionado", "versículos adicionados")
        << "; o programa mostra só o texto.\n";
  }
  out << "O arquivo tinha " << Plural(outcome.versesBefore, "versículo", "versículos")
      << " e agora tem " << Number(outcome.versesNow) << ".\n";
  return outcome.exitCode;
}

}  // namespace checker
