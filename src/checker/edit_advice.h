// SPDX-License-Identifier: MIT
// What the checker tells someone who may not change a verse file: how to
// change it all the same.
#pragma once

#include <string>

#include "services/services.h"

namespace checker {

// A path as the shell reads it back, for the commands that the advice gives.
std::string ShellWord(const std::string& path);

// Whether the one who runs the checker may write to path.
bool CanWrite(const std::string& path);

// How someone who may not change the verse file gets verses changed all the
// same: as the administrator, or in a personal folder of their own, which the
// menu script beside the running checker (`program`) makes with a copy of
// the program. Each line ends in a line feed.
std::string EditAdvice(const std::string& file, services::ProgramModule& program);

}  // namespace checker
