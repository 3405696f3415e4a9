// SPDX-License-Identifier: MIT
// The random pick of a verse: the generator, the verse file's name, the
// display text, and whole picks on small verse files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "services/errors.h"
#include "support/verse_fixtures.h"

namespace {

using fixtures::PinnedClock;
using fixtures::RecordingWarnings;
using fixtures::TimeThatPicks;
using fixtures::Verse;
using fixtures::VerseFileBytes;
using services::TimeOfDay;

// ---- The generator ----

TEST(Generator, FollowsTheWorkedExample) {
  PinnedClock clock;
  const ScopedVerseServices pinned({.clock = &clock});
  // The fields run hour, minute, second, hundredth, and the seed packs them as second, hundredth,
  // hour, minute from the top byte down: 30 * 2^24 + 40 * 2^16 + 10 * 2^8 + 20 = 505940500. A draw
  // steps the state to 748323429 and scales it by the count: 748323429 * 100 / 2^32 is 17.4, cut
  // to 17.
  clock.time = {10, 20, 30, 40};
  SeedRandomFromClock();
  EXPECT_EQ(RandomState, 505940500u);
  EXPECT_EQ(RandomBelow(100), 17);
  EXPECT_EQ(RandomState, 748323429u);

  // Seeding from the same time goes back to the same state, so this draw scales 748323429 again:
  // times 7 over 2^32 is 1.2, cut to 1.
  SeedRandomFromClock();
  EXPECT_EQ(RandomBelow(7), 1);

  // Midnight seeds 0, and one step makes the state 1. Scaled by a 16-bit count, that stays below
  // 2^32, so the pick is 0 for every count here, a count of 0 included.
  clock.time = {0, 0, 0, 0};
  for (std::uint16_t n : {0, 1, 2, 100, 65535}) {
    SeedRandomFromClock();
    EXPECT_EQ(RandomBelow(n), 0) << n;
  }
}

TEST(Generator, StaysBelowTheCount) {
  RandomState = 0xFFFFFFFFu;
  for (int i = 0; i < 10000; ++i) {
    EXPECT_LT(RandomBelow(3), 3);
    EXPECT_EQ(RandomBelow(1), 0);
    EXPECT_EQ(RandomBelow(0), 0);
  }
}

// ---- The verse file's name ----

TEST(VerseFileName, ReplacesTheLastThreeCharactersByPosition) {
  const std::string deep = "/" + std::string(300, 'd') + "/LUMEVAW.EXE";
  // The cut goes by position and looks for no dot: "lumevaw" loses "vaw", and "ab", shorter than
  // three characters, is replaced whole. Only the empty path stays empty.
  struct {
    std::string program, verses;
  } cases[] = {{"/opt/lumevaw/LUMEVAW.EXE", "/opt/lumevaw/LUMEVAW.TXT"},
               {"/usr/bin/lumevaw", "/usr/bin/lumeTXT"},
               {"/a/b.exe", "/a/b.TXT"},
               {"ab", "TXT"},
               {"", ""},  // the path unknown: no name relative to the working folder
               {deep, deep.substr(0, deep.size() - 3) + "TXT"}};  // long paths are not cut
  for (auto& c : cases) EXPECT_EQ(VerseFileNameFor(c.program), c.verses);
}

// ---- The display text ----

TEST(DisplayText, MovesTheReferenceBehindTheText) {
  const std::string ref = "Joao 3:16               ";  // 24 characters
  ASSERT_EQ(ref.size(), 24u);
  // The first 24 characters count as the reference, so a shorter line is all reference behind an
  // empty text. The result is held to 255 characters: 230 + 1 + 24 just fits, while 231 + 1 + 24
  // is 256 and costs the reference its last character.
  struct {
    std::string line, display;
  } cases[] = {
      {"", " "},
      {"abc", " abc"},
      {ref, " " + ref},
      {ref + "T", "T " + ref},
      {ref + std::string(230, 't'), std::string(230, 't') + " " + ref},  // 254 characters
      {ref + std::string(231, 't'), std::string(231, 't') + " " + ref.substr(0, 23)},  // 255
  };
  for (auto& c : cases) {
    EXPECT_EQ(DisplayText(c.line), c.display) << '"' << c.line << '"';
    EXPECT_LE(DisplayText(c.line).size(), kMaxLineLength);
  }
}

// ---- Whole picks ----

class Pick : public testing::Test {
 protected:
  void SetUp() override {
    VerseFileName = dir.File("LUMEVAW.TXT");
    // A marker that no test file contains, so that a pick which fails to open its file can be seen
    // to leave the line alone.
    VerseLine = "previous verse";
  }
  // One pick as the main window makes it; true when the file opened.
  bool PickVerse(const TimeOfDay& at) {
    // The clock must be set before the seeding that reads it. The seed is taken before the file is
    // opened, and the draw comes only once the count line has been read.
    clock.time = at;
    SeedRandomFromClock();
    if (!OpenVerseFile()) return false;
    ReadRandomVerse();
    return true;
  }
  void ExpectWarnings(std::vector<std::string> texts) {
    // ASSERT_EQ leaves only this helper on a mismatch, which keeps the loop within both lists; the
    // calling test goes on.
    ASSERT_EQ(warnings.shown.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(warnings.shown[i].text, texts[i]);
      EXPECT_EQ(warnings.shown[i].caption, "Aviso");
    }
  }

  fixtures::ScratchDir dir;
  fixtures::FaultyFiles files;
  PinnedClock clock;
  RecordingWarnings warnings;
  // Declared last because it is given the addresses of the members above: it is destroyed first,
  // so the earlier services are back before these objects go.
  ScopedVerseServices verseServices{{&files, &clock, &warnings}};
};

TEST_F(Pick, ShowsTheVerseThatTheClockPicks) {
  dir.Write("LUMEVAW.TXT", VerseFileBytes("100", 100));
  ASSERT_TRUE(PickVerse({10, 20, 30, 40}));  // picks 17: verse line 18
  EXPECT_EQ(VerseLine, Verse(18));
  EXPECT_EQ(DisplayText(VerseLine), "Verse 18 Ref 18                  ");

  dir.Write("LUMEVAW.TXT", VerseFileBytes("7", 7));  // a change shows at the next pick
  ASSERT_TRUE(PickVerse({10, 20, 30, 40}));
  EXPECT_EQ(VerseLine, Verse(2));
  ExpectWarnings({});
  // The pick closes the file itself. The handle count checks this at the file service, apart from
  // what the file object says of itself.
  EXPECT_FALSE(VerseFile.IsOpen());
  EXPECT_EQ(files.openHandles, 0);
}

TEST_F(Pick, ReadsCountsAndLineEndsAsStoredFilesHaveThem) {
  // The count is kept as an unsigned 16-bit number, so 65536 wraps to 0 and -1 to 65535. Pick n
  // shows verse line n + 1; one beyond the last line, or behind a Ctrl+Z, reads as empty without a
  // warning. TimeThatPicks overwrites RandomState while this table is built, which does no harm
  // because each pick seeds anew.
  struct {
    const char* name;
    std::string bytes;
    TimeOfDay at;
    std::string verseLine;
  } cases[] = {
      {"count 0 shows verse 1", VerseFileBytes("0", 3), {}, Verse(1)},
      {"count 65536 is 0", VerseFileBytes("65536", 3), {}, Verse(1)},
      {"carriage returns alone", VerseFileBytes("3", 3, "\r"), TimeThatPicks(3, 2), Verse(3)},
      {"count beyond the lines", VerseFileBytes("10", 3), TimeThatPicks(10, 7), ""},
      {"count -1 is 65535", VerseFileBytes("-1", 3), TimeThatPicks(65535, 1000), ""},
      {"only a count line", "3", TimeThatPicks(3, 1), ""},
      {"ctrl+z behind the count", "3\x1a\r\n" + VerseFileBytes("3", 3), TimeThatPicks(3, 0), ""},
      {"ctrl+z inside verse 5",
       VerseFileBytes("9", 4) + "Ref 5" + std::string(19, ' ') + "Ver\x1ase 5\r\n" + Verse(6) +
           "\r\n",
       TimeThatPicks(9, 4), "Ref 5" + std::string(19, ' ') + "Ver"},
      {"behind a ctrl+z every line is empty",
       VerseFileBytes("9", 4) + "\x1a" + Verse(5) + "\r\n" + Verse(6) + "\r\n", TimeThatPicks(9, 5),
       ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    warnings.shown.clear();
    dir.Write("LUMEVAW.TXT", c.bytes);
    ASSERT_TRUE(PickVerse(c.at));
    EXPECT_EQ(VerseLine, c.verseLine);
    ExpectWarnings({});
    EXPECT_FALSE(VerseFile.IsOpen());
  }
  EXPECT_EQ(files.openHandles, 0);
}

TEST_F(Pick, WarnsOfAnInvalidCountAndShowsTheCountLine) {
  // When the count is no number, the count line itself becomes the verse line. A line feed alone
  // ends no line, so the last file is one single line: its first 24 characters, "2", the line
  // feed, "Ref 1" and 17 spaces, move behind the rest as the reference.
  struct {
    const char* name;
    std::string bytes, verseLine, display;
  } cases[] = {
      {"letters", "abc\r\n" + Verse(1), "abc", " abc"},
      {"empty file", "", "", " "},
      {"byte-order mark", "\xEF\xBB\xBF" + VerseFileBytes("3", 3),
       "\xEF\xBB\xBF"
       "3",
       " \xEF\xBB\xBF"
       "3"},
      {"line feeds alone", "2\nRef 1" + std::string(19, ' ') + "Verse 1\n",
       "2\nRef 1" + std::string(19, ' ') + "Verse 1\n",
       "  Verse 1\n 2\nRef 1" + std::string(17, ' ')},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one recorder, and each expects exactly one warning of its own.
    warnings.shown.clear();
    dir.Write("LUMEVAW.TXT", c.bytes);
    clock.time = {10, 20, 30, 40};
    ASSERT_TRUE(PickVerse(clock.time));
    // Still the bare seed of this time; a single draw would have turned it into 748323429.
    EXPECT_EQ(RandomState, 505940500u) << "the generator makes no step";
    EXPECT_EQ(VerseLine, c.verseLine);
    EXPECT_EQ(DisplayText(VerseLine), c.display);
    ExpectWarnings({kFormatWarning});
    EXPECT_FALSE(VerseFile.IsOpen());
  }
}

TEST_F(Pick, WarnsOfAFileThatCannotBeOpened) {
  const std::string name = dir.File("LUMEVAW.TXT");
  // Each entry is made only when its turn comes, once the name is free. The directory and the
  // device can be opened by the system, so a successful open alone must not pass for a verse file;
  // an open of the fifo that waited for a writer would hang the test.
  std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"missing", [] {}},
      {"directory", [&] { ::mkdir(name.c_str(), 0755); }},
      {"fifo without a writer", [&] { ::mkfifo(name.c_str(), 0644); }},
      {"dangling link", [&] { ::symlink("/nonexistent/LUMEVAW.TXT", name.c_str()); }},
      {"device", [&] { ::symlink("/dev/null", name.c_str()); }},
  };
  for (auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    // Removes a link itself and not what it points to, so /dev/null stays; a name that does not
    // exist is no error.
    std::filesystem::remove_all(name);
    make();
    warnings.shown.clear();
    // The count includes the folder's dot entries and the descriptor used for listing, so only a
    // comparison of two counts means anything.
    int descriptors = fixtures::OpenDescriptorCount();
    EXPECT_FALSE(PickVerse({}));
    EXPECT_EQ(VerseLine, "previous verse");
    ExpectWarnings({kMissingFileWarning});
    EXPECT_FALSE(VerseFile.IsOpen());
    EXPECT_EQ(fixtures::OpenDescriptorCount(), descriptors);
  }
}

TEST_F(Pick, ARealReadFailureRaisesAndLeavesNoDescriptor) {
  // /proc/self/mem opens as a regular file, and reading at its start fails with EIO.
  services::PosixFileService real;
  // Takes the place of the fixture's file service for this test, and is declared after `real` so
  // that it ends before it.
  const ScopedVerseServices realFiles({&real, &clock, &warnings});
  ASSERT_EQ(::symlink("/proc/self/mem", VerseFileName.c_str()), 0);
  int descriptors = fixtures::OpenDescriptorCount();
  clock.time = {};
  SeedRandomFromClock();
  // The steps of PickVerse are spelled out to show that the open succeeds and that it is the read
  // which raises.
  ASSERT_TRUE(OpenVerseFile());
  try {
    ReadRandomVerse();
    FAIL() << "the read succeeded";
  } catch (const services::InOutError& error) {
    EXPECT_EQ(error.ErrorCode(), 30);
    EXPECT_STREQ(error.what(), "I/O error 30");
  }
  EXPECT_FALSE(VerseFile.IsOpen());
  EXPECT_EQ(fixtures::OpenDescriptorCount(), descriptors);
  ExpectWarnings({});
}

// A stretch with services of its own, such as one check of a file, gives the
// services before it back when it ends, however deeply stretches nest.
TEST_F(Pick, ServicesSetForAStretchGiveWayToTheOnesBefore) {
  RecordingWarnings outer, inner;
  {
    const ScopedVerseServices checking({&files, &clock, &outer});
    {
      const ScopedVerseServices nested({&files, &clock, &inner});
      // No verse file is written here, so each pick leaves one warning in whichever box is
      // current: first the inner, then the outer, then the fixture's.
      EXPECT_FALSE(PickVerse({}));
    }
    EXPECT_FALSE(PickVerse({}));
  }
  EXPECT_FALSE(PickVerse({}));
  EXPECT_EQ(inner.shown.size(), 1u);
  EXPECT_EQ(outer.shown.size(), 1u);
  ExpectWarnings({kMissingFileWarning});
}

TEST_F(Pick, FailedReadsAndClosesRaiseTheirCodes) {
  dir.Write("LUMEVAW.TXT", VerseFileBytes("5", 3));
  const TimeOfDay beyondTheEnd = TimeThatPicks(5, 4);
  struct {
    const char* name;
    int failRead, readError, closeError, code;
    const char* message;
  } cases[] = {
      {"read refused", 1, 5, 0, 5, "File access denied"},
      {"read at end refused", 2, 30, 0, 30, "I/O error 30"},
      {"close refused", 0, 0, 101, 101, "Disk full"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The failing read is chosen by its number, so the counting must start afresh for each case. A
    // number of 0 matches no read, as the counter is raised before it is compared.
    files.reads = 0;
    files.failReadNumber = c.failRead;
    files.readError = c.readError;
    files.closeError = c.closeError;
    try {
      PickVerse(beyondTheEnd);
      FAIL() << "nothing was raised";
    } catch (const services::InOutError& error) {
      EXPECT_EQ(error.ErrorCode(), c.code);
      EXPECT_EQ(error.what(), std::string(c.message));
    }
    // Holds for the refused close too: FaultyFiles really closes the handle and counts it off
    // before it reports the error.
    EXPECT_FALSE(VerseFile.IsOpen());
    EXPECT_EQ(files.openHandles, 0);
  }
  // A failure that is raised is not also shown in the warning box.
  ExpectWarnings({});
}

// The codes that the POSIX file service reports for the system's errors,
// and their messages: the DOS codes of the same failures (2 file not found,
// 3 path not found, 4 too many open files, 5 access denied, 101 disk full,
// 30 read fault), and the errno value itself where DOS has no such failure.
TEST(InOutError, NamesTheCodesOfTheSystem) {
  class RefusingReads final : public services::SystemCalls {
   public:
    // Set anew for each case after the service is built on this object; the service calls back
    // into it for every read.
    int refusal = 0;
    ssize_t Read(int, void*, std::size_t) override {
      errno = refusal;
      return -1;
    }
  };
  RefusingReads system;
  services::PosixFileService files(system);
  // Several errno values share a code, and a code without a text of its own reads "I/O error" and
  // its number. EROFS is passed on unchanged, and on Linux its value is 30, so it gives the same
  // message as EIO.
  struct {
    int errnoValue, code;
    const char* message;
  } cases[] = {{ENOENT, 2, "File not found"},
               {ENOTDIR, 3, "Invalid filename"},
               {ENAMETOOLONG, 3, "Invalid filename"},
               {EMFILE, 4, "Too many open files"},
               {ENFILE, 4, "Too many open files"},
               {EACCES, 5, "File access denied"},
               {EPERM, 5, "File access denied"},
               {ENOSPC, 101, "Disk full"},
               {EDQUOT, 101, "Disk full"},
               {EIO, 30, "I/O error 30"},
               {EROFS, EROFS, "I/O error 30"},
               {ENXIO, ENXIO, "I/O error 6"}};
  for (auto& c : cases) {
    system.refusal = c.errnoValue;
    char byte = 0;
    // Handle 0 is never really read, because the replaced Read refuses before any system call.
    const int code = files.ReadSome(0, &byte, 1).error;
    EXPECT_EQ(code, c.code) << c.errnoValue;
    EXPECT_EQ(services::InOutError(code).what(), std::string(c.message)) << c.errnoValue;
  }
  // No errno value in the table leads to these codes, so their messages are asked for directly.
  EXPECT_EQ(services::InOutErrorMessage(15), "Invalid drive");
  EXPECT_EQ(services::InOutErrorMessage(100), "Read beyond end of file");
  EXPECT_EQ(services::InOutErrorMessage(106), "Invalid numeric input");
}

}  // namespace
