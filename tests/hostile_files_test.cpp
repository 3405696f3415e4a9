// SPDX-License-Identifier: MIT
// Verse files that are no verse files, or that change under the program:
// devices, sockets, link loops, a file of a gigabyte without a line end, a
// file changed between two picks and one that changes while it is read.
// Each is answered as its user would want - the missing-file or the format
// warning, the error of a failed read, or a verse - and none makes the
// program hang, crash or take memory in proportion to the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <variant>

#include "services/errors.h"
#include "support/process_usage.h"
#include "support/verse_fixtures.h"

namespace {

using services::TimeOfDay;

using fixtures::TimeThatPicks;
using fixtures::Verse;
using fixtures::VerseFileBytes;

// The real files, with something done to the file after each read, and at
// most `piece` bytes given by one read, so that the reader comes back often.
class ChangingFiles final : public services::FileService {
 public:
  std::size_t piece = TextFile::kBufferCapacity;
  std::function<void(int reads)> afterRead = [](int) {};
  int reads = 0;

  Opened OpenForReading(const std::string& name) override { return real_.OpenForReading(name); }
  Read ReadSome(int handle, char* buffer, std::size_t size) override {
    auto read = real_.ReadSome(handle, buffer, std::min(size, piece));
    afterRead(++reads);
    return read;
  }
  int Close(int handle) override { return real_.Close(handle); }

 private:
  services::PosixFileService real_;
};

// What came of one pick.
struct Shown {
  std::string verseLine;
};
struct Warned {
  std::string text;
};
struct Raised {
  int code;
};
using Outcome = std::variant<Shown, Warned, Raised>;

bool operator==(const Shown& a, const Shown& b) { return a.verseLine == b.verseLine; }
bool operator==(const Warned& a, const Warned& b) { return a.text == b.text; }
bool operator==(const Raised& a, const Raised& b) { return a.code == b.code; }

void PrintTo(const Shown& shown, std::ostream* os) {
  *os << "verse line \"" << shown.verseLine.substr(0, 60) << "\" (" << shown.verseLine.size()
      << " characters)";
}
void PrintTo(const Warned& warned, std::ostream* os) { *os << "warning \"" << warned.text << '"'; }
void PrintTo(const Raised& raised, std::ostream* os) { *os << "I/O error " << raised.code; }

class HostileFile : public testing::Test {
 protected:
  void SetUp() override {
    name = dir.File("LUMEVAW.TXT");
    VerseFileName = name;
  }

  // One pick as the main window makes it, and what the user gets to see: a
  // warning, the error box's code, or the verse line. A pick leaves no
  // descriptor behind and the verse file closed, whatever came of it.
  Outcome Pick(const TimeOfDay& at = {}) {
    warnings.shown.clear();
    VerseLine = "the verse shown before";
    const int descriptors = fixtures::OpenDescriptorCount();
    Outcome outcome = PickAndSee(at);
    EXPECT_FALSE(VerseFile.IsOpen());
    EXPECT_EQ(fixtures::OpenDescriptorCount(), descriptors);
    EXPECT_LE(VerseLine.size(), kMaxLineLength);
    EXPECT_LE(DisplayText(VerseLine).size(), kMaxLineLength);
    return outcome;
  }

  Outcome PickAndSee(const TimeOfDay& at) {
    clock.time = at;
    SeedRandomFromClock();
    if (!OpenVerseFile()) {
      EXPECT_EQ(VerseLine, "the verse shown before");
      return SoleWarning();
    }
    try {
      ReadRandomVerse();
    } catch (const services::InOutError& error) {
      EXPECT_TRUE(warnings.shown.empty());
      return Raised{error.ErrorCode()};
    }
    if (!warnings.shown.empty()) {
      EXPECT_EQ(warnings.shown[0].text, kFormatWarning);
      formatWarnedLine = VerseLine;
      return SoleWarning();
    }
    return Shown{VerseLine};
  }

  Outcome SoleWarning() {
    EXPECT_EQ(warnings.shown.size(), 1u);
    EXPECT_EQ(warnings.shown[0].caption, kWarningCaption);
    return Warned{warnings.shown[0].text};
  }

  // A file of `size` bytes that takes no disk space, with `head` at its
  // start and `tail` at its end; everything in between is zero bytes.
  void WriteSparse(const std::string& head, off_t size, const std::string& tail) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(::ftruncate(fd, size), 0);
    const off_t tailAt = size - static_cast<off_t>(tail.size());
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), tailAt), static_cast<ssize_t>(tail.size()));
    ::close(fd);
  }

  // Without a stream's buffer: the test's own allocations would blur what
  // the pick takes.
  void Append(const std::string& bytes) {
    int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }

  fixtures::ScratchDir dir;
  std::string name;
  ChangingFiles files;
  fixtures::PinnedClock clock;
  fixtures::RecordingWarnings warnings;
  ScopedVerseServices verseServices{{&files, &clock, &warnings}};
  std::string formatWarnedLine;  // the line shown along with the format warning
};

const Outcome kMissingFile = Warned{kMissingFileWarning};
const Outcome kInvalidFormat = Warned{kFormatWarning};

// ---- Things that are no verse file ----

TEST_F(HostileFile, DevicesSocketsAndLinkLoopsAreFilesThatCannotBeOpened) {
  int listening = -1, writer = -1;
  std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"link to /dev/zero", [&] { ::symlink("/dev/zero", name.c_str()); }},
      {"link to /dev/urandom", [&] { ::symlink("/dev/urandom", name.c_str()); }},
      {"link to /dev/random", [&] { ::symlink("/dev/random", name.c_str()); }},
      {"link to /dev/full", [&] { ::symlink("/dev/full", name.c_str()); }},
      {"link to /dev/tty", [&] { ::symlink("/dev/tty", name.c_str()); }},
      {"link to the root folder", [&] { ::symlink("/", name.c_str()); }},
      {"link to itself", [&] { ::symlink(name.c_str(), name.c_str()); }},
      {"two links to each other",
       [&] {
         ::symlink(dir.File("other").c_str(), name.c_str());
         ::symlink(name.c_str(), dir.File("other").c_str());
       }},
      {"unix socket",
       [&] {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         ASSERT_LT(name.size(), sizeof address.sun_path);
         name.copy(address.sun_path, name.size());
         listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ASSERT_EQ(::listen(listening, 1), 0);
       }},
      // Reading a FIFO whose writer never writes would wait for ever.
      {"fifo with a silent writer",
       [&] {
         ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
         writer = ::open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
         ASSERT_GE(writer, 0);
       }},
  };
  for (auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    std::filesystem::remove(dir.File("other"));
    std::filesystem::remove(name);
    make();
    EXPECT_EQ(Pick(), kMissingFile);
    if (listening >= 0) ::close(std::exchange(listening, -1));
    if (writer >= 0) ::close(std::exchange(writer, -1));
  }
}

// A file of the kernel's says it is empty, yet has lines.
TEST_F(HostileFile, AKernelFileIsReadForWhatItHolds) {
  ASSERT_EQ(::symlink("/proc/self/status", name.c_str()), 0);
  EXPECT_EQ(Pick(), kInvalidFormat);
  EXPECT_TRUE(formatWarnedLine.starts_with("Name:\t")) << formatWarnedLine;
}

// ---- A gigabyte ----

constexpr off_t kGigabyte = off_t{1} << 30;

// Neither the heap nor the resident size may grow with the file: the reader
// keeps one buffer and the first 255 characters of a line.
class GrowthWatch {
 public:
  GrowthWatch() : heap_(fixtures::HeapInUse()), peak_(fixtures::PeakResidentKilobytes()) {}
  void ExpectBounded() const {
    if (auto heap = fixtures::HeapInUse(); heap && heap_) {
      EXPECT_LT(*heap - *heap_, 64 * 1024) << "bytes more heap in use";
    }
    EXPECT_LT(fixtures::PeakResidentKilobytes() - peak_, 8 * 1024) << "kB more at the peak";
  }

 private:
  std::optional<std::int64_t> heap_;
  std::int64_t peak_;
};

TEST_F(HostileFile, AGigabyteOfZeroBytesIsOneLineReadInBoundedMemory) {
  WriteSparse("", kGigabyte, "");
  const GrowthWatch growth;
  EXPECT_EQ(Pick(), kInvalidFormat);
  EXPECT_EQ(formatWarnedLine, std::string(kMaxLineLength, '\0'));
  growth.ExpectBounded();
}

TEST_F(HostileFile, AVerseBehindAGigabyteLongLineIsFound) {
  WriteSparse("2\r\n", kGigabyte, "\r\n" + Verse(2) + "\r\n");
  const GrowthWatch growth;
  EXPECT_EQ(Pick(TimeThatPicks(2, 1)), Outcome(Shown{Verse(2)}));
  growth.ExpectBounded();
}

// ---- Changes under the program ----

TEST_F(HostileFile, AChangeBetweenTwoPicksShowsAtTheSecond) {
  const TimeOfDay secondVerse = TimeThatPicks(3, 1);
  const std::string replacement = dir.Write("replacement", "3\r\nA\r\nB\r\nC\r\n");
  const std::string v1 = "3\r\n" + Verse(1) + "\r\n";
  struct {
    const char* name;
    std::function<void()> change;
    Outcome second;
  } cases[] = {
      {"truncated to nothing", [&] { std::filesystem::resize_file(name, 0); }, kInvalidFormat},
      {"truncated inside the second verse",
       [&] { std::filesystem::resize_file(name, v1.size() + 5); }, Shown{"Ref 2"}},
      {"replaced by another file",
       [&] {
         std::filesystem::copy_file(replacement, dir.File("new"));
         std::filesystem::rename(dir.File("new"), name);
       },
       Shown{"B"}},
      {"count line spoilt", [&] { dir.Write("LUMEVAW.TXT", "x" + VerseFileBytes("3", 3)); },
       kInvalidFormat},
      {"deleted", [&] { std::filesystem::remove(name); }, kMissingFile},
      {"replaced by a folder",
       [&] {
         std::filesystem::remove(name);
         std::filesystem::create_directory(name);
       },
       kMissingFile},
      {"replaced by a file that fails its reads",
       [&] {
         std::filesystem::remove(name);
         ASSERT_EQ(::symlink("/proc/self/mem", name.c_str()), 0);
       },
       Raised{30}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(name);
    dir.Write("LUMEVAW.TXT", VerseFileBytes("3", 3));
    EXPECT_EQ(Pick(secondVerse), Outcome(Shown{Verse(2)}));
    c.change();
    EXPECT_EQ(Pick(secondVerse), c.second);
    // Once the file is whole again, so is the next pick.
    std::filesystem::remove_all(name);
    dir.Write("LUMEVAW.TXT", VerseFileBytes("3", 3));
    EXPECT_EQ(Pick(secondVerse), Outcome(Shown{Verse(2)}));
  }
}

TEST_F(HostileFile, AChangeWhileTheFileIsReadEndsInAnOrdinaryPick) {
  const std::string block(std::size_t{64} * 1024, 'x');
  std::array<std::string, 4> verses;
  for (int k = 1; k <= 3; ++k) verses[k] = Verse(k) + "\r\n";
  struct {
    const char* name;
    std::string bytes;
    std::size_t piece;
    std::function<void(int reads)> afterRead;
    TimeOfDay at;
    Outcome outcome;
  } cases[] = {
      // Each read finds the verse appended after the one before.
      {"grows by a verse after each read", "3\r\n", TextFile::kBufferCapacity,
       [&](int reads) {
         if (reads <= 3) Append(verses[reads]);
       },
       TimeThatPicks(3, 2), Shown{Verse(3)}},
      {"grows a line without end for 256 reads",
       "1\r\n",
       TextFile::kBufferCapacity,
       [&](int reads) {
         if (reads <= 256) Append(block);
       },
       {},
       Shown{std::string(kMaxLineLength, 'x')}},
      // The reader holds "3\r\nRef 1"; behind it the file has ended.
      {"truncated after the first read", VerseFileBytes("3", 3), 8,
       [&](int reads) {
         if (reads == 1) std::filesystem::resize_file(name, 0);
       },
       TimeThatPicks(3, 0), Shown{"Ref 1"}},
      // The file that was opened is read to its end.
      {"replaced after the first read", VerseFileBytes("3", 3), 8,
       [&](int reads) {
         if (reads == 1) {
           dir.Write("new", "3\r\nA\r\nB\r\nC\r\n");
           std::filesystem::rename(dir.File("new"), name);
         }
       },
       TimeThatPicks(3, 1), Shown{Verse(2)}},
      {"deleted after the first read", VerseFileBytes("3", 3), 8,
       [&](int reads) {
         if (reads == 1) std::filesystem::remove(name);
       },
       TimeThatPicks(3, 2), Shown{Verse(3)}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("LUMEVAW.TXT", c.bytes);
    files.piece = c.piece;
    files.afterRead = c.afterRead;
    files.reads = 0;
    const GrowthWatch growth;
    EXPECT_EQ(Pick(c.at), c.outcome);
    growth.ExpectBounded();
  }
}

}  // namespace
