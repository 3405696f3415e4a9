// SPDX-License-Identifier: MIT
// lumevaw-check --fix under attack: a FIFO traded in and out of the copy's
// place while the copy is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "checker/fix.h"
#include "support/verse_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Another process trades a FIFO and a regular file in and out of the copy's
// place, as fast as it can, while --force writes the copy again and again:
// the copy replaces the regular file or is refused, and the FIFO lives on.
TEST(FixUnderAttack, NeverReplacesAFifoTradedIntoTheCopysPlace) {
  fixtures::ScratchDir dir;
  const std::string in = dir.Write("IN.TXT", "1\n" + fixtures::Verse("Ref 1:1", "Texto") + "\n");
  const std::string out = dir.Write("OUT.TXT", "old");
  const std::string spare = dir.File("SPARE");
  ASSERT_EQ(::mkfifo(spare.c_str(), 0600), 0);
  struct stat fifo {};
  ASSERT_EQ(::lstat(spare.c_str(), &fifo), 0);

  std::atomic<bool> stop = false;
  std::thread trader([&] {
    while (!stop) ::renameat2(AT_FDCWD, out.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE);
  });
  platform::PosixFileService files;
  int written = 0, refused = 0, other = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while ((written < 200 || refused < 200) && Clock::now() < deadline) {
    const int code = checker::FixVerseFile(in, out, true, files).exitCode;
    // 1: the copy seemed gone for a moment, and then was there again.
    (code == 0 ? written : code == 1 || code == 2 ? refused : other) += 1;
  }
  stop = true;
  trader.join();

  std::cout << written << " written, " << refused << " refused\n";
  EXPECT_EQ(other, 0);
  EXPECT_GT(written, 0);
  EXPECT_GT(refused, 0);
  int fifos = 0;
  for (const std::string& name : {out, spare}) {
    struct stat info {};
    ASSERT_EQ(::lstat(name.c_str(), &info), 0) << name;
    if (S_ISFIFO(info.st_mode)) {
      ++fifos;
      EXPECT_EQ(info.st_ino, fifo.st_ino);
    } else {
      EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
    }
  }
  EXPECT_EQ(fifos, 1);
  EXPECT_EQ(EntriesOf(dir.File("")), (std::vector<std::string>{"IN.TXT", "OUT.TXT", "SPARE"}));
}

}  // namespace
