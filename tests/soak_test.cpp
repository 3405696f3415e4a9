// SPDX-License-Identifier: MIT
// Ten thousand picks in one process, over every way a pick can go: a verse,
// a count that is no number, a missing verse file and a read that fails.
// Afterwards the process holds the descriptors it held before, and its heap
// is no larger after ten thousand picks than after a thousand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

#include "services/errors.h"
#include "support/process_usage.h"
#include "support/verse_fixtures.h"

namespace {

constexpr int kPicks = 10'000;

using fixtures::Verse;

// Counts the warnings rather than keeping them: a list would grow with the picks.
class CountingWarnings final : public services::WarningBox {
 public:
  int missingFile = 0, format = 0, other = 0;
  void Show(const std::string& text, const std::string&) override {
    ++(text == kMissingFileWarning ? missingFile : text == kFormatWarning ? format : other);
  }
};

class Soak : public testing::Test {
 protected:
  enum Way { kVerse, kInvalidCount, kMissingFile, kReadFailure, kWays };
  enum class Outcome { kVerseShown, kCountLineShown, kNoFile, kReadError, kOther };

  void SetUp() override {
    dirs[kVerse].Write("LUMEVAW.TXT",
                       "3\r\n" + Verse(1) + "\r\n" + Verse(2) + "\r\n" + Verse(3) + "\r\n");
    dirs[kInvalidCount].Write("LUMEVAW.TXT", "tres\r\n" + Verse(1) + "\r\n");
    // /proc/self/mem opens as a regular file and fails its first read with EIO.
    ASSERT_EQ(::symlink("/proc/self/mem", dirs[kReadFailure].File("LUMEVAW.TXT").c_str()), 0);
    for (int way = 0; way < kWays; ++way) names[way] = dirs[way].File("LUMEVAW.TXT");
    for (int k = 1; k <= 3; ++k) verses[k - 1] = Verse(k);
  }

  static Outcome Expected(Way way) {
    constexpr Outcome kOutcomes[] = {Outcome::kVerseShown, Outcome::kCountLineShown,
                                     Outcome::kNoFile, Outcome::kReadError};
    return kOutcomes[way];
  }

  // Pick number n as the main window makes it, with the error caught as the
  // application's guard catches it.
  Outcome Pick(int n) {
    VerseFileName = names[n % kWays];
    clock.time = {static_cast<unsigned>(n % 24), static_cast<unsigned>(n / 24 % 60),
                  static_cast<unsigned>(n / 7 % 60), static_cast<unsigned>(n % 100)};
    SeedRandomFromClock();
    if (!OpenVerseFile()) return Outcome::kNoFile;
    try {
      ReadRandomVerse();
    } catch (const services::InOutError& error) {
      return error.ErrorCode() == 30 ? Outcome::kReadError : Outcome::kOther;
    }
    shown = DisplayText(VerseLine);
    if (VerseLine == "tres") return Outcome::kCountLineShown;
    for (const auto& verse : verses) {
      if (VerseLine == verse) return Outcome::kVerseShown;
    }
    return Outcome::kOther;
  }

  // Picks `from` up to `to`; counts the picks that did not go their way and
  // remembers the first of them.
  void PickRange(int from, int to) {
    for (int n = from; n < to; ++n) {
      if (Pick(n) != Expected(static_cast<Way>(n % kWays)) && wrongPicks++ == 0) firstWrong = n;
    }
  }

  std::array<fixtures::ScratchDir, kWays> dirs;
  std::array<std::string, kWays> names;
  std::array<std::string, 3> verses;
  services::PosixFileService files;
  fixtures::PinnedClock clock;
  CountingWarnings warnings;
  ScopedVerseServices verseServices{{&files, &clock, &warnings}};
  std::string shown;
  int wrongPicks = 0;
  int firstWrong = -1;
};

TEST_F(Soak, EveryPickGoesItsWayAndLeavesNoDescriptorOpen) {
  const int descriptors = fixtures::OpenDescriptorCount();
  PickRange(0, kPicks);
  EXPECT_EQ(wrongPicks, 0) << "the first was pick " << firstWrong;
  EXPECT_EQ(warnings.missingFile, kPicks / kWays);
  EXPECT_EQ(warnings.format, kPicks / kWays);
  EXPECT_EQ(warnings.other, 0);
  EXPECT_FALSE(VerseFile.IsOpen());
  EXPECT_EQ(fixtures::OpenDescriptorCount(), descriptors);
}

TEST_F(Soak, TheHeapDoesNotGrowWithThePicks) {
  if (!fixtures::HeapInUse()) GTEST_SKIP() << "the heap in use cannot be measured here";
  // The first thousand picks settle what stays: the strings' capacities.
  PickRange(0, kPicks / 10);
  const std::int64_t afterAThousand = *fixtures::HeapInUse();
  PickRange(kPicks / 10, kPicks);
  const std::int64_t afterTenThousand = *fixtures::HeapInUse();
  EXPECT_EQ(wrongPicks, 0) << "the first was pick " << firstWrong;
  EXPECT_LE(std::abs(afterTenThousand - afterAThousand), 256)
      << "heap in use after 1,000 picks " << afterAThousand << " bytes, after 10,000 "
      << afterTenThousand;
}

}  // namespace
