// SPDX-License-Identifier: MIT
// The corrected copy of a verse file: UTF-8 lines converted to code page
// 1252, line ends made CR LF, a byte-order mark dropped, the count set to
// the number of verse lines. The file itself is never touched.
//
// The fix reads the lines as their author meant them, which the program's
// reader by design does not: a line ends at CR LF, at a CR or at a line feed
// alone, and is taken whole, however long. As in the program, the content
// ends at the first Ctrl+Z; what lies behind it is left out of the copy.
// Blank lines at the end are no verses and are left out too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace checker {

struct FixedFile {
  std::string bytes;
  std::uint64_t verses = 0;
  std::vector<std::string> changes;  // what was changed, in Portuguese
};
struct FixRefusal {
  std::string reason;  // in Portuguese
};
std::variant<FixedFile, FixRefusal> FixVerseBytes(std::string_view file);

struct FixOutcome {
  // 0: OUT written. 1: nothing written, because OUT exists (and replace is
  // not set), or is FILE, or FILE holds something the fix cannot mend.
  // 2: nothing written, because FILE cannot be read or OUT cannot be written.
  int exitCode = 2;
  std::string error;  // in Portuguese, when nothing was written
  FixedFile fixed;    // when written
};
FixOutcome FixVerseFile(const std::string& file, const std::string& out, bool replace);

}  // namespace checker
