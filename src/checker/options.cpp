// SPDX-License-Identifier: MIT
#include "checker/options.h"

#include "checker/cp1252_text.h"

namespace checker {

std::string ParseFlags(const std::vector<std::string>& args, std::initializer_list<Flag> flags,
                       std::vector<std::string>& words) {
  std::string error;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    bool known = false;
    for (const Flag& flag : flags) {
      if (arg == flag.name) {
        *flag.set = true;
        known = true;
      }
    }
    if (!known && error.empty()) error = "opção desconhecida: " + ShowPath(arg);
  }
  return error;
}

int RefuseArguments(const std::string& program, const std::string& error, std::ostream& err) {
  err << program << ": " << error << "\n"
      << "Use \"" << program << " --help\" para ver como usar.\n";
  return 2;
}

}  // namespace checker
