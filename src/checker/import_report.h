// SPDX-License-Identifier: MIT
// What an import prints: its notes, the file, how many were added and why
// the others were left out, or why nothing was written. lumevaw-check
// --import and lumevaw-biblias --import-bible say it the same way; only the
// word for what is imported (an entry, a verse) and its reasons differ.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "checker/import.h"

namespace checker {

struct ImportWords {
  const char* added;  // "Adicionadas", agreeing with the noun
  const char* one;    // "entrada"
  const char* many;   // "entradas"
  // The line that says none was added ("Nenhuma entrada adicionada"), or
  // nullptr to say it as "<added>: 0 <many> de N".
  const char* noneAdded;
  // Why `n` of them were left out: "2 repetidas".
  std::string (*reason)(LeftOut why, std::uint64_t n);
};

// A refusal: why, and that nothing was written in `target`.
void PrintNothingWritten(const std::string& program, const std::string& why,
                         const std::string& target, std::ostream& err);

// Prints the outcome of an import into `verseFile` and returns its exit code.
int PrintImport(const std::string& program, const ImportOutcome& outcome,
                const std::string& verseFile, const ImportWords& words, std::ostream& out,
                std::ostream& err);

}  // namespace checker
