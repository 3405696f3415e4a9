// SPDX-License-Identifier: MIT
// The count on the verse file's first line.
#include <gtest/gtest.h>

#include "T2_1_verse.h"

namespace {

// Pairs a first line with the value ParseCount must give for it, and a parameterized test runs
// through the pairs. A second test sends accepted lines through ParseCount and then VerseCount,
// which narrows the signed 32-bit value to the 16-bit count.
struct CountCase {
  const char* line;
  // An empty optional means the line is rejected, which keeps it apart from a valid 0.
  std::optional<std::int32_t> value;
};

class CountLine : public testing::TestWithParam<CountCase> {};

TEST_P(CountLine, ParsesBlanksASignDollarHexAndDigits) {
  EXPECT_EQ(ParseCount(GetParam().line), GetParam().value) << '"' << GetParam().line << '"';
}

// Decimal values must fit a signed 32-bit integer, so 2147483648 is rejected, while hex fills the
// 32 bits as they stand, so $FFFFFFFF is -1. Leading zeros do not count toward overflow.
INSTANTIATE_TEST_SUITE_P(
    Syntax, CountLine,
    testing::Values(
        CountCase{"12", 12}, CountCase{"   12", 12}, CountCase{"+12", 12}, CountCase{"000012", 12},
        CountCase{"$0C", 12}, CountCase{"$c", 12}, CountCase{"-$0C", -12}, CountCase{"+$0c", 12},
        CountCase{"0", 0}, CountCase{"-1", -1}, CountCase{"-12", -12},
        CountCase{"2147483647", 2147483647}, CountCase{"-2147483648", INT32_MIN},
        CountCase{"$FFFFFFFF", -1}, CountCase{"$80000000", INT32_MIN},
        CountCase{"$00000000FFFFFFFF", -1}, CountCase{"0000000000002147483647", 2147483647},
        // invalid
        CountCase{"", std::nullopt}, CountCase{"   ", std::nullopt}, CountCase{"12 ", std::nullopt},
        CountCase{"\t12", std::nullopt}, CountCase{"1\t2", std::nullopt},
        CountCase{"0x0C", std::nullopt}, CountCase{"12.0", std::nullopt},
        CountCase{"1e3", std::nullopt}, CountCase{"$", std::nullopt}, CountCase{"+", std::nullopt},
        CountCase{"-", std::nullopt}, CountCase{"- 12", std::nullopt},
        CountCase{"+-12", std::nullopt}, CountCase{"$-1", std::nullopt},
        CountCase{"$G", std::nullopt}, CountCase{"abc", std::nullopt},
        CountCase{"2147483648", std::nullopt}, CountCase{"-2147483649", std::nullopt},
        CountCase{"$100000000", std::nullopt}, CountCase{"99999999999999999999", std::nullopt},
        CountCase{"\xEF\xBB\xBF"
                  "12",
                  std::nullopt},
        CountCase{"12\n13", std::nullopt}));

// The count used is the value's low 16 bits, unsigned; the program's pick
// and the checker's report both take it from VerseCount.
TEST(CountLine, StandsForTheLow16BitsUnsigned) {
  // 70000 - 65536 leaves 4464, and -12 + 65536 gives 65524.
  struct {
    const char* line;
    std::uint16_t count;
  } cases[] = {{"65536", 0},          {"70000", 4464},    {"-1", 65535},       {"-12", 65524},
               {"2147483647", 65535}, {"-2147483648", 0}, {"$FFFFFFFF", 65535}};
  for (auto& c : cases) {
    // The optional is dereferenced unchecked, so a row here must hold a line that ParseCount
    // accepts.
    EXPECT_EQ(VerseCount(*ParseCount(c.line)), c.count) << c.line;
  }
}

}  // namespace
