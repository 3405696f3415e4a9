// SPDX-License-Identifier: MIT
// lumevaw-check: checks, and on request corrects, the verse file of
// Lumeva For Windows. See command.h.
#include <exception>
#include <iostream>
#include <new>

#include "checker/command.h"
#include "services/posix_services.h"

int main(int argc, char** argv) {
  try {
    services::PosixProgramModule program;
    return checker::RunCommand(std::vector<std::string>(argv + 1, argv + argc), program, std::cout,
                               std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "lumevaw-check: memória insuficiente\n";
  } catch (const std::exception& error) {
    std::cerr << "lumevaw-check: erro inesperado: " << error.what() << "\n";
  }
  return 2;
}
