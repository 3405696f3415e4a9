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
#include "support/verse_files.h"
#include "support/verse_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

using fixtures::ReadBytes;

using fixtures::EntriesOf;

// Another process trades a FIFO and a regular file in and out of the copy's
// place, as fast as it can, while --force writes the copy again and again:
// the copy replaces the regular file or is refused, and the FIFO lives on.
// Should the trader keep the copy from coming back, what it put in the
// copy's place stays under the temporary name, which that run's refusal
// names: nothing of the other program's is ever removed.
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
  std::string refusals;
  while ((written < 200 || refused < 200) && Clock::now() < deadline) {
    const checker::FixOutcome outcome = checker::FixVerseFile(in, out, true);
    const int code = outcome.exitCode;
    // 1: the copy seemed gone for a moment, and then was there again.
    (code == 0 ? written : code == 1 || code == 2 ? refused : other) += 1;
    if (code != 0) refusals += outcome.error + "\n";
  }
  stop = true;
  trader.join();

  std::cout << written << " written, " << refused << " refused\n";
  EXPECT_EQ(other, 0);
  EXPECT_GT(written, 0);
  EXPECT_GT(refused, 0);
  std::vector<std::string> places = {out, spare};
  for (const std::string& name : EntriesOf(dir.File(""))) {
    if (name == "IN.TXT" || name == "OUT.TXT" || name == "SPARE") continue;
    EXPECT_TRUE(name.starts_with(".lumevaw-check-")) << name;
    EXPECT_NE(refusals.find(dir.File(name)), std::string::npos) << name << " was named by no run";
    places.push_back(dir.File(name));
  }
  int fifos = 0;
  for (const std::string& name : places) {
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
}

// The names of the temporary files in a folder.
std::vector<std::string> TemporariesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : EntriesOf(folder)) {
    if (name.starts_with(".lumevaw-check-")) names.push_back(name);
  }
  return names;
}

// Starts lumevaw-check with these arguments, and these words added to its
// environment (NAME=value).
pid_t StartChecker(const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {}) {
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
  std::vector<std::string> words = environment;
  for (char** word = environ; *word != nullptr; ++word) words.emplace_back(*word);
  std::vector<char*> envp;
  envp.reserve(words.size() + 1);
  for (std::string& word : words) envp.push_back(word.data());
  envp.push_back(nullptr);
  if (::posix_spawn(&pid, binary.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0) {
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

// How long one run of the checker takes, unkilled, up to a minute.
Clock::duration TimeOfARun(const std::vector<std::string>& args) {
  const auto start = Clock::now();
  const pid_t pid = StartChecker(args);
  if (pid <= 0) return {};
  WaitFor(pid, start + std::chrono::seconds(60));
  return Clock::now() - start;
}

// The environment that preloads these libraries into the checker.
std::vector<std::string> Preloading(const std::vector<std::string>& libraries) {
  std::string words = "LD_PRELOAD=";
  for (const std::string& library : libraries) words += library + ":";
  words.pop_back();
  return {words};
}

// Starts lumevaw-check and waits, up to 20 s, until it stops just before it
// makes its copy durable: its pid then, or -1 when it ended or took too long
// (it is then killed). The copy is written in full at that moment and has
// not yet taken the file's place. preloads: more libraries for the checker.
pid_t StartAndStopInTheWrite(const std::vector<std::string>& args,
                             std::vector<std::string> preloads = {}) {
  preloads.insert(preloads.begin(), LUMEVAW_STOP_BEFORE_FSYNC);
  const pid_t pid = StartChecker(args, Preloading(preloads));
  if (pid <= 0) return -1;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  int status = 0;
  for (;;) {
    const pid_t seen = ::waitpid(pid, &status, WNOHANG | WUNTRACED);
    if (seen == pid && WIFSTOPPED(status)) return pid;
    if (seen == pid) {
      ADD_FAILURE() << "lumevaw-check ended before it wrote its copy, status " << status;
      return -1;
    }
    if (Clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "lumevaw-check did not come to its write within 20 s";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// How the stopped checker holds its copy in folder: "unnamed" for an
// O_TMPFILE descriptor (its link reads "FOLDER/#NNNN (deleted)"), "named"
// for a temporary name in the folder, "none" when it holds no copy there.
std::string CopyHeldBy(pid_t pid, const std::string& folder) {
  const std::string real = std::filesystem::canonical(folder).string();
  std::error_code error;
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target.starts_with(real + "/#") && target.ends_with(" (deleted)")) return "unnamed";
  }
  return TemporariesIn(folder).empty() ? "none" : "named";
}

// Whether the file system of folder makes unnamed files (O_TMPFILE).
bool HasUnnamedFiles(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// lumevaw-check --fix --force stopped in the middle of its write, then sent
// SIGINT, SIGTERM or SIGHUP: it ends by the signal, as it would have, the
// old copy stays, whole, and no temporary file is left. Also where the file
// system has no unnamed files, so that the copy has a name all through the
// write and the signal's handler must remove it.
TEST(FixUnderAttack, SignalledInTheWriteLeavesTheOldCopyAndNoTemporary) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
  fixtures::ScratchDir dir;
  const std::string in = dir.Write("IN.TXT", "1\n" + fixtures::Verse("Ref 1:1", "Texto") + "\n");
  const std::string out = dir.File("OUT.TXT");
  const std::string old = "1\r\n" + fixtures::Verse(1, "antigo") + "\r\n";
  for (const bool unnamed : {true, false}) {
    const std::vector<std::string> preloads =
        unnamed ? std::vector<std::string>{} : std::vector<std::string>{LUMEVAW_NO_UNNAMED_FILES};
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(unnamed ? "as the file system is" : "without unnamed files") +
                   ", signal " + std::to_string(signal));
      dir.Write("OUT.TXT", old);
      const pid_t pid = StartAndStopInTheWrite({"--fix", "--force", in, out}, preloads);
      ASSERT_GT(pid, 0);
      EXPECT_EQ(CopyHeldBy(pid, dir.File("")),
                unnamed && HasUnnamedFiles(dir.File("")) ? "unnamed" : "named");
      ::kill(pid, signal);
      ::kill(pid, SIGCONT);
      const int status = WaitFor(pid, Clock::now() + std::chrono::seconds(20));
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
      EXPECT_EQ(ReadBytes(out), old);
      EXPECT_EQ(EntriesOf(dir.File("")), (std::vector<std::string>{"IN.TXT", "OUT.TXT"}));
    }
  }
}

// lumevaw-check --fix --force writes a copy of some 15 MB over an old one,
// and is sent SIGINT, SIGTERM or SIGHUP at a random moment of its run: the
// copy is always the old one or the new one, whole, never a torn one; it
// leaves no temporary file (the signals wait while the copy has a name),
// and ends by the signal as it would have. Which moments the signals meet
// is up to the machine's load; the moment in the write is tried above.
TEST(FixUnderAttack, SignalledAtAnyMomentLeavesTheOldCopyOrTheNewOneAndNoTemporary) {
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
  dir.Write("OUT.TXT", old);
  const auto run = TimeOfARun({"--fix", "--force", in, out});
  ASSERT_EQ(ReadBytes(out), fresh);
  std::uniform_int_distribution<std::int64_t> delay(
      0, std::chrono::duration_cast<std::chrono::microseconds>(run).count());
  int oldCopies = 0, newCopies = 0, torn = 0, leftovers = 0, runs = 0;
  const auto end = Clock::now() + std::chrono::seconds(60);
  for (; runs < 60 && Clock::now() < end; ++runs) {
    dir.Write("OUT.TXT", old);
    const int signal = signals[runs % 3];
    const pid_t pid = StartChecker({"--fix", "--force", in, out});
    ASSERT_GT(pid, 0);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    int status = 0;
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    if (::waitpid(pid, &status, WNOHANG) != pid) {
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
}

// A verse file of `verses` numbered verses, with some text to write.
std::string LongVerseFile(int verses) {
  std::vector<std::string> lines;
  for (int k = 1; k <= verses; ++k) {
    lines.push_back(fixtures::Verse(k, "um texto bem comprido para o verso " + std::to_string(k)));
  }
  return fixtures::VerseFileBytes(lines);
}

// A source of one verse a line, none with a reference: "<word> 1" to "<word> n".
std::string SourceOf(const std::string& word, int entries) {
  std::string text;
  for (int k = 1; k <= entries; ++k) text += word + " " + std::to_string(k) + "\n";
  return text;
}

// The file systems to write on: the temporary folder's, and tmpfs where it
// is another one.
std::vector<std::string> FileSystems() {
  std::vector<std::string> folders = {std::filesystem::temp_directory_path().string()};
  struct stat temporary {
  }, shm{};
  if (::stat("/dev/shm", &shm) == 0 && ::access("/dev/shm", W_OK) == 0 &&
      ::stat(folders[0].c_str(), &temporary) == 0 && shm.st_dev != temporary.st_dev) {
    folders.emplace_back("/dev/shm");
  }
  return folders;
}

// lumevaw-check --import killed by SIGKILL, which no handler sees.
class KilledImport : public testing::TestWithParam<std::string> {};

// Killed in the middle of its write, its copy written in full: the verse
// file is the old one, whole, and nothing is left beside it, for the copy
// had no name yet.
TEST_P(KilledImport, InTheWriteLeavesTheOldFileAndNothingElse) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
  fixtures::ScratchDir dir(GetParam());
  if (!HasUnnamedFiles(dir.File(""))) {
    GTEST_SKIP() << GetParam() << " has no unnamed files: the copy has a name all through the "
                 << "write, and a SIGKILL leaves it";
  }
  const std::string old = LongVerseFile(3);
  const std::string file = dir.Write("LUMEVAW.TXT", old);
  const std::string source = dir.Write("novos.txt", SourceOf("novo", 2));
  const pid_t pid = StartAndStopInTheWrite({"--import", source, file});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(CopyHeldBy(pid, dir.File("")), "unnamed");
  ::kill(pid, SIGKILL);
  const int status = WaitFor(pid, Clock::now() + std::chrono::seconds(20));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
  EXPECT_EQ(ReadBytes(file), old);
  EXPECT_EQ(EntriesOf(dir.File("")), (std::vector<std::string>{"LUMEVAW.TXT", "novos.txt"}));
}

// An import of 20,000 entries into a verse file of 40,000, killed at a
// random moment of the second half of its run: the verse file is the old
// one or the new one, whole, never a torn one. A kill in the microseconds
// between the copy's taking a name and its trade, or between the trade and
// the old file's removal, leaves that name behind; nothing can close those,
// so the names are counted, not held against it.
TEST_P(KilledImport, AtAnyMomentLeavesTheOldFileOrTheNewOne) {
  fixtures::ScratchDir dir(GetParam());
  const std::string old = LongVerseFile(40000);
  const std::string file = dir.Write("LUMEVAW.TXT", old);
  const std::string source = dir.Write("novos.txt", SourceOf("novo", 20000));
  const std::vector<std::string> args = {"--import", source, file};
  const auto run = TimeOfARun(args);
  const std::string fresh = ReadBytes(file);
  ASSERT_TRUE(fresh.starts_with("60000\r\n"));
  // The second half of the run, where the file is written.
  std::mt19937 random(25);
  const std::int64_t microseconds =
      std::chrono::duration_cast<std::chrono::microseconds>(run).count();
  std::uniform_int_distribution<std::int64_t> delay(microseconds / 2, microseconds);

  int oldFiles = 0, newFiles = 0, torn = 0, leftovers = 0, runs = 0;
  const auto end = Clock::now() + std::chrono::seconds(60);
  for (; runs < 40 && Clock::now() < end; ++runs) {
    dir.Write("LUMEVAW.TXT", old);
    const pid_t pid = StartChecker(args);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    WaitFor(pid, Clock::now() + std::chrono::seconds(20));
    const std::string now = ReadBytes(file);
    (now == old ? oldFiles : now == fresh ? newFiles : torn) += 1;
    for (const std::string& name : TemporariesIn(dir.File(""))) {
      ++leftovers;
      std::filesystem::remove(dir.File(name));
    }
  }
  std::cout << GetParam() << ": " << runs << " runs: " << oldFiles << " old files, " << newFiles
            << " new, " << torn << " torn; " << leftovers << " temporary files left\n";
  EXPECT_GE(runs, 10);
  EXPECT_EQ(torn, 0);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, KilledImport, testing::ValuesIn(FileSystems()),
                         [](const auto& info) {
                           return info.param == "/dev/shm" ? std::string("Tmpfs")
                                                           : std::string("TemporaryFolder");
                         });

// Two imports of 20,000 entries each, started at once on one verse file:
// both succeed, and the file ends with the verses of both; also where the
// file system has no unnamed files and cannot trade names, so that the copy
// is written under a temporary name and renamed.
class ImportsAtOnce : public testing::TestWithParam<bool> {};

TEST_P(ImportsAtOnce, BothEndUpInTheVerseFile) {
  std::vector<std::string> environment;
  if (GetParam()) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' runtime must be the first library loaded";
#endif
    environment.emplace_back("LD_PRELOAD=" LUMEVAW_NO_UNNAMED_FILES);
  }
  fixtures::ScratchDir dir;
  const std::string first = dir.Write("alfa.txt", SourceOf("alfa", 20000));
  const std::string second = dir.Write("beta.txt", SourceOf("beta", 20000));
  const std::string file = dir.File("LUMEVAW.TXT");
  for (int run = 0; run < 5; ++run) {
    dir.Write("LUMEVAW.TXT", "0\r\n");
    const pid_t a = StartChecker({"--import", first, file}, environment);
    const pid_t b = StartChecker({"--import", second, file}, environment);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (const pid_t pid : {a, b}) {
      const int status = WaitFor(pid, deadline);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run;
    }
    const std::string now = ReadBytes(file);
    EXPECT_TRUE(now.starts_with("40000\r\n")) << "run " << run << ": " << now.substr(0, 8);
    for (const char* word : {"alfa ", "beta "}) {
      std::size_t verses = 0;
      for (std::size_t at = now.find(word); at != std::string::npos; at = now.find(word, at + 1)) {
        ++verses;
      }
      EXPECT_EQ(verses, 20000u) << "run " << run << ": " << word;
    }
    EXPECT_EQ(TemporariesIn(dir.File("")), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, ImportsAtOnce, testing::Bool(), [](const auto& info) {
  return info.param ? "WithoutUnnamedFiles" : "AsTheyAre";
});

// Runs the checker as the user nobody (uid 65534), from a test run as root:
// its exit code, what it wrote to stderr in errFile.
int RunAsNobody(const std::vector<std::string>& args, const std::string& errFile) {
  std::vector<std::string> words = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                    LUMEVAW_CHECK_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, "setpriv", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  const int status = WaitFor(pid, Clock::now() + std::chrono::seconds(30));
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// lumevaw-check --import run by a user on a verse file they may not write,
// or in a folder where they may not replace it: refused before anything is
// written, with the advice the plain check gives, the file as it was. Their
// own file in their own folder is imported into, as a check that the runs
// as another user work at all.
TEST(ImportAsAnotherUser, RefusesAFileTheyMayNotReplaceWithTheAdvice) {
  if (::geteuid() != 0) GTEST_SKIP() << "runs the checker as another user: needs root";
  constexpr uid_t kNobody = 65534;
  struct Case {
    const char* name;
    mode_t fileMode;
    uid_t fileOwner;
    mode_t folderMode;
    uid_t folderOwner;
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"own-file-read-only", 0444, kNobody, 0755, kNobody, 2,
       "sem permissão para alterar o arquivo"},
      {"roots-file-in-a-folder-open-to-all", 0644, 0, 0777, 0, 2,
       "sem permissão para alterar o arquivo"},
      {"own-file-in-roots-folder", 0644, kNobody, 0755, 0, 2,
       "sem permissão para escrever na pasta"},
      {"own-file-in-own-folder", 0644, kNobody, 0755, kNobody, 0, nullptr},
  };
  fixtures::ScratchDir dir;
  ASSERT_EQ(::chmod(dir.File("").c_str(), 0755), 0);
  const std::string source = dir.Write("novos.txt", "Um\n");
  const std::string old = "0\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir.File(c.name);
    const std::string file = folder + "/LUMEVAW.TXT";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    dir.Write(std::string(c.name) + "/LUMEVAW.TXT", old);
    ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

    const std::string errFile = dir.File(std::string(c.name) + ".err");
    const int exitCode = RunAsNobody({"--import", source, file}, errFile);
    const std::string err = ReadBytes(errFile);
    EXPECT_EQ(exitCode, c.exitCode) << err;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.fileOwner);
    EXPECT_EQ(info.st_mode & 07777, c.fileMode);
    EXPECT_EQ(EntriesOf(folder), std::vector<std::string>{"LUMEVAW.TXT"});
    if (c.says == nullptr) {
      EXPECT_EQ(ReadBytes(file), "1\r\n" + fixtures::Verse("", "Um") + "\r\n");
      continue;
    }
    EXPECT_EQ(ReadBytes(file), old);
    for (const char* advice : {c.says, "Você não pode alterar", "sudoedit ", "--pasta-pessoal"}) {
      EXPECT_NE(err.find(advice), std::string::npos) << advice << " in:\n" << err;
    }
  }
}

// Sources of 64 MiB, the most an import reads, made of what a spreadsheet's
// parser keeps for each character: separators, and quotes over line ends.
// The import must stay within a small multiple of the source's size: here
// the address space the checker may take is held to 12 times it.
TEST(ImportOfAHostileSource, TakesASmallMultipleOfItsSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' runtime reserves its shadow memory beyond any bound on the "
                  "address space";
#endif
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
