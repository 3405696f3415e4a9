// SPDX-License-Identifier: MIT
// The verse file as the checker knows it, for the check, the fix and the
// import alike: its bytes read once, the content that the program reads (up
// to the first Ctrl+Z), its lines as their author meant them, and those
// bytes handed to the program's own reader, which gives the lines as the
// program reads them (a CR ends a line, a line feed alone does not, the first
// 255 characters of each). Each line's encoding lives in encoding.h, each
// byte's shown character in services/code_page_1252.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "services/services.h"

namespace checker {

// The start of a file saved as UTF-16, with two bytes a letter: FF FE or FE FF.
bool LooksLikeUtf16(std::string_view bytes);

// The bytes before the first Ctrl+Z: all the program ever reads.
std::string_view ContentBeforeCtrlZ(std::string_view bytes);

// The lines as their author meant them: a line ends at CR LF, at a CR alone
// or at a line feed alone, and is taken whole, however long. What follows the
// last line end is a last line when it is not empty.
class AuthorLines {
 public:
  enum class End { kCrLf, kCarriageReturn, kLineFeed, kNone };
  explicit AuthorLines(std::string_view content) : rest_(content) {}
  // The next line and how it ended; false when no line is left.
  bool Next(std::string_view* line, End* end = nullptr);
  // The number of the line last given, from 1.
  std::uint64_t Number() const { return number_; }

 private:
  std::string_view rest_;
  std::uint64_t number_ = 0;
};

// The largest file the checker reads whole: a full verse file, 65535 verses
// of 255 characters, is about 16 MiB.
inline constexpr std::size_t kWholeFileLimit = std::size_t{64} * 1024 * 1024;

// Why a file larger than limit is not read: "o arquivo passa de 64 MiB: não
// parece um arquivo de versículos" (in bytes when the limit is no whole
// number of MiB).
std::string TooLargeToRead(std::size_t limit);

// A file that could not be read whole. exitCode: 1 larger than the limit
// (said from its size, before any byte is read); 2 not readable.
struct ReadRefusal {
  int exitCode = 2;
  std::string error;  // in Portuguese, without the path
};
std::variant<std::string, ReadRefusal> ReadWholeFile(const std::string& path,
                                                     std::size_t limit = kWholeFileLimit);

// Both paths name one file (links followed).
bool SameFile(const std::string& a, const std::string& b);

// Bytes already read, served as the one file of a file service, so that the
// program's own reader (TextFile) and the check read them without a second
// read of the disk.
class BytesAsFile final : public services::FileService {
 public:
  explicit BytesAsFile(std::string_view bytes) : bytes_(bytes) {}
  Opened OpenForReading(const std::string& name) override;
  Read ReadSome(int handle, char* buffer, std::size_t size) override;
  int Close(int handle) override;

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace checker
