// SPDX-License-Identifier: MIT
// lumevaw-check --fix under attack: a FIFO traded in and out of the copy's
// place while the copy is written, and the real binary killed while it
// writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "checker/fix.h"
#include "support/verse_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

using fixtures::ReadBytes;

using fixtures::EntriesOf;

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
  int written = 0, refused = 0, other = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while ((written < 200 || refused < 200) && Clock::now() < deadline) {
    const int code = checker::FixVerseFile(in, out, true).exitCode;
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

// The names of the temporary files in a folder.
std::vector<std::string> TemporariesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : EntriesOf(folder)) {
    if (name.starts_with(".lumevaw-check-")) names.push_back(name);
  }
  return names;
}

pid_t StartChecker(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string binary = LUMEVAW_CHECK_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The signals it is sent act on it, even where this test was started to
  // ignore them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals, none;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, signal);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (::posix_spawn(&pid, binary.c_str(), &actions, &attributes, argv.data(), environ) != 0) {
    pid = -1;
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for the process to end, up to the deadline; then kills it outright.
int WaitFor(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "lumevaw-check did not end";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return status;
}

// lumevaw-check --fix --force writes a copy of some 15 MB over an old one,
// and is killed by SIGINT, SIGTERM or SIGHUP once its temporary file is
// there, at once or a little later: the copy is always the old one or the
// new one, whole, never a torn one; it removes its temporary file, and ends
// by the signal as it would have.
TEST(FixUnderAttack, KilledWhileWritingLeavesTheOldCopyOrTheNewOneAndNoTemporary) {
  fixtures::ScratchDir dir;
  std::string verses = "65535\n";
  for (int k = 1; k <= 65535; ++k) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += "texto do verso " + std::to_string(k) + " ";
    verses += fixtures::Verse(k, text) + "\n";
  }
  const std::string in = dir.Write("IN.TXT", verses);
  const std::string out = dir.File("OUT.TXT");
  const std::string old = "1\r\n" + fixtures::Verse(1, "antigo") + "\r\n";
  auto fixed = checker::FixVerseBytes(verses);
  ASSERT_TRUE(std::holds_alternative<checker::FixedFile>(fixed));
  const std::string fresh = std::get<checker::FixedFile>(fixed).bytes;

  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  std::mt19937 random(19);
  std::uniform_int_distribution<int> delay(0, 80000);  // microseconds
  int oldCopies = 0, newCopies = 0, torn = 0, leftovers = 0, runs = 0;
  const auto end = Clock::now() + std::chrono::seconds(60);
  for (; runs < 60 && Clock::now() < end; ++runs) {
    dir.Write("OUT.TXT", old);
    const int signal = signals[runs % 3];
    const pid_t pid = StartChecker({"--fix", "--force", in, out});
    ASSERT_GT(pid, 0);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int status = 0;
    bool ended = false;
    while (TemporariesIn(dir.File("")).empty() && Clock::now() < deadline) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        ended = true;
        break;
      }
    }
    if (!ended) {
      std::this_thread::sleep_for(std::chrono::microseconds(runs % 4 == 0 ? 0 : delay(random)));
      ::kill(pid, signal);
      status = WaitFor(pid, deadline);
      // It ends by the signal, unless it was through before the signal came.
      if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "run " << runs;
      }
    }
    const std::string copy = ReadBytes(out);
    (copy == old ? oldCopies : copy == fresh ? newCopies : torn) += 1;
    for (const std::string& name : TemporariesIn(dir.File(""))) {
      ++leftovers;
      std::filesystem::remove(dir.File(name));
    }
  }
  std::cout << runs << " runs: " << oldCopies << " old copies, " << newCopies << " new, " << torn
            << " torn; " << leftovers << " temporary files left\n";
  EXPECT_GE(runs, 10);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(leftovers, 0);
  EXPECT_GT(oldCopies, 0) << "no signal came while the copy was written";
}

// Sources of 64 MiB, the most an import reads, made of what a spreadsheet's
// parser keeps for each character: separators, and quotes over line ends.
// The import must stay within a small multiple of the source's size: here
// the address space the checker may take is held to 12 times it.
TEST(ImportOfAHostileSource, TakesASmallMultipleOfItsSize) {
  fixtures::ScratchDir dir;
  const std::size_t size = std::size_t{64} << 20;
  std::string quotes;
  for (std::size_t i = 0; i < size / 2; ++i) quotes += "\"\n";
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"virgulas.csv", std::string(size, ',')}, {"aspas.csv", quotes}}) {
    const std::string source = dir.Write(name, bytes);
    const std::string command = "ulimit -v " + std::to_string(12 * size / 1024) + "; " +
                                LUMEVAW_CHECK_BINARY + " --import " + source + " " +
                                dir.File("LUMEVAW.TXT") + " >/dev/null 2>" + dir.File("err");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << name;
    EXPECT_LE(WEXITSTATUS(status), 1) << name << ": " << ReadBytes(dir.File("err"));
    std::filesystem::remove(source);
  }
}

}  // namespace
