// Fixtures for the verse logic: a scratch folder with files written byte for
// byte, a clock pinned to a time of day, a warning box that records, and a
// file service that can be told to fail.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "T2_1_verse.h"
#include "platform/posix_services.h"

namespace fixtures {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumevaw-XXXXXX").string();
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

class PinnedClock final : public platform::Clock {
 public:
  platform::TimeOfDay time;
  platform::TimeOfDay Now() override { return time; }
};

class RecordingWarnings final : public platform::WarningBox {
 public:
  struct Shown {
    std::string text, caption;
  };
  std::vector<Shown> shown;
  void Show(const std::string& text, const std::string& caption) override {
    shown.push_back({text, caption});
  }
};

// The real files, with a read or a close refused on request.
class FaultyFiles final : public platform::FileService {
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
  platform::PosixFileService real_;
};

inline int OpenDescriptorCount() {
  int count = 0;
  if (DIR* dir = ::opendir("/proc/self/fd")) {
    while (::readdir(dir)) ++count;
    ::closedir(dir);
  }
  return count;
}

}  // namespace fixtures
