// SPDX-License-Identifier: MIT
// The command lumevaw-check: its arguments, its help, what it prints and
// its exit code. main() only hands the arguments over.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "checker/check.h"

namespace checker {

// The verse file beside the checker: LUMEVAW.TXT in the checker's folder,
// where it lies beside LUMEVAW.EXE.
std::string DefaultVerseFile();

// The report as the command prints it, one finding a line.
std::string FormatReport(const CheckReport& report);

// args without the program's name. Returns the exit code.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace checker
