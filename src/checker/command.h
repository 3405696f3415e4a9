// SPDX-License-Identifier: MIT
// The command lumevaw-check: its arguments, its help, what it prints and
// its exit code. main() only hands the arguments over.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "checker/check.h"

namespace checker {

// The verse file beside the checker: LUMEVAW.TXT in the folder of the
// checker's own file, where it lies beside LUMEVAW.EXE; for the package's
// checker, that of the personal folder that the user's menu opens, if any.
std::string DefaultVerseFile(services::ProgramModule& program);

// The report as the command prints it, one finding a line.
std::string FormatReport(const CheckReport& report);

// args without the program's name; `program` is the running checker's own
// file. Returns the exit code.
int RunCommand(const std::vector<std::string>& args, services::ProgramModule& program,
               std::ostream& out, std::ostream& err);

}  // namespace checker
