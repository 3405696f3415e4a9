// SPDX-License-Identifier: MIT
// The file a command reads and then replaces: another program's save between
// the read and the write is never lost, commands on one file take turns, and
// what may not be held is refused before it is read.
#include "checker/held_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "checker/fix.h"
#include "support/verse_fixtures.h"

namespace {

using checker::HeldFile;
using checker::WriteResult;
using fixtures::EntriesOf;
using fixtures::ReadBytes;
using namespace std::chrono_literals;

// Turns a refusal into an exception that carries its text, so a test that needs a hold fails with
// the reason. The default limit, 1 << 20, is 1048576 bytes, far above the few bytes written here.
HeldFile Hold(const std::string& path, std::size_t limit = 1 << 20) {
  auto opened = HeldFile::Open(path, limit);
  if (auto* refusal = std::get_if<HeldFile::Refusal>(&opened)) {
    throw std::runtime_error("refused: " + refusal->error);
  }
  // std::get gives a reference into the local variant, so without the move the return would ask
  // for a copy of the held file.
  return std::move(std::get<HeldFile>(opened));
}

// The mask 07777 drops the file type and keeps the permission, setuid, setgid and sticky bits. A
// failed stat gives 0, which matches neither 0640 nor 0644, so a missing file cannot pass a mode
// check.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(HeldFile, ReplacesTheFileItReadKeepingItsModeAndLeavesNothingBeside) {
  fixtures::ScratchDir dir;
  const std::string file = dir.Write("LUMEVAW.TXT", "antes");
  // Under a umask of 022 a new file commonly gets 0644, so 0640 tells a mode that was kept from
  // one that came by default.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  HeldFile held = Hold(file);
  EXPECT_TRUE(held.Existed());
  EXPECT_EQ(held.Bytes(), "antes");
  EXPECT_EQ(held.Path(), std::filesystem::canonical(file).string());

  const WriteResult written = held.Replace("depois");
  EXPECT_EQ(written.outcome, WriteResult::Outcome::kWritten) << written.error;
  EXPECT_EQ(ReadBytes(file), "depois");
  EXPECT_EQ(ModeOf(file), 0640u);
  // The whole folder is listed, so a temporary or lock file left behind would show up as a second
  // name.
  EXPECT_EQ(EntriesOf(dir.File("")), std::vector<std::string>{"LUMEVAW.TXT"});
}

TEST(HeldFile, MakesAFileThatIsNotThereYet) {
  fixtures::ScratchDir dir;
  // The umask belongs to the whole process. It is set before the hold, so it covers whichever step
  // makes the file, and 0666 without 022 gives the 0644 expected below.
  const mode_t mask = ::umask(022);
  HeldFile held = Hold(dir.File("NOVO.TXT"));
  EXPECT_FALSE(held.Existed());
  EXPECT_EQ(held.Bytes(), "");
  EXPECT_EQ(held.Replace("novo").outcome, WriteResult::Outcome::kWritten);
  ::umask(mask);
  EXPECT_EQ(ReadBytes(dir.File("NOVO.TXT")), "novo");
  EXPECT_EQ(ModeOf(dir.File("NOVO.TXT")), 0644u);
  EXPECT_EQ(EntriesOf(dir.File("")), std::vector<std::string>{"NOVO.TXT"});
}

// What another program does to the file between the read and the write.
struct Save {
  const char* name;
  // Runs after the hold has read the file and before it replaces it. The scratch folder is passed
  // along for a save that needs a second file.
  std::function<void(const fixtures::ScratchDir&, const std::string&)> save;
  const char* after;  // the file's bytes then; nullptr: no file
};

const Save kSaves[] = {
    {"ByRenamingANewFileOverIt",
     [](const fixtures::ScratchDir& dir, const std::string& file) {
       // The spare lies in the same folder because rename() cannot cross file systems. Afterwards
       // the path names another inode, while the one that was read lives on for whoever has it
       // open.
       const std::string spare = dir.Write("editor.tmp", "do editor");
       ASSERT_EQ(::rename(spare.c_str(), file.c_str()), 0);
     },
     "do editor"},
    {"InPlaceLonger",
     [](const fixtures::ScratchDir&, const std::string& file) {
       // Same inode, but 5 bytes become 12. The temporary stream closes at the end of the
       // statement, so the bytes are in the file before the replace starts.
       std::ofstream(file, std::ios::binary | std::ios::app) << " e mais";
     },
     "antes e mais"},
    {"InPlaceWithTheSameSize",
     [](const fixtures::ScratchDir&, const std::string& file) {
       // Adding std::ios::in opens the file without truncating it, so five bytes overwrite five:
       // inode and size stay as they were, and the content and the times are what differ.
       std::ofstream(file, std::ios::binary | std::ios::in) << "ANTES";
       // A later time, whatever the file system's clock grain.
       const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 10, 0}};
       // UTIME_OMIT leaves the access time alone, and the modification time goes ten seconds
       // ahead. ASSERT_EQ returns from this lambda alone; the test body still makes its own
       // checks.
       ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
     },
     "ANTES"},
    {"ByRemovingIt",
     [](const fixtures::ScratchDir&, const std::string& file) {
       ASSERT_EQ(::unlink(file.c_str()), 0);
     },
     nullptr},
};

class SavedMeanwhile : public testing::TestWithParam<Save> {};

TEST_P(SavedMeanwhile, IsNotReplacedAndKeepsTheOtherProgramsBytes) {
  fixtures::ScratchDir dir;
  const std::string file = dir.Write("LUMEVAW.TXT", "antes");
  HeldFile held = Hold(file);
  GetParam().save(dir, file);

  const WriteResult written = held.Replace("da importação");
  EXPECT_EQ(written.outcome, WriteResult::Outcome::kFailed);
  // The text is checked besides the outcome, so that a replace which failed for some other reason
  // does not pass.
  EXPECT_NE(written.error.find("outro programa mudou o arquivo"), std::string::npos)
      << written.error;
  if (GetParam().after == nullptr) {
    EXPECT_FALSE(std::filesystem::exists(file));
    // The replace must not bring a removed file back, nor leave behind what it had prepared: the
    // folder ends up empty.
    EXPECT_EQ(EntriesOf(dir.File("")), std::vector<std::string>{});
  } else {
    EXPECT_EQ(ReadBytes(file), GetParam().after);
    EXPECT_EQ(EntriesOf(dir.File("")), std::vector<std::string>{"LUMEVAW.TXT"});
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SavedMeanwhile, testing::ValuesIn(kSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// A second command that opens the file while the first holds it waits, and
// then reads what the first wrote; for a file that is not there yet too.
class HeldByAnother : public testing::TestWithParam<bool> {};

// Both holds live in one process, so the lock must belong to each opening, as with flock(). A
// POSIX fcntl() record lock belongs to the process and would let the second hold straight in.
TEST_P(HeldByAnother, WaitsAndThenReadsWhatTheFirstWrote) {
  fixtures::ScratchDir dir;
  const std::string file = dir.File("LUMEVAW.TXT");
  if (GetParam()) dir.Write("LUMEVAW.TXT", "antes");
  // Kept by pointer so that reset() can end the hold in the middle of the test.
  auto first = std::make_unique<HeldFile>(Hold(file));
  EXPECT_EQ(first->Existed(), GetParam());

  auto second = std::async(std::launch::async, [&] { return Hold(file); });
  EXPECT_EQ(second.wait_for(300ms), std::future_status::timeout) << "it did not wait";
  EXPECT_EQ(first->Replace("da primeira").outcome, WriteResult::Outcome::kWritten);
  // Replacing does not end the hold: the second opener still waits until the first object is
  // destroyed.
  EXPECT_EQ(second.wait_for(100ms), std::future_status::timeout) << "it did not wait";
  first.reset();

  ASSERT_EQ(second.wait_for(10s), std::future_status::ready);
  HeldFile held = second.get();
  // True in both runs, since the first hold has made the file by now. Had the second kept what it
  // found before it waited, it would show "antes" or no file here.
  EXPECT_TRUE(held.Existed());
  EXPECT_EQ(held.Bytes(), "da primeira");
  EXPECT_EQ(held.Replace("da segunda").outcome, WriteResult::Outcome::kWritten);
  EXPECT_EQ(ReadBytes(file), "da segunda");
}

INSTANTIATE_TEST_SUITE_P(Table, HeldByAnother, testing::Bool(),
                         [](const auto& info) { return info.param ? "Existing" : "NotThereYet"; });

// What is refused before a byte is read, and with which exit code.
TEST(HeldFile, RefusesWhatItCannotHoldOrRead) {
  fixtures::ScratchDir dir;
  // With the limit of 10 passed below, ten bytes are still held and eleven are refused.
  dir.Write("DEZ.TXT", std::string(10, 'x'));
  dir.Write("ONZE.TXT", std::string(11, 'x'));
  std::filesystem::create_directory(dir.File("PASTA"));
  // The FIFO has no writer, and a blocking open for reading would wait for one.
  ASSERT_EQ(::mkfifo(dir.File("FIFO").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir.File("SUMIU.TXT"), dir.File("LINK"));
  struct Case {
    std::string name;
    int exitCode;  // 0: held
    std::string says;
  };
  // Code 1 goes with a file that is too long, code 2 with a path that leads to nothing usable. A
  // missing folder is refused, whereas a missing file in an existing folder can be held.
  const Case cases[] = {
      {"DEZ.TXT", 0, ""},           {"ONZE.TXT", 1, "passa de 10 bytes"},
      {"PASTA", 2, "é uma pasta"},  {"FIFO", 2, "FIFO"},
      {"LINK", 2, "o link leva a"}, {"NENHUMA/LUMEVAW.TXT", 2, "a pasta não existe"},
  };
  for (const Case& c : cases) {
    auto opened = HeldFile::Open(dir.File(c.name), 10);
    if (c.exitCode == 0) {
      EXPECT_TRUE(std::holds_alternative<HeldFile>(opened)) << c.name;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<HeldFile::Refusal>(opened)) << c.name;
    const auto& refusal = std::get<HeldFile::Refusal>(opened);
    EXPECT_EQ(refusal.exitCode, c.exitCode) << c.name;
    EXPECT_NE(refusal.error.find(c.says), std::string::npos) << c.name << ": " << refusal.error;
  }
}

// Whether the process waits for an flock(): /proc/locks lists such a wait
// as "N: -> FLOCK  ADVISORY  WRITE PID ...".
bool WaitsForALock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  // The spaces on both sides keep pid 41 from matching 412 or 141.
  const std::string mark = " " + std::to_string(pid) + " ";
  for (std::string line; std::getline(locks, line);) {
    if (line.find("-> FLOCK") != std::string::npos && line.find(mark) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// --fix --force waits while another command holds its copy, and then
// replaces the copy that command wrote.
TEST(HeldFile, FixForceWaitsForTheCopyHeldByAnother) {
  fixtures::ScratchDir dir;
  const std::string in = dir.Write("IN.TXT", "1\n" + fixtures::Verse("Ref 1:1", "Texto") + "\n");
  const std::string out = dir.Write("OUT.TXT", "antiga");
  auto held = std::make_unique<HeldFile>(Hold(out));

  std::string binary = LUMEVAW_CHECK_BINARY;
  std::vector<std::string> args = {binary, "--fix", "--force", in, out};
  std::vector<char*> argv;
  // One place more than the arguments, for the null pointer that ends argv. The pointers lead into
  // the strings of args, which must stay unchanged until the spawn.
  argv.reserve(args.size() + 1);
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);

  int status = 0;
  // It waits in the lock once the kernel lists it as blocked on one.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!WaitsForALock(pid)) {
    // With WNOHANG, waitpid gives 0 while the child runs. Getting its pid here means that it ended
    // without ever being seen to wait.
    if (::waitpid(pid, &status, WNOHANG) == pid) FAIL() << "--fix --force did not wait";
    // FAIL returns from the test, so the child is killed and reaped first. The same deadline
    // bounds the second loop too.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      FAIL() << "--fix --force did not come to the lock within 20 s";
    }
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(held->Replace("de outro comando").outcome, WriteResult::Outcome::kWritten);
  held.reset();
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      FAIL() << "--fix --force did not end";
    }
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The verse comes from IN.TXT with its line feeds turned into CR LF; neither "antiga" nor "de
  // outro comando" is left.
  EXPECT_EQ(ReadBytes(out), "1\r\n" + fixtures::Verse("Ref 1:1", "Texto") + "\r\n");
  EXPECT_EQ(EntriesOf(dir.File("")), (std::vector<std::string>{"IN.TXT", "OUT.TXT"}));
}

}  // namespace
