// SPDX-License-Identifier: MIT
// The command line of the checker's programs: flags, the words between them,
// and the refusal of wrong arguments, said the same way by each program.
#pragma once

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace checker {

struct Flag {
  const char* name;  // "--fix", "-h"
  bool* set;         // made true when the flag is given
};

// A command line as read: --help (or -h) and --version, which every program
// of the checker knows, the words between the flags, and the first complaint.
struct CommandLine {
  bool help = false, version = false;
  std::vector<std::string> words;
  std::string error;  // "" when every option is known
};

// Reads `args` into `line`: --help, -h, --version and the program's own
// `flags` set their bools; every other word goes, in order, into line.words;
// after "--" every argument is a word, and so are "-" and "". An unknown
// option makes line.error.
void ParseCommandLine(const std::vector<std::string>& args, std::initializer_list<Flag> flags,
                      CommandLine& line);

// Answers a command line that asks for the help or the version, or holds a
// wrong argument: the help, the version line ("PROGRAM (Lumeva For Windows)
// VERSION" and `edition`), or the complaint and where the help is. Returns
// the exit code, or nothing when the line asks for the program's own work.
std::optional<int> AnswerCommandLine(const CommandLine& line, const std::string& program,
                                     const char* help, const char* edition, std::ostream& out,
                                     std::ostream& err);

}  // namespace checker
