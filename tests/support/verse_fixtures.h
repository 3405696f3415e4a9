// SPDX-License-Identifier: MIT
// Fixtures for the verse logic: a scratch folder with files written and read
// byte for byte, a clock pinned to a time of day, a warning box that records, a file
// service that can be told to fail, and the generator states and times of
// day that pick a given verse.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "T2_1_verse.h"
#include "services/posix_services.h"
#include "support/verse_files.h"

namespace fixtures {

class ScratchDir {
 public:
  // In the system's temporary folder, or in `base` (a folder of another file system).
  explicit ScratchDir(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
    std::string pattern = (base / "lumevaw-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }

 private:
  std::filesystem::path path_;
};

// A file's bytes, all of them (none when it cannot be read).
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The names in a folder, sorted.
inline std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class PinnedClock final : public services::Clock {
 public:
  services::TimeOfDay time;
  services::TimeOfDay Now() override { return time; }
};

class RecordingWarnings final : public services::WarningBox {
 public:
  struct Shown {
    std::string text, caption;
  };
  std::vector<Shown> shown;
  void Show(const std::string& text, const std::string& caption) override {
    shown.push_back({text, caption});
  }
};

// A program whose file is where the test says.
class PretendProgram final : public services::ProgramModule {
 public:
  std::string path;
  std::string FileName() override { return path; }
};

// The real files, with a read or a close refused on request.
class FaultyFiles final : public services::FileService {
 public:
  int failReadNumber = 0;  // the n-th read (from 1) fails; 0: none
  int readError = 30;
  int closeError = 0;
  int reads = 0;
  int openHandles = 0;

  Opened OpenForReading(const std::string& name) override {
    auto opened = real_.OpenForReading(name);
    if (opened.error == 0) ++openHandles;
    return opened;
  }
  Read ReadSome(int handle, char* buffer, std::size_t size) override {
    if (++reads == failReadNumber) return {0, readError};
    return real_.ReadSome(handle, buffer, size);
  }
  int Close(int handle) override {
    --openHandles;
    real_.Close(handle);
    return closeError;
  }

 private:
  services::PosixFileService real_;
};

// A time of day whose seed makes the generator pick `pick` out of `count`.
inline services::TimeOfDay TimeThatPicks(std::uint16_t count, std::uint16_t pick) {
  for (unsigned s = 0; s < 60; ++s) {
    for (unsigned h = 0; h < 100; ++h) {
      for (unsigned m = 0; m < 60; ++m) {
        RandomState = (s << 24) | (h << 16) | (12u << 8) | m;
        if (RandomBelow(count) == pick) return {12, m, s, h};
      }
    }
  }
  throw std::runtime_error("no time of day picks " + std::to_string(pick));
}

// The state from which the generator picks `pick` out of `count`.
inline std::uint32_t StateThatPicks(std::uint16_t count, std::uint16_t pick) {
  const std::uint32_t next =
      static_cast<std::uint32_t>(((static_cast<std::uint64_t>(pick) << 32) + count - 1) / count);
  std::uint32_t inverse = 134775813u;  // Newton's iteration for the inverse mod 2^32
  for (int i = 0; i < 5; ++i) inverse *= 2u - 134775813u * inverse;
  return (next - 1u) * inverse;
}

inline int OpenDescriptorCount() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (::readdir(dir)) ++count;
    ::closedir(dir);
  }
  return count;
}

}  // namespace fixtures
