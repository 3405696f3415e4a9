// SPDX-License-Identifier: MIT
#include "checker/options.h"

#include "build_facts.h"
#include "checker/cp1252_text.h"

namespace checker {

namespace {

// Compares the whole argument, so "--fix=1" does not match "--fix". False tells the caller that no
// flag of the program has this name.
bool SetFlag(const std::string& arg, std::initializer_list<Flag> flags) {
  for (const Flag& flag : flags) {
    if (arg == flag.name) {
      *flag.set = true;
      return true;
    }
  }
  return false;
}

}  // namespace

void ParseCommandLine(const std::vector<std::string>& args, std::initializer_list<Flag> flags,
                      CommandLine& line) {
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // The test for an empty argument must come before arg[0] is looked at. Once "--" has been
    // seen, even "--help" lands here as a word.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      line.words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (!SetFlag(arg, flags) && line.error.empty()) {
      line.error = "opção desconhecida: " + ShowPath(arg);
    }
  }
}

std::optional<int> AnswerCommandLine(const CommandLine& line, const std::string& program,
                                     const char* help, const char* edition, std::ostream& out,
                                     std::ostream& err) {
  // Help wins over the version, and both win over a complaint: an unknown option together with
  // --help prints the help and returns 0.
  if (line.help) {
    out << help;
    return 0;
  }
  if (line.version) {
    out << program << " (Lumeva For Windows) " << build_facts::kVersion << edition << "\n";
    return 0;
  }
  if (line.error.empty()) return std::nullopt;
  err << program << ": " << line.error << "\n"
      << "Use \"" << program << " --help\" para ver como usar.\n";
  return 2;
}

}  // namespace checker
