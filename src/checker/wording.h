// SPDX-License-Identifier: MIT
// The words of the checker's messages: numbers, plurals, quoted bytes,
// columns, and what counts as a blank in a verse line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace checker {

std::string Number(std::uint64_t n);
// "1 verso", "3 versos".
std::string Plural(std::uint64_t n, const std::string& one, const std::string& many);
// Bytes as the program shows them, between « and », at most maxCharacters.
std::string Quote(std::string_view bytes, std::size_t maxCharacters = 60);
// A byte offset as the column the one who keeps the file sees: "coluna 1".
std::string Column(std::size_t offset);

// A blank is a space or a tab.
bool IsBlank(char c);
bool IsBlankLine(std::string_view line);
std::string_view Trim(std::string_view s);

}  // namespace checker
