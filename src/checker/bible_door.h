// SPDX-License-Identifier: MIT
// --bibles and --import-bible: the verses of the Bibles installed for the
// SWORD library. They live in a program of their own, lumevaw-biblias,
// which an installation may leave out (it alone needs the SWORD library).
// lumevaw-check runs the one in its own folder, never one found on PATH,
// with the same arguments; where that folder has none, it says what to
// install.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "services/services.h"

namespace checker {

inline constexpr char kBibleProgram[] = "lumevaw-biblias";

bool AsksForBibles(const std::vector<std::string>& args);

// Returns only when lumevaw-biblias cannot be run: the exit code, 2, after
// saying why in Portuguese.
int RunBibleProgram(const std::vector<std::string>& args, services::ProgramModule& program,
                    std::ostream& out, std::ostream& err);

}  // namespace checker
