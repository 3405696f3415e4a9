// SPDX-License-Identifier: MIT
// lumevaw-biblias: verses of the Bibles installed for the SWORD library,
// for lumevaw-check --bibles and --import-bible. See bible_command.h.
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>

#include "checker/sources/sword/bible_command.h"
#include "services/posix_services.h"

int main(int argc, char** argv) {
  // lumevaw-check runs this program under its own name.
  const std::string name =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "lumevaw-biblias";
  try {
    services::PosixProgramModule program;
    return checker::bible::RunBibleCommand(name, std::vector<std::string>(argv + 1, argv + argc),
                                           program, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << name << ": memória insuficiente\n";
  } catch (const std::exception& error) {
    std::cerr << name << ": erro inesperado: " << error.what() << "\n";
  }
  return 2;
}
