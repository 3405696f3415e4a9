// SPDX-License-Identifier: MIT
// Ten thousand presses of "Outro" in the real main window, on the offscreen
// platform: every press shows a verse, and what the program holds of the
// heap stays flat, the text view's document included.
#include "support/process_usage.h"
#include "support/program_fixture.h"

namespace {

constexpr int kPresses = 10'000;

std::string Verse(int k) {
  std::string reference = "Ref " + std::to_string(k);
  return reference + std::string(24 - reference.size(), ' ') + "Verse number " +
         std::string(static_cast<std::size_t>(k) * 7, 'x');
}

class WindowSoak : public fixtures::ProgramTest {
 protected:
  // Presses `from` up to `to`, each at another time of day so that the
  // verses shown change; counts the presses that showed no verse.
  void Press(int from, int to) {
    for (int n = from; n < to; ++n) {
      clock.time = {static_cast<unsigned>(n % 24), static_cast<unsigned>(n / 24 % 60),
                    static_cast<unsigned>(n / 7 % 60), static_cast<unsigned>(n % 100)};
      Form1->BitBtn1->click();
      const QString first = Form1->Memo1->LineText(0);
      if (!first.startsWith(u"Verse number") && wrongPresses++ == 0) firstWrong = n;
    }
    QCoreApplication::processEvents();  // what the presses left to paint
  }

  int wrongPresses = 0;
  int firstWrong = -1;
};

TEST_F(WindowSoak, TenThousandOutroPressesLeaveTheHeapFlat) {
  if (!fixtures::HeapInUse()) GTEST_SKIP() << "the heap in use cannot be measured here";
  WriteVerses("3\r\n" + Verse(1) + "\r\n" + Verse(2) + "\r\n" + Verse(3) + "\r\n");
  Start();
  // The first thousand settle what stays: caches of fonts and layouts.
  Press(0, kPresses / 10);
  const std::int64_t afterAThousand = *fixtures::HeapInUse();
  Press(kPresses / 10, kPresses);
  const std::int64_t afterTenThousand = *fixtures::HeapInUse();

  EXPECT_EQ(wrongPresses, 0) << "the first was press " << firstWrong;
  EXPECT_TRUE(watcher->shown.empty()) << "a message box came up";
  EXPECT_EQ(Form1->Memo1->document()->availableUndoSteps(), 0);
  // Growing by 200 bytes a press would be 1.8 MB over the last 9,000.
  EXPECT_LE(afterTenThousand - afterAThousand, 64 * 1024)
      << "heap in use after 1,000 presses " << afterAThousand << " bytes, after 10,000 "
      << afterTenThousand;
}

}  // namespace
