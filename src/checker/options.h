// SPDX-License-Identifier: MIT
// The command line of the checker's programs: flags, the words between them,
// and the refusal of wrong arguments, said the same way by each program.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace checker {

struct Flag {
  const char* name;  // "--fix", "-h"
  bool* set;         // made true when the flag is given
};

// Sets the flags `args` gives and puts every other word, in order, into
// `words`; after "--" every argument is a word, and so are "-" and "".
// Returns the first unknown option's complaint, or "" when there is none.
std::string ParseFlags(const std::vector<std::string>& args, std::initializer_list<Flag> flags,
                       std::vector<std::string>& words);

// The complaint about wrong arguments, and where the help is. Returns 2.
int RefuseArguments(const std::string& program, const std::string& error, std::ostream& err);

}  // namespace checker
