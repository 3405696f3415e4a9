// SPDX-License-Identifier: MIT
// A file written whole or not at all: through a temporary file in the same
// folder, renamed to its name at the end.
#pragma once

#include <string>
#include <string_view>

namespace checker {

struct WriteResult {
  enum class Outcome { kWritten, kExists, kFailed };
  Outcome outcome = Outcome::kFailed;
  std::string error;  // in Portuguese, when not written
};

// Writes bytes to path. An existing file at path is replaced only when
// replace is set; otherwise, and even when one appears while writing, the
// outcome is kExists. Only a regular file is ever replaced: a folder, a
// FIFO, a socket, a device or a link at path is left as it is, and the
// outcome is kFailed. The file written over an old one keeps the old one's
// permissions and, as far as the caller may, its owner and group. On any
// failure nothing is left behind: no half-written file, no temporary file.
WriteResult WriteNewFile(const std::string& path, std::string_view bytes, bool replace);

}  // namespace checker
