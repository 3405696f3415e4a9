// SPDX-License-Identifier: MIT
// The scan behind the first Ctrl+Z.
#include "checker/behind_ctrl_z.h"

#include <cstring>
#include <vector>

#include "services/errors.h"

namespace checker {

namespace {

// Reads a file in blocks, looks for the first Ctrl+Z and feeds each byte behind it to Pieces,
// which splits them at CR and LF and writes its tallies straight into the result. Pieces keeps its
// state from one call to the next, so a piece may span two blocks.
constexpr std::size_t kFirstTextLimit = 80;

// The bytes behind the Ctrl+Z, piece by piece between CRs and LFs.
class Pieces {
 public:
  explicit Pieces(BehindCtrlZ* result) : result_(result) {}

  void Take(char c) {
    if (c == '\r' || c == '\n') {
      piece_.clear();
      isText_ = isFirstText_ = false;
      return;
    }
    const bool grows = piece_.size() < kFirstTextLimit;
    if (grows) piece_ += c;
    // Blanks, tabs and further Ctrl+Z bytes do not make a piece count. The first other byte counts
    // it, once, and the piece that finds textLines at 0 is the one quoted.
    if (!isText_ && c != ' ' && c != '\t' && c != '\x1a') {
      isText_ = true;
      isFirstText_ = result_->textLines++ == 0;
    }
    // Leading blanks are copied too, and a piece of 100 bytes leaves its first 80.
    if (isFirstText_ && grows) result_->firstText = piece_;
  }

 private:
  BehindCtrlZ* result_;
  std::string piece_;
  bool isText_ = false;
  bool isFirstText_ = false;
};

}  // namespace

BehindCtrlZ ScanBehindCtrlZ(const std::string& path, services::FileService& files) {
  BehindCtrlZ result;
  auto opened = files.OpenForReading(path);
  // A file that cannot be opened gives the same result as one without a Ctrl+Z.
  if (opened.error != 0) return result;
  struct Closer {
    services::FileService& files;
    int handle;
    ~Closer() { files.Close(handle); }
  } closer{files, opened.handle};

  std::vector<char> buffer(std::size_t{64} * 1024);
  Pieces pieces(&result);
  for (;;) {
    auto read = files.ReadSome(opened.handle, buffer.data(), buffer.size());
    if (read.error != 0) throw services::InOutError(read.error);
    if (read.count == 0) break;
    std::size_t from = 0;
    if (!result.found) {
      auto* z = static_cast<const char*>(std::memchr(buffer.data(), '\x1a', read.count));
      if (!z) continue;
      result.found = true;
      from = static_cast<std::size_t>(z - buffer.data()) + 1;
    }
    // With 10 bytes read and the Ctrl+Z at index 3, from is 4 and 6 bytes count.
    result.bytes += read.count - from;
    for (std::size_t i = from; i < read.count; ++i) pieces.Take(buffer[i]);
  }
  return result;
}

}  // namespace checker
