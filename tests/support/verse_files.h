// SPDX-License-Identifier: MIT
// Verse lines and verse files, byte for byte (code page 1252), for the tests
// and the benchmarks.
#pragma once

#include <string>
#include <vector>

#include "T2_1_verse.h"

namespace fixtures {

// A verse line: the reference padded to its 24 characters, then the text.
inline std::string Verse(const std::string& reference, const std::string& text) {
  return reference + std::string(kReferenceLength - reference.size(), ' ') + text;
}

// Verse line k of a numbered verse file: the reference "Ref k", and the text
// "Verse k" unless another is given.
inline std::string Verse(int k, const std::string& text = "") {
  return Verse("Ref " + std::to_string(k), text.empty() ? "Verse " + std::to_string(k) : text);
}

// A verse file of these verse lines under a count line that counts them,
// each line ending CR LF.
inline std::string VerseFileBytes(const std::vector<std::string>& verses) {
  std::string bytes = std::to_string(verses.size()) + "\r\n";
  for (const auto& verse : verses) bytes += verse + "\r\n";
  return bytes;
}

// A verse file of the given count line and the numbered verse lines 1 to
// `verses`, each line ending in `end`.
inline std::string VerseFileBytes(const std::string& countLine, int verses,
                                  const std::string& end = "\r\n") {
  std::string bytes = countLine + end;
  for (int k = 1; k <= verses; ++k) bytes += Verse(k) + end;
  return bytes;
}

}  // namespace fixtures
