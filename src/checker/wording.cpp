// SPDX-License-Identifier: MIT
// The words of the checker's messages (see wording.h).
#include "checker/wording.h"

#include <algorithm>

#include "checker/cp1252_text.h"

namespace checker {

// Small helpers that put counts, offsets and raw bytes into message text, and decide what is blank
// for the checks that trim or skip.
std::string Number(std::uint64_t n) { return std::to_string(n); }

// Only 1 takes the singular; zero reads "0 versos".
std::string Plural(std::uint64_t n, const std::string& one, const std::string& many) {
  return Number(n) + " " + (n == 1 ? one : many);
}

std::string Quote(std::string_view bytes, std::size_t maxCharacters) {
  return "«" + ShowCp1252(bytes, maxCharacters) + "»";
}

// Offsets count from 0 and columns from 1. npos would wrap round to "coluna 0".
std::string Column(std::size_t offset) { return "coluna " + Number(offset + 1); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// An empty line counts as blank.
bool IsBlankLine(std::string_view line) { return std::all_of(line.begin(), line.end(), IsBlank); }

// The result views the caller's bytes and must not outlive them.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace checker
