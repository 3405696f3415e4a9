// SPDX-License-Identifier: MIT
// A file that a command reads whole and then replaces with a changed copy (the verse file of
// --import and
// --import-bible, the OUT of --fix --force): held under an exclusive lock from the read to the
// swap, so that two commands on one file take turns, and replaced only while the file at its path
// is still the one read.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "checker/new_file.h"  // WriteResult

namespace checker {

class HeldFile {
 public:
  struct Refusal {
    int exitCode =
        2;  // 1: larger than the limit; 2: cannot be read, or the caller may not replace it
    std::string
        error;  // in Portuguese: the path and the reason, with the advice the plain check gives
  };
  // Opens path, takes an exclusive lock on it (waiting while another command holds it), then reads
  // it whole: at most `limit` bytes, a larger file refused from its size before any byte is read. A
  // path with no file yet is held as empty (Existed() false); Replace creates it. Refused, before
  // anything is read, when the caller may not write the file (or, for a new file, its folder).
  static std::variant<HeldFile, Refusal> Open(const std::string& path, std::size_t limit);
  HeldFile(HeldFile&&) noexcept;
  HeldFile& operator=(HeldFile&&) noexcept;
  ~HeldFile();  // releases the lock

  const std::string& Bytes() const;  // what was read (empty for a new file)
  bool Existed() const;
  const std::string& Path() const;  // the file really held: links followed

  // Puts `bytes` in the file's place whole or not at all, keeping its mode and (as far as the
  // caller may) its owner and group. When the file at the path is no longer the one that was read
  // (another program saved it meanwhile: inode, size or time differ), nothing is lost: the outcome
  // is kFailed with a Portuguese message saying so, and the file found there is left as it is.
  WriteResult Replace(std::string_view bytes);

 private:
  struct State;
  std::unique_ptr<State> state_;
  explicit HeldFile(std::unique_ptr<State> state);
};

}  // namespace checker
