// SPDX-License-Identifier: MIT
// The bundled sample verse file keeps the verse file's format, so that every
// verse in it can be picked and shows as its author meant.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "T2_1_verse.h"

namespace {

std::string SampleBytes() {
  std::ifstream in(LUMEVAW_SAMPLE_VERSES, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SampleVerses, KeepTheVerseFileFormat) {
  const std::string bytes = SampleBytes();
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(bytes.ends_with("\r\n"));

  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  auto count = ParseCount(lines.front());
  ASSERT_TRUE(count.has_value()) << lines.front();
  EXPECT_EQ(*count, static_cast<int>(lines.size()) - 1) << "the count matches the verses";
  EXPECT_GE(lines.size() - 1, 60u);

  const std::set<unsigned char> undefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    SCOPED_TRACE("verse line " + std::to_string(k) + ": " + line);
    EXPECT_LE(line.size(), kMaxLineLength);
    EXPECT_GT(line.size(), kReferenceLength);
    EXPECT_EQ(line[kReferenceLength - 1], ' ') << "the reference is padded to 24 characters";
    EXPECT_NE(line[0], ' ');
    EXPECT_NE(line[kReferenceLength], ' ') << "the text starts right behind the reference";
    for (unsigned char c : line) {
      EXPECT_TRUE(c >= 0x20 && c != 0x7F && !undefined.contains(c)) << "byte " << int(c);
    }
    // Code page 1252, not UTF-8: no "Ã" (the lead byte of the accented letters
    // in UTF-8) directly before a byte that would continue it.
    for (std::size_t i = line.find('\xC3'); i != std::string::npos; i = line.find('\xC3', i + 1)) {
      const auto next = static_cast<unsigned char>(i + 1 < line.size() ? line[i + 1] : 0);
      EXPECT_FALSE(next >= 0x80 && next <= 0xBF) << "UTF-8 at " << i;
    }
  }
}

}  // namespace
