// SPDX-License-Identifier: MIT
// The verse file's bytes and lines (see verse_file.h).
#include "checker/verse_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "checker/file_errors.h"
#include "services/posix_services.h"

namespace checker {

// Only a byte order mark at the very start counts, so UTF-16 saved without one gives false, as do
// files shorter than two bytes.
bool LooksLikeUtf16(std::string_view bytes) {
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

std::string_view ContentBeforeCtrlZ(std::string_view bytes) {
  // With no Ctrl+Z, find gives npos and substr keeps everything. The result is a view into the
  // caller's bytes, which must outlive it.
  return bytes.substr(0, bytes.find('\x1a'));
}

bool AuthorLines::Next(std::string_view* line, End* end) {
  // A line end that closes the content leaves nothing here, so "a\n" is one line, while "a\n\n" is
  // "a" and then an empty line.
  if (rest_.empty()) return false;
  ++number_;
  std::size_t at = 0;
  while (at < rest_.size() && rest_[at] != '\r' && rest_[at] != '\n') ++at;
  End how = End::kNone;
  std::size_t taken = at;  // the line, and then its end
  if (at < rest_.size()) {
    taken = at + 1;
    if (rest_[at] == '\n') {
      how = End::kLineFeed;
    } else if (at + 1 < rest_.size() && rest_[at + 1] == '\n') {
      how = End::kCrLf;
      // The pair is taken as one end; otherwise its line feed would come back as an empty line and
      // shift Number(). For "ab\r\ncd", at is 2 and taken 4, leaving "cd".
      ++taken;
    } else {
      how = End::kCarriageReturn;
    }
  }
  *line = rest_.substr(0, at);
  if (end) *end = how;
  rest_.remove_prefix(taken);
  return true;
}

std::string TooLargeToRead(std::size_t limit) {
  constexpr std::size_t kMiB = std::size_t{1024} * 1024;
  const std::string size = limit >= kMiB && limit % kMiB == 0
                               ? std::to_string(limit / kMiB) + " MiB"
                               : std::to_string(limit) + " bytes";
  return "o arquivo passa de " + size + ": não parece um arquivo de versículos";
}

std::variant<std::string, ReadRefusal> ReadWholeFile(const std::string& path, std::size_t limit) {
  const ReadRefusal tooLarge{1, TooLargeToRead(limit)};
  struct stat info {};
  // A failed stat is not refused here: the open below reports the error, and the zeroed info skips
  // the reserve. A pipe has no useful size, so only the loop holds it to the limit.
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uint64_t>(info.st_size) > limit) {
    return tooLarge;
  }
  services::PosixFileService files;
  auto opened = files.OpenForReading(path);
  if (opened.error != 0) return ReadRefusal{2, DescribeOpenFailure(path, opened.error)};
  std::string bytes;
  if (S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::string chunk(std::size_t{64} * 1024, '\0');
  std::variant<std::string, ReadRefusal> result;
  // Every outcome leaves by break, not return, so that the handle is closed below.
  for (;;) {
    auto read = files.ReadSome(opened.handle, chunk.data(), chunk.size());
    if (read.error != 0) {
      result = ReadRefusal{2, DescribeReadFailure(read.error)};
      break;
    }
    if (read.count == 0) {
      result = std::move(bytes);
      break;
    }
    // A file that grows while it is read is held to the limit all the same.
    if (bytes.size() + read.count > limit) {
      result = tooLarge;
      break;
    }
    bytes.append(chunk.data(), read.count);
  }
  files.Close(opened.handle);
  return result;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  // Inode numbers are unique only within one device, so both must match. False may also mean that
  // a path could not be examined.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

services::FileService::Opened BytesAsFile::OpenForReading(const std::string& /*name*/) {
  position_ = 0;
  return {0, 0};
}

services::FileService::Read BytesAsFile::ReadSome(int /*handle*/, char* buffer, std::size_t size) {
  // position_ never passes the end, so the subtraction cannot wrap. Ten bytes read by fours give
  // 4, 4, 2, then 0, which ReadWholeFile's kind of loop takes as the end.
  const std::size_t count = std::min(size, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return {count, 0};
}

int BytesAsFile::Close(int /*handle*/) { return 0; }

}  // namespace checker
