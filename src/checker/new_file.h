// SPDX-License-Identifier: MIT
// A file written whole or not at all: a copy made beside it, unnamed where
// the file system allows, that then takes its name or trades places with it.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace checker {

struct WriteResult {
  enum class Outcome { kWritten, kExists, kFailed };
  Outcome outcome = Outcome::kFailed;
  std::string error;  // in Portuguese, when not written
};

// The folder that holds path, where its copy is made: "." for a bare name.
std::string FolderOf(const std::string& path);

// Writes bytes to path. An existing file at path is replaced only when
// replace is set; otherwise, and even when one appears while writing, the
// outcome is kExists. Only a regular file is ever replaced: a folder, a
// FIFO, a socket, a device or a link at path is left as it is, and the
// outcome is kFailed. A file replaced is held under an exclusive lock while
// the copy is written, and is replaced only while it is still the file at
// path; when another program saved it meanwhile, the outcome is kFailed and
// its file stays. The file written over an old one keeps the old one's
// permissions and, as far as the caller may, its owner and group. On any
// failure nothing is left behind: no half-written file, no temporary file.
WriteResult WriteNewFile(const std::string& path, std::string_view bytes, bool replace);

// A path held for a write: an exclusive lock (flock) on the regular file it
// names, or, while it names none, on its folder, so that commands that write
// one file take turns. Closing the descriptors lets the lock go.
struct HeldPath {
  int file = -1;        // the regular file at the path, locked; -1 for none
  int folder = -1;      // the path's folder, locked while it names no file
  struct stat info {};  // the file, once the lock was had

  HeldPath() = default;
  HeldPath(HeldPath&& other) noexcept;
  HeldPath& operator=(HeldPath&& other) noexcept;
  HeldPath(const HeldPath&) = delete;
  HeldPath& operator=(const HeldPath&) = delete;
  ~HeldPath();
  void Release();
};

// Takes the lock on what path names, waiting while another command holds
// it. After each wait it looks again: when the file it waited for was
// replaced meanwhile, it lets that one go and waits for the new one. A link
// at path is never followed. 0, or why not: an errno, EINVAL when path names
// no regular file, EAGAIN when it was replaced at every look.
int HoldPath(const std::string& path, HeldPath* held);
// Why HoldPath failed, in Portuguese.
std::string DescribeHoldFailure(int error);

// Puts bytes in the place of what held holds, whole or not at all: a new
// file at path when it holds none (kExists when one appeared meanwhile),
// otherwise the file held, and only while that is still the file at path:
// the same inode, size and modification time. The copy keeps the held
// file's permissions and, as far as the caller may, its owner and group;
// once written it is the file held, still locked.
WriteResult ReplaceHeld(const std::string& path, std::string_view bytes, HeldPath& held);

}  // namespace checker
