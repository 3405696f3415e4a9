// SPDX-License-Identifier: MIT
// The options a benchmark reads itself, taken out of its arguments before
// Google Benchmark reads the rest.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

// Takes out of argv every argument that is one of `names`: a flag
// ("--smoke") or, for a name that ends in "=", an option with its value
// ("--rounds=5"). Returns the value of each one given ("" for a flag), by
// its name.
inline std::map<std::string, std::string> TakeOwnOptions(int& argc, char** argv,
                                                         std::initializer_list<std::string> names) {
  std::map<std::string, std::string> given;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    bool own = false;
    for (const std::string& name : names) {
      if (arg == name || (name.back() == '=' && arg.rfind(name, 0) == 0)) {
        given[name] = arg.substr(name.size());
        own = true;
        break;
      }
    }
    if (!own) argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  return given;
}
