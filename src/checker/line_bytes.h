// SPDX-License-Identifier: MIT
// The bytes of one line as the program reads it, and what the program makes
// of them: byte-order marks, UTF-8 sequences, undefined bytes, control
// characters, line feeds that end no line.
#pragma once

#include <cstdint>
#include <string_view>

#include "checker/findings.h"

namespace checker {

// At most one finding of each kind for the line.
void CheckLineBytes(std::uint64_t lineNumber, std::string_view line, Findings& findings);

}  // namespace checker
