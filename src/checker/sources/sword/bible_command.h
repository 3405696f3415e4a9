// SPDX-License-Identifier: MIT
// The command lumevaw-biblias, which lumevaw-check runs for --bibles and
// --import-bible: its arguments, what it prints and its exit code.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "services/services.h"

namespace checker::bible {

// args without the program's name; `name` is the command as the user
// called it, for the messages. Returns the exit code.
int RunBibleCommand(const std::string& name, const std::vector<std::string>& args,
                    services::ProgramModule& program, std::ostream& out, std::ostream& err);

}  // namespace checker::bible
