// SPDX-License-Identifier: MIT
// The verse file's lines, read through buffers of every awkward size.
#include <gtest/gtest.h>

#include "support/verse_fixtures.h"

namespace {

using namespace std::string_literals;

struct ReaderCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;  // what successive reads give; more reads give ""
};

const std::string k127(127, 'p'), k128(128, 'q'), k255(255, 'y'), k300(300, 'x');

const ReaderCase kCases[] = {
    {"crlf", "a\r\nb\r\nc", {"a", "b", "c"}},
    {"cr_alone", "a\rb\rc\r", {"a", "b", "c"}},
    {"lf_alone_is_text", "a\nb\r\nc\n", {"a\nb", "c\n"}},
    {"second_lf_starts_next_line", "a\r\n\nb\r\n", {"a", "\nb"}},
    {"ctrl_z_ends_content",
     "a\r\nb\x1a"
     "c\r\nd",
     {"a", "b"}},
    {"ctrl_z_behind_count", "3\x1a\r\nverse", {"3"}},
    {"ctrl_z_while_skipping_long_line",
     std::string(260, 's') + "\x1a\r\nmore",
     {std::string(255, 's')}},
    {"long_line_cut_at_255", k300 + "\r\nnext", {std::string(255, 'x'), "next"}},
    {"exactly_255", k255 + "\r\nz", {k255, "z"}},
    {"cr_last_of_block_lf_first_of_next", k127 + "\r\nq", {k127, "q"}},
    {"cr_first_of_block", k128 + "\r\nr", {k128, "r"}},
    {"ordinary_control_characters", "a\0b\tc\r\n"s, {"a\0b\tc"s}},
    {"empty_file", "", {}},
    {"blank_lines", "\r\n\r\n\r\nx", {"", "", "", "x"}},
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class LineReader : public testing::TestWithParam<std::tuple<ReaderCase, std::size_t>> {
 protected:
  // The case's bytes, opened through a buffer of the case's size.
  void SetUp() override {
    file.Assign(dir.Write("LUMEVAW.TXT", std::get<0>(GetParam()).bytes));
    ASSERT_EQ(file.Reset(), 0);
  }

  fixtures::ScratchDir dir;
  services::PosixFileService files;
  ScopedVerseServices verseServices{{&files}};
  TextFile file{std::get<1>(GetParam())};
};

TEST_P(LineReader, ReadsLinesAtEveryBlockBoundary) {
  const ReaderCase& c = std::get<0>(GetParam());
  for (const auto& expected : c.lines) EXPECT_EQ(file.ReadLine(), expected);
  for (int beyond = 0; beyond < 3; ++beyond) EXPECT_EQ(file.ReadLine(), "");
  file.Close();
  EXPECT_FALSE(file.IsOpen());
}

// Skipping lines, one at a time or many at once, moves exactly as far as
// reading them: the lines behind read the same, up to and beyond the end.
TEST_P(LineReader, SkipsLinesLikeItReadsThem) {
  const ReaderCase& c = std::get<0>(GetParam());
  for (std::size_t i = 0; i + 1 < c.lines.size(); ++i) file.SkipLines(1);
  EXPECT_EQ(file.ReadLine(), c.lines.empty() ? "" : c.lines.back());

  const auto lineAt = [&c](std::size_t i) { return i < c.lines.size() ? c.lines[i] : ""; };
  for (std::size_t skipped = 0; skipped <= c.lines.size() + 1; ++skipped) {
    ASSERT_EQ(file.Reset(), 0);
    file.SkipLines(skipped);
    for (std::size_t i = skipped; i < c.lines.size() + 2; ++i) {
      EXPECT_EQ(file.ReadLine(), lineAt(i)) << "line " << i << " behind " << skipped << " skipped";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Buffers, LineReader,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(1, 2, 127, 128, 129,
                                                          TextFile::kBufferCapacity)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

// ---- Long files ----

// A file long enough that skipping counts its carriage returns a stretch at
// a time, with the lines that reading it gives.
struct LongFile {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

void PrintTo(const LongFile& f, std::ostream* os) { *os << f.name; }

// Lines of every length up to well past the cut, ending CR or CR LF, with a
// line feed inside some; `ctrlZAt` puts a Ctrl+Z that far into line 150.
LongFile VariedLines(const char* name, std::size_t ctrlZAt = 0) {
  LongFile f{name, "", {}};
  for (std::size_t k = 0; k < 200; ++k) {
    std::string text((k * 37) % 700, static_cast<char>('a' + k % 26));
    if (text.size() > 2) text[text.size() / 2] = '\n';
    if (ctrlZAt > 0 && k == 150) {
      f.bytes += text.substr(0, ctrlZAt) + "\x1a" + text + "\r\n";
      f.lines.push_back(text.substr(0, std::min(ctrlZAt, kMaxLineLength)));
      return f;
    }
    f.bytes += text + (k % 3 == 0 ? "\r" : "\r\n");
    f.lines.push_back(text.substr(0, kMaxLineLength));
  }
  return f;
}

// Nothing but line ends, as densely as they come, then one last line.
LongFile OnlyLineEnds(const char* name, const std::string& lineEnd, std::size_t count) {
  LongFile f{name, "", std::vector<std::string>(count, "")};
  for (std::size_t k = 0; k < count; ++k) f.bytes += lineEnd;
  f.bytes += "last";
  f.lines.push_back("last");
  return f;
}

// Dense line ends before a Ctrl+Z and short lines a stretch behind it: a
// count that ran on past the Ctrl+Z would land on one of those.
LongFile CtrlZBeforeShortLines(const char* name) {
  LongFile f = OnlyLineEnds(name, "\r\n", 700);
  f.bytes += "\x1a" + std::string(2000, 'z');
  for (int k = 0; k < 1000; ++k) f.bytes += "b\r";
  return f;
}

const LongFile kLongFiles[] = {
    VariedLines("varied_lines"),
    VariedLines("ctrl_z_in_line_151", 40),
    CtrlZBeforeShortLines("ctrl_z_before_short_lines"),
    OnlyLineEnds("only_carriage_returns", "\r", 2000),
    OnlyLineEnds("only_crlf", "\r\n", 1500),
};

class LongFileReader : public testing::TestWithParam<std::tuple<LongFile, std::size_t>> {
 protected:
  fixtures::ScratchDir dir;
  services::PosixFileService files;
  ScopedVerseServices verseServices{{&files}};
  TextFile file{std::get<1>(GetParam())};
};

// However many lines are skipped, the next line read is the one that
// reading them all would give, and so is the line behind it.
TEST_P(LongFileReader, SkipsAnyNumberOfLinesLikeItReadsThem) {
  const LongFile& f = std::get<0>(GetParam());
  file.Assign(dir.Write("LUMEVAW.TXT", f.bytes));
  const auto lineAt = [&f](std::size_t i) { return i < f.lines.size() ? f.lines[i] : ""; };
  for (std::size_t skipped = 0; skipped <= f.lines.size() + 1; ++skipped) {
    ASSERT_EQ(file.Reset(), 0);
    file.SkipLines(skipped);
    ASSERT_EQ(file.ReadLine(), lineAt(skipped)) << "behind " << skipped << " lines skipped";
    ASSERT_EQ(file.ReadLine(), lineAt(skipped + 1)) << "behind " << skipped << " lines skipped";
  }
  file.Close();
}

INSTANTIATE_TEST_SUITE_P(Buffers, LongFileReader,
                         testing::Combine(testing::ValuesIn(kLongFiles),
                                          testing::Values(100, 512, 513, 1500,
                                                          TextFile::kBufferCapacity)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
