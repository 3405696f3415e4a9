// SPDX-License-Identifier: MIT
// The main window as its user meets it: start-up with good and bad verse
// files, "Outro", the text view's lines, the keys, and the error boxes.
#include <unistd.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QClipboard>
#include <QMenu>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <set>

#include "platform/error_box.h"
#include "platform/widgets/cp1252_on_screen.h"
#include "platform/widgets/widget_fonts.h"
#include "services/errors.h"
#include "support/program_fixture.h"

namespace {

using fixtures::ProgramTest;
using fixtures::TimeThatPicks;
using fixtures::Verse;
using fixtures::VerseFileBytes;

// These exact strings, trailing blanks included, are what Memo1->Lines() must return while no
// verse has replaced them. The view holds seven lines as eight paragraphs, since setLines leaves
// an empty paragraph after the last one and Lines() does not report it.
const QStringList kInitialLines = {
    QStringLiteral("              Aurivel for Windows vs. 1.01"),
    QString(),
    QStringLiteral("     Você pode acrescentar mais versículos, bastando editar "),
    QStringLiteral("o arquivo LUMEVAW.TXT."),
    QStringLiteral("     Coloque o versículo em uma única linha, de até 255 "),
    QStringLiteral("caracteres e altere a primeira linha do texto, colocando a "),
    QStringLiteral("nova quantidade de versículos."),
};

// Builds the expected text with the program's own two steps: DisplayText lays out the raw verse
// line, then Cp1252OnScreen turns its code page 1252 bytes into characters. Comparisons through
// this helper therefore test where the text lands and what stays around it. The conversion itself
// is tested against literals in the soft hyphen and control character tests.
QString Shown(const std::string& verseLine) {
  return platform::Cp1252OnScreen(DisplayText(verseLine));
}

// What the view holds after a verse has replaced it: the display text in the
// first paragraph, then seven empty lines.
QString ViewWithVerse(const std::string& verseLine) { return Shown(verseLine) + QString(7, u'\n'); }

// ---- Start-up ----

TEST_F(ProgramTest, StartsWithARandomVerseInTwelvePointType) {
  // The file and the clock must both be set before Start(), because the first verse is chosen
  // during start-up.
  WriteVerses(VerseFileBytes({Verse(1), Verse(2), Verse(3)}));
  // The second argument counts from zero, while Verse() is numbered from one: pick 1 out of 3 is
  // Verse(2).
  clock.time = TimeThatPicks(3, 1);
  Start();

  EXPECT_TRUE(watcher->shown.empty());
  EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(2)));
  // Twelve points at 96 dots per inch: 12 * 96 / 72 = 16 pixels. A view still in its layout font
  // would measure 15.
  EXPECT_EQ(Form1->Memo1->font().pixelSize(), 16);
  EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Lumeva For Windows"));
  EXPECT_EQ(application->MainForm(), Form1);
  EXPECT_FALSE(AboutBox->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Form1->BitBtn2) << "the focus starts on Sair";

  // One pixel of tolerance on each axis, because QRect::center() rounds to whole pixels when a
  // side is even.
  const QRect screen = Form1->screen()->geometry();
  EXPECT_LE(std::abs(Form1->frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(Form1->frameGeometry().center().y() - screen.center().y()), 1);
}

// Replacing the initial text must clear whole paragraphs, not just as many displayed lines as
// there were strings. The probe repeats the view's width and bold 12-point type to prove that the
// initial text really wraps before the main window is judged.
TEST_F(ProgramTest, LeavesNoFragmentOfTheInitialTextWhereItWrapsInTwo) {
  // The seven initial lines at 16 pixels: some of them wrap into two lines.
  platform::TMemo probe;
  probe.setGeometry(8, 8, 393, 129);  // the text view's place in the layout
  QFont bold(QStringLiteral("Times New Roman"));
  bold.setBold(true);
  probe.setFont(bold);
  platform::SetFontSizeInPoints(&probe, 12);
  probe.setLines(kInitialLines);
  // Seven strings make eight paragraphs, so eight displayed lines would mean that nothing wrapped.
  // Only a count above eight shows the case at work.
  ASSERT_GT(probe.LineCount(), 8) << "no initial line wraps: the case is not exercised";

  WriteVerses(VerseFileBytes({Verse(1, "Curto.")}));
  CreateWindows();
  EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(1, "Curto.")));
  // One paragraph for the verse and seven empty ones. More would be a leftover of the initial
  // text, fewer a line break lost with it.
  EXPECT_EQ(Form1->Memo1->document()->blockCount(), 8);
}

// No WriteVerses here, so the file does not exist. The warning comes up while the windows are
// being created, which is why the test calls CreateWindows() and not Start().
TEST_F(ProgramTest, WarnsBeforeAnyWindowShowsWhenTheVerseFileIsMissing) {
  CreateWindows();
  ASSERT_EQ(watcher->shown.size(), 1u);
  const auto& box = watcher->shown[0];
  EXPECT_EQ(box.title, QStringLiteral("Aviso"));
  EXPECT_EQ(box.text,
            QStringLiteral("Arquivo LUMEVAW.TXT nao existe... Crie com um editor de textos."));
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  // The warning offers two buttons, whereas the error box for exceptions has OK alone.
  EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancelar")}));
  EXPECT_TRUE(box.applicationModal);
  EXPECT_FALSE(box.mainWindowVisible);

  EXPECT_EQ(Form1->Memo1->Lines(), kInitialLines);
  // Without a file the view keeps its whole layout font, 15 pixels and bold in maroon. The change
  // to 16 pixels belongs to a start-up that got as far as opening the file.
  EXPECT_EQ(Form1->Memo1->font().pixelSize(), 15);
  EXPECT_TRUE(Form1->Memo1->font().bold());
  EXPECT_EQ(Form1->Memo1->FontColor(), QColor(128, 0, 0));
}

// A first line that is not a number gives a warning, but the line itself is still displayed as if
// it were the verse. The valid verse on the second line is not shown.
TEST_F(ProgramTest, ShowsTheCountLineOfAFileWithAnInvalidCount) {
  WriteVerses("abc\r\n" + Verse(1) + "\r\n");
  CreateWindows();
  ASSERT_EQ(watcher->shown.size(), 1u);
  EXPECT_EQ(watcher->shown[0].title, QStringLiteral("Aviso"));
  EXPECT_EQ(
      watcher->shown[0].text,
      QStringLiteral("Arquivo no formato invalido!! A primeira linha deve conter o numero total de "
                     "registros."));
  EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse("abc"));
  EXPECT_EQ(Form1->Memo1->font().pixelSize(), 16);
}

TEST_F(ProgramTest, ShowsAReadFailureAtStartUpInTheErrorBoxAndGoesOn) {
  // /proc/self/mem opens as a regular file and fails its first read.
  ASSERT_EQ(::symlink("/proc/self/mem", VerseFileName().c_str()), 0);
  CreateWindows();
  // A failed read takes a different path from a missing file: the exception ends in the critical
  // error box, titled with the application's title, and not in the "Aviso" warning.
  ASSERT_EQ(watcher->shown.size(), 1u);
  const auto& box = watcher->shown[0];
  EXPECT_EQ(box.title, QStringLiteral("Lumeva For Windows"));
  EXPECT_EQ(box.text, QStringLiteral("I/O error 30."));
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
  EXPECT_TRUE(box.applicationModal);

  // The window is created all the same, with the initial text in 12 points.
  EXPECT_EQ(application->MainForm(), Form1);
  EXPECT_EQ(Form1->Memo1->Lines(), kInitialLines);
  // The type has already gone from 15 to 16 pixels although no verse arrived, unlike the start
  // without a file, which stays at 15.
  EXPECT_EQ(Form1->Memo1->font().pixelSize(), 16);
  // A fatal assertion, since the lines below use AboutBox. It also shows that creation went on to
  // the second window after the error, and the click on "Sobre" then proves that the handlers
  // work.
  ASSERT_NE(AboutBox, nullptr);
  Form1->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
  EXPECT_TRUE(AboutBox->isVisible());
}

// ---- "Outro" ----

TEST_F(ProgramTest, OutroShowsTheVerseOfTheMomentAndKeepsItWhenTheFileIsGone) {
  WriteVerses(VerseFileBytes({Verse(1), Verse(2), Verse(3)}));
  clock.time = TimeThatPicks(3, 0);
  Start();
  ASSERT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(1)));

  // The verse follows the clock at the moment of the press, so moving the clock between presses is
  // enough to choose another one: pick 2 is Verse(3).
  clock.time = TimeThatPicks(3, 2);
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(3)));

  ::unlink(VerseFileName().c_str());
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  ASSERT_EQ(watcher->shown.size(), 1u);
  EXPECT_EQ(watcher->shown[0].title, QStringLiteral("Aviso"));
  // A press that finds no file only warns. The verse already on screen must not be cleared first.
  EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(3)));
  EXPECT_TRUE(QTest::qWaitForWindowActive(Form1)) << "the main window is active again";

  // The clock still gives pick 2, so the new file yields its third verse, Verse(9). That can only
  // happen if the file is read again at the press and nothing is kept from the earlier one.
  WriteVerses(VerseFileBytes({Verse(7), Verse(8), Verse(9)}));
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(9)));
}

// The 16-pixel size is set at start-up, not by "Outro". If the program began without a file, the
// verse that a later press brings appears at the layout's 15 pixels.
TEST_F(ProgramTest, AFileCreatedAfterStartUpShowsInTheLayoutFont) {
  CreateWindows();  // missing: the warning, the initial text
  Form1->Show();
  WriteVerses(VerseFileBytes({Verse(1)}));
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(1)));
  EXPECT_EQ(Form1->Memo1->font().pixelSize(), 15);
}

// Each long verse is followed by the same short one. Replacing must remove every displayed line of
// the old verse, however many it wrapped into, and leave the seven empty paragraphs alone.
TEST_F(ProgramTest, AVerseOfSeveralLinesIsWhollyReplacedByTheNext) {
  std::vector<std::string> verses;
  for (int words : {12, 24, 30}) {  // three to five displayed lines
    std::string text;
    for (int w = 0; w < words; ++w) text += "palavras ";
    verses.push_back(Verse(static_cast<int>(verses.size()) + 1, text));
  }
  // The short verse is the fourth in the file, so it has index 3, and the long ones have 0 to 2.
  // That is why the loop below switches between longOne and 3.
  verses.push_back(Verse(4, "Curto."));
  WriteVerses(VerseFileBytes(verses));
  Start();

  for (std::uint16_t longOne = 0; longOne < 3; ++longOne) {
    clock.time = TimeThatPicks(4, longOne);
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    // LineCount() counts displayed lines. The seven empty paragraphs take one each, so what
    // remains belongs to the verse: a count of 10 means a verse of 3 lines.
    const int lines = Form1->Memo1->LineCount() - 7;
    EXPECT_GE(lines, 3) << "verse " << longOne + 1 << " does not wrap enough";
    clock.time = TimeThatPicks(4, 3);
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(4, "Curto.")))
        << "after a verse of " << lines << " lines";
  }
}

// The view's whole text as a screen reader reads it.
QString ReadAloud(platform::TMemo* memo) {
  // A view without a text interface gives a marker string that equals no expected verse, so the
  // comparison fails with a readable message and no null pointer is followed.
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(memo)->textInterface();
  return text ? text->text(0, text->characterCount()) : QStringLiteral("(no text interface)");
}

TEST_F(ProgramTest, AVerseOfUpToTwelveLinesLeavesNothingOfItselfBehind) {
  // Words of a little more than half a line each wrap one to a line, so the
  // verses of one to sixteen words cover one to twelve displayed lines and more.
  const std::string word = "WWWWWWWWWWWWW ";
  // Two short verses of different length, taken in turn by the parity of the word count: 1, 3, 5
  // and so on use the second, 2, 4, 6 the first.
  const std::vector<std::string> shortOnes = {
      Verse(2, "Outro curto."),
      Verse(3, "Outro, um pouco mais longo, mas ainda de poucas linhas.")};
  WriteVerses(VerseFileBytes({Verse(1)}));
  Start();
  // Collects the line counts that really occurred. Wrapping depends on the installed fonts, so the
  // test records what it met and checks the range at the end.
  std::set<int> covered;
  std::string text;
  // Each word is 14 characters with its blank, so sixteen come to 224 before the reference is
  // added, within the 255 characters that a verse line may have.
  for (int words = 1; words <= 16; ++words) {  // the longest verse line the program reads
    text += word;
    const std::string longOne = Verse(1, text);
    WriteVerses(VerseFileBytes({longOne}));
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    // Fatal, because the second half of the round is meaningless unless the long verse was fully
    // on display first.
    ASSERT_EQ(ReadAloud(Form1->Memo1), ViewWithVerse(longOne))
        << words << " words after a short one";
    const int lines = Form1->Memo1->LineCount() - 7;
    covered.insert(lines);
    const std::string& shortOne = shortOnes[static_cast<std::size_t>(words) % shortOnes.size()];
    WriteVerses(VerseFileBytes({shortOne}));
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    EXPECT_EQ(ReadAloud(Form1->Memo1), ViewWithVerse(shortOne))
        << "after a verse of " << lines << " displayed lines";
  }
  // Each count from 1 to 12 must have been met at least once. Without this the loop could pass
  // while skipping a length at which something is left behind. Counts above 12 may occur but are
  // not required.
  for (int lines = 1; lines <= 12; ++lines) {
    EXPECT_TRUE(covered.count(lines)) << "no verse of " << lines << " displayed lines was shown";
  }
}

// The tops of the view's displayed lines, in the document's coordinates,
// where a view scrolled by whole lines may start: the top of the text, or a
// line's top less the document's margin, so that each line starts where
// line 0 starts unscrolled.
std::vector<int> WholeLineScrollPositions(platform::TMemo* memo) {
  QTextDocument* doc = memo->document();
  std::vector<int> positions;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const QRectF box = doc->documentLayout()->blockBoundingRect(block);
    // A paragraph whose layout has no lines still takes up one position, at its own top, so it is
    // counted as one line at offset 0.
    for (int i = 0; i < std::max(1, block.layout()->lineCount()); ++i) {
      const qreal top = block.layout()->lineCount() ? block.layout()->lineAt(i).y() : 0;
      positions.push_back(qRound(box.top() + top - doc->documentMargin()));
    }
  }
  return positions;
}

// The caret's line whole in view, and the view scrolled by whole lines.
void ExpectCaretLineInViewByWholeLines(platform::TMemo* memo, const char* when) {
  // The expectations in this helper are not fatal and report its own lines, so the trace adds
  // which situation of the calling test was being examined.
  SCOPED_TRACE(when);
  const int scrolled = memo->verticalScrollBar()->value();
  const std::vector<int> whole = WholeLineScrollPositions(memo);
  const bool byWholeLines = std::find(whole.begin(), whole.end(), scrolled) != whole.end();
  EXPECT_TRUE(byWholeLines) << "scrolled by " << scrolled
                            << " pixels: the first line shown is cut at the top";
  // cursorRect() is in the viewport's coordinates, with the scrolling already taken off, so it can
  // be compared directly with the viewport's rectangle.
  const QRect caret = memo->cursorRect();
  EXPECT_TRUE(memo->viewport()->rect().contains(caret))
      << "the caret's line at " << caret.y() << " is out of view";
}

// A long verse can leave the view scrolled, and the next, shorter verse would then start above the
// visible area. The test first proves that the long verse overflows, then replaces it and compares
// the result with a view that was never scrolled.
TEST_F(ProgramTest, AVerseTallerThanTheViewLeavesNoScrollBehind) {
  WriteVerses(VerseFileBytes({Verse("Ref 1", std::string(231, 'M'))}));  // 255 capitals
  Start();
  platform::TMemo* memo = Form1->Memo1;
  ASSERT_GT(memo->document()->size().height(), memo->viewport()->height())
      << "the verse fits the view: nothing could scroll";
  ExpectCaretLineInViewByWholeLines(memo, "a long verse at start-up");

  WriteVerses(VerseFileBytes({Verse(2, "Curto.")}));
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  // The text alone would pass even if it stood out of sight, so this is only the condition for the
  // scroll and pixel comparisons that follow.
  ASSERT_TRUE(memo->document()->firstBlock().text().startsWith(Shown(Verse(2, "Curto."))));
  ExpectCaretLineInViewByWholeLines(memo, "a short verse after the long one");

  // The same verse in a view that never scrolled shows the same pixels.
  platform::TMemo fresh;
  // Font, palette and size are copied so that the text wraps and is coloured alike. A difference
  // in the images can then only come from the scroll position or from something left on screen.
  fresh.setFont(memo->font());
  fresh.setPalette(memo->palette());
  fresh.setGeometry(memo->geometry());
  fresh.setPlainText(memo->toPlainText());
  fresh.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
  EXPECT_EQ(memo->viewport()->grab().toImage(), fresh.viewport()->grab().toImage())
      << "the short verse is not shown from its first line";
}

TEST_F(ProgramTest, TheSoftHyphenShowsAsAHyphen) {
  // Code page 1252's soft hyphen, drawn by the verse's font as a hyphen.
  WriteVerses(VerseFileBytes({Verse(1,
                                    "palavra\xAD"
                                    "chave")}));
  Start();
  const QString shown = Form1->Memo1->document()->firstBlock().text();
  ASSERT_TRUE(shown.contains(QStringLiteral("palavra"))) << shown.toStdString();
  // "palavra" has 7 letters, so this is the character right after it, where the soft hyphen stood.
  const QChar sign = shown[shown.indexOf(QStringLiteral("palavra")) + 7];
  // Unicode's own soft hyphen, U+00AD, is a format character and not a dash, so this fails if the
  // byte is passed through unconverted.
  EXPECT_EQ(sign.category(), QChar::Punctuation_Dash) << "U+" << std::hex << int(sign.unicode());
  // QRawFont answers for this one font, with no fallback to others, so the sign must be in the
  // verse's own typeface.
  const QRawFont font = QRawFont::fromFont(Form1->Memo1->font());
  EXPECT_TRUE(font.supportsCharacter(sign)) << font.familyName().toStdString();
  const QFontMetrics metrics(Form1->Memo1->font());
  // A character that is kept but not drawn adds no width. "a", the sign and "b" together must
  // therefore measure more than "ab".
  EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("a%1b").arg(sign)),
            metrics.horizontalAdvance(QStringLiteral("ab")))
      << "the hyphen takes no room: it is not drawn";
}

TEST_F(ProgramTest, ControlCharactersInAVerseNeitherBreakNorHideIt) {
  // The length is given because the text contains a zero byte, at which a plain C string would
  // end: 5 + 1 + 2 + 1 + 4 = 13 characters.
  WriteVerses(VerseFileBytes({Verse(1, std::string("Antes\ndo\0fim.", 13))}));
  CreateWindows();
  // Still eight paragraphs: the line feed inside the verse has not split it in two.
  EXPECT_EQ(Form1->Memo1->document()->blockCount(), 8);
  const QString first = Form1->Memo1->document()->firstBlock().text();
  // Position 5 holds the sign for the line feed and position 8 the one for the zero byte, so the
  // text must reach beyond 8.
  ASSERT_GT(first.size(), 8);
  const QChar sign = first[5];
  // arg() fills both places marked %1 with the same character, so this also requires the line feed
  // and the zero byte to show as the same sign.
  EXPECT_TRUE(first.startsWith(QStringLiteral("Antes%1do%1fim. Ref 1").arg(sign)))
      << first.toStdString();
  EXPECT_TRUE(sign.isPrint() && !sign.isSpace()) << "the sign hides the character";

  // Every control character shows as a sign that the view's own font draws,
  // not as the empty box of a character that no font has.
  const QRawFont font = QRawFont::fromFont(Form1->Memo1->font());
  ASSERT_TRUE(font.isValid());
  // Goes through the control characters of the ASCII half: 0x00 to 0x08, 0x0A to 0x1F and 0x7F, 32
  // in all. Tab is left out along with the printable characters.
  for (int byte = 0; byte < 0x80; ++byte) {
    if (byte == '\t' || (byte >= 0x20 && byte < 0x7F)) continue;
    const QString shown = platform::Cp1252OnScreen(std::string(1, static_cast<char>(byte)));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(font.supportsCharacter(shown[0]))
        << "character " << byte << " shows as U+" << std::hex << int(shown[0].unicode())
        << ", which " << font.familyName().toStdString() << " does not draw";
  }
}

// ---- The text view's lines ----

TEST_F(ProgramTest, WritingLinesFollowsTheDisplayedLines) {
  CreateWindows();  // the initial text in its 15-pixel font
  platform::TMemo* memo = Form1->Memo1;
  // Three strings make four paragraphs, the last one empty. The middle one is 12 * 8 + 80 = 176
  // characters long, so that it takes several displayed lines.
  memo->setLines({QStringLiteral("um"), QStringLiteral("palavra ").repeated(12) + QString(80, u'b'),
                  QStringLiteral("tres")});
  const int before = memo->LineCount();
  // "um", "tres" and the empty last paragraph take one line each, so five lines mean that the
  // middle paragraph occupies at least two.
  ASSERT_GE(before, 5) << "the long paragraph does not wrap";

  // Valid indexes run from 0 to LineCount() - 1. The two calls try the nearest index outside at
  // each end.
  memo->SetLine(-1, "x");
  memo->SetLine(before, "x");
  EXPECT_EQ(memo->LineCount(), before) << "no such line: nothing happens";

  const QString second = memo->LineText(2);
  memo->SetLine(1, "");  // a stretch of a wrapped paragraph is removed; the next moves up
  EXPECT_EQ(memo->LineText(1), second);
  EXPECT_EQ(memo->document()->blockCount(), 4);

  memo->SetLine(0, "UM");
  EXPECT_EQ(memo->document()->firstBlock().text(), QStringLiteral("UM"));
  // The last displayed line is the empty closing paragraph, so "tres" is the one before it.
  // Emptying it leaves its paragraph in place, which Lines() then reports as an empty last string.
  memo->SetLine(memo->LineCount() - 2, "");  // "tres", a whole paragraph
  EXPECT_EQ(memo->Lines().constLast(), QString());
  EXPECT_EQ(memo->document()->blockCount(), 4) << "no hard line break is removed";
}

// ---- Keys ----

TEST_F(ProgramTest, EnterOrSpaceRightAfterStartEndTheProgram) {
  WriteVerses(VerseFileBytes({Verse(1)}));
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    // Every round needs a new program, since the round before ended its own. The test framework
    // has already called SetUp() once, so TearDown() comes first here, and the framework's final
    // TearDown() closes the last round.
    TearDown();
    SetUp();
    CreateWindows();
    // The expected value 0 is the normal exit code. An ASSERT inside the lambda leaves only the
    // lambda, not the test.
    EXPECT_EQ(RunWith([&] {
                ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
                // Key_Enter is the one on the numeric keypad and carries the keypad modifier with
                // it. Key_Return is the main key.
                Type(Form1, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
              }),
              0);
  }
}

TEST_F(ProgramTest, TheLettersOfSairAndTheWindowsCloseEndTheProgram) {
  WriteVerses(VerseFileBytes({Verse(1)}));
  // The actions look up Form1 when they run, not when the table is built. This matters because the
  // loop creates new windows for each case.
  struct {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"S", [&] { Type(Form1, Qt::Key_S); }},
      {"Shift+S", [&] { Type(Form1, Qt::Key_S, Qt::ShiftModifier); }},
      {"Alt+S", [&] { Type(Form1, Qt::Key_S, Qt::AltModifier); }},
      {"Alt+S in the text view",
       [&] {
         // The click moves the focus into the text view first, so the shortcut has to work from
         // there as well.
         QTest::mouseClick(Form1->Memo1->viewport(), Qt::LeftButton);
         Type(Form1, Qt::Key_S, Qt::AltModifier);
       }},
      {"click on Sair", [&] { QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton); }},
      {"the window's Close", [&] { Form1->windowHandle()->close(); }},
      {"Sair with the About dialog open",
       [&] {
         // The About dialog must not block the main window: "Sair" still has to receive the click
         // while it is open.
         QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
         QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    CreateWindows();
    EXPECT_EQ(RunWith([&] {
                ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
                c.act();
              }),
              0);
  }
}

// Two orders are at work. Tab goes from Sair to Outro, Sobre and back, while the arrow keys also
// stop at the panel. The text view is in neither round and takes the focus here by a click.
TEST_F(ProgramTest, TheFocusMovesByTabAndArrowsInTabOrder) {
  WriteVerses(VerseFileBytes({Verse(1)}));
  Start();
  auto focus = [] { return QApplication::focusWidget(); };
  platform::TBitBtn* sair = Form1->BitBtn2;
  platform::TBitBtn* outro = Form1->BitBtn1;
  platform::TBitBtn* sobre = Form1->BitBtn3;

  for (QWidget* expected : std::vector<QWidget*>{outro, sobre, sair}) {
    Type(Form1, Qt::Key_Tab);
    EXPECT_EQ(focus(), expected);
  }
  // Qt delivers Shift+Tab as the separate key Key_Backtab, with the Shift modifier still set.
  Type(Form1, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focus(), sobre);

  // The arrows go round the window's own controls, the panel included.
  sair->setFocus();
  for (QWidget* expected : std::vector<QWidget*>{outro, sobre, Form1->Panel1, sair}) {
    Type(Form1, Qt::Key_Right);
    EXPECT_EQ(focus(), expected);
  }
  // Left and Up go backwards, Right and Down forwards: from Sair back to the panel, then to Sobre,
  // and forward to the panel again.
  Type(Form1, Qt::Key_Left);
  EXPECT_EQ(focus(), Form1->Panel1);
  Type(Form1, Qt::Key_Return);  // nothing to press on the panel
  Type(Form1, Qt::Key_Up);
  EXPECT_EQ(focus(), sobre);
  Type(Form1, Qt::Key_Down);
  EXPECT_EQ(focus(), Form1->Panel1);

  QTest::mouseClick(Form1->Memo1->viewport(), Qt::LeftButton);
  ASSERT_EQ(focus(), Form1->Memo1);
  // Leaving the text view by Tab shows its place in the order, between Sobre and Sair, although
  // the round of the buttons passes over it.
  Type(Form1, Qt::Key_Tab);
  EXPECT_EQ(focus(), sair);
  QTest::mouseClick(Form1->Memo1->viewport(), Qt::LeftButton);
  Type(Form1, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focus(), sobre);
  EXPECT_TRUE(Form1->isVisible());
}

// A letter works as a shortcut without Alt while a button has the focus, but in the text view it
// needs Alt. Each case moves the clock first, so that a press of "Outro" shows up as a change of
// verse.
TEST_F(ProgramTest, OPressesOutroAndNoKeyReachesSobre) {
  WriteVerses(VerseFileBytes({Verse(1), Verse(2), Verse(3)}));
  clock.time = TimeThatPicks(3, 0);
  Start();
  struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool fromTextView;
    bool pressesOutro;
  } cases[] = {
      {"O", Qt::Key_O, Qt::NoModifier, false, true},
      {"Shift+O", Qt::Key_O, Qt::ShiftModifier, false, true},
      {"Alt+O", Qt::Key_O, Qt::AltModifier, false, true},
      {"Alt+O in the text view", Qt::Key_O, Qt::AltModifier, true, true},
      {"O in the text view", Qt::Key_O, Qt::NoModifier, true, false},
      {"Ctrl+O", Qt::Key_O, Qt::ControlModifier, false, false},
      {"another letter", Qt::Key_X, Qt::NoModifier, false, false},
      {"Esc", Qt::Key_Escape, Qt::NoModifier, false, false},
      {"Enter in the text view", Qt::Key_Return, Qt::NoModifier, true, false},
  };
  std::uint16_t pick = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first four cases are those that press "Outro". They get picks 1, 2, 0 and 1, each
    // different from the verse on display, so a press that did nothing would be noticed.
    pick = (pick + 1) % 3;
    clock.time = TimeThatPicks(3, pick);
    const QString before = Form1->Memo1->toPlainText();
    if (c.fromTextView) {
      QTest::mouseClick(Form1->Memo1->viewport(), Qt::LeftButton);
    } else {
      Form1->BitBtn2->setFocus();
      // Sair has the focus: a letter that pressed it would end the program.
    }
    Type(Form1, c.key, c.modifiers);
    // pick counts from zero and the verses from one, hence pick + 1. In the cases without a press
    // the text must equal what was read just before the key.
    EXPECT_EQ(Form1->Memo1->toPlainText(),
              c.pressesOutro ? ViewWithVerse(Verse(pick + 1)) : before);
    EXPECT_FALSE(AboutBox->isVisible()) << "a key reached Sobre";
    EXPECT_TRUE(Form1->isVisible());
  }
  EXPECT_TRUE(watcher->shown.empty());
}

TEST_F(ProgramTest, SobreIsPressedByTheMouseOrByTabThenEnterOrSpace) {
  WriteVerses(VerseFileBytes({Verse(1)}));
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    SCOPED_TRACE(key);
    TearDown();
    SetUp();
    Start();
    // The focus starts on Sair, so the first Tab reaches Outro and the second Sobre.
    Type(Form1, Qt::Key_Tab);
    Type(Form1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Form1->BitBtn3);
    Type(Form1, key);
    EXPECT_TRUE(AboutBox->isVisible());
    EXPECT_TRUE(Form1->isVisible());
  }
}

// A help context on "Sobre" or on its window would send the press to the
// help system in place of the click; the program sets none, so "Sobre"
// shows the About dialog. "Outro" is no Help button and never looks.
TEST_F(ProgramTest, AHelpContextOnSobreOrItsWindowTakesThePressInPlaceOfTheClick) {
  WriteVerses(VerseFileBytes({Verse(1), Verse(2), Verse(3)}));
  struct {
    const char* name;
    // Zero means that no help context is set on that widget. The loop then does not touch the
    // property at all.
    int onButton, onWindow;
    bool showsAbout;
  } cases[] = {
      {"none", 0, 0, true},
      {"on the button", 7, 0, false},
      {"on the window", 0, 7, false},
      {"on both", 7, 9, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Start();
    if (c.onButton) Form1->BitBtn3->setProperty("HelpContext", c.onButton);
    if (c.onWindow) Form1->setProperty("HelpContext", c.onWindow);
    QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
    EXPECT_EQ(AboutBox->isVisible(), c.showsAbout);
  }

  // The program of the last round is still running, with 9 on its window. "Outro" is thus pressed
  // with a context on itself and on its window, and must still show the verse.
  Form1->BitBtn1->setProperty("HelpContext", 7);
  clock.time = TimeThatPicks(3, 2);
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(3)));
}

// ---- Errors in handlers ----

TEST_F(ProgramTest, AReadFailureOnOutroShowsTheErrorBoxAndKeepsTheVerse) {
  WriteVerses(VerseFileBytes({Verse(1)}));
  Start();
  ::unlink(VerseFileName().c_str());
  // symlink() fails if the name is already taken, so the verse file has to be removed first.
  ASSERT_EQ(::symlink("/proc/self/mem", VerseFileName().c_str()), 0);
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  ASSERT_EQ(watcher->shown.size(), 1u);
  EXPECT_EQ(watcher->shown[0].title, QStringLiteral("Lumeva For Windows"));
  EXPECT_EQ(watcher->shown[0].text, QStringLiteral("I/O error 30."));
  EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(1)));
  EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
  // The error leaves the handler in the middle of reading, and the file must be closed all the
  // same.
  EXPECT_FALSE(VerseFile.IsOpen());
}

TEST_F(ProgramTest, AnErrorInAHandlerIsCaughtBeforeItLeavesTheHandlersConnection) {
  WriteVerses(VerseFileBytes({Verse(1)}));
  Start();
  ::unlink(VerseFileName().c_str());
  ASSERT_EQ(::symlink("/proc/self/mem", VerseFileName().c_str()), 0);
  // Connected after the handler: it runs only if the error stopped inside
  // the handler's own connection instead of unwinding through the dispatch.
  bool laterSlotRan = false;
  // The connection ends with connectionLife, before laterSlotRan goes.
  QObject connectionLife;
  QObject::connect(Form1->BitBtn1, &platform::TBitBtn::Click, &connectionLife,
                   [&] { laterSlotRan = true; });  // clazy:exclude=lambda-in-connect
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
  ASSERT_EQ(watcher->shown.size(), 1u);
  EXPECT_EQ(watcher->shown[0].text, QStringLiteral("I/O error 30."));
  EXPECT_TRUE(laterSlotRan) << "the error unwound through the signal's dispatch";
}

TEST_F(ProgramTest, TheErrorBoxCutsTheTitleAndAddsAFullStop) {
  CreateWindows();
  // Creating the windows without a verse file has already shown the warning, which would otherwise
  // count as the first box below.
  watcher->shown.clear();
  application->SetTitle(QString(70, u't'));
  platform::Guard([] { throw services::Exception("Já termina com ponto."); });
  ASSERT_EQ(watcher->shown.size(), 1u);
  // The title is 70 characters long, and the box shows the first 63.
  EXPECT_EQ(watcher->shown[0].title, QString(63, u't'));
  // The full stop is added without looking at the end of the message, so a message that has one
  // ends in two.
  EXPECT_EQ(watcher->shown[0].text, QStringLiteral("Já termina com ponto.."));
}

TEST_F(ProgramTest, MessageBoxesAreWideEnoughForTheirWholeCaption) {
  CreateWindows();
  watcher->shown.clear();
  // A window manager's title bar: the caption in a bold 10-point sans serif
  // beside the window's icon and three buttons of 24 pixels, with a margin.
  QFont titleFont(QStringLiteral("Sans Serif"), 10, QFont::Bold);
  // The icon and the three buttons make four squares of 24 pixels. With the margin of 16 the box
  // needs 112 pixels beside its caption.
  auto titleBarWidth = [&](const QString& caption) {
    return QFontMetrics(titleFont).horizontalAdvance(caption) + 4 * 24 + 16;
  };
  int width = 0;
  // The width is taken while the box is on screen, through the watcher's callback, because the box
  // is over by the time Guard() returns.
  watcher->whileShown = [&](QMessageBox* box) { width = box->width(); };
  // The longest caption that can occur, as the error box cuts titles at 63 characters. The
  // assertion below keeps the sample at exactly that length.
  const QString longest =
      QStringLiteral("Lumeva For Windows, com um versículo de cada vez, para cada dia");
  ASSERT_EQ(longest.size(), 63);
  for (const QString& title : {QStringLiteral("Lumeva For Windows"), longest}) {
    SCOPED_TRACE(title.toStdString());
    application->SetTitle(title);
    platform::Guard([] { throw services::Exception("I/O error 30"); });
    EXPECT_GE(width, titleBarWidth(title));
  }
  ::unlink(VerseFileName().c_str());
  QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);  // the warning box
  EXPECT_GE(width, titleBarWidth(QStringLiteral("Aviso")));
  // Two error boxes, one for each title, and the warning. This also shows that the last width came
  // from the warning box and not from the round before it.
  EXPECT_EQ(watcher->shown.size(), 3u);
}

// ---- What a user does with the verse ----

TEST_F(ProgramTest, TheFocusedTextViewMovesItsCaretAndSelectsButChangesNothing) {
  std::string text;
  for (int word = 0; word < 24; ++word) text += "palavras ";
  WriteVerses(VerseFileBytes({Verse(1, text)}));
  Start();
  platform::TMemo* memo = Form1->Memo1;
  QScrollBar* scroll = memo->verticalScrollBar();
  // The checks that the view stays at 0 mean something only if the text is taller than the view.
  ASSERT_GT(scroll->maximum(), 0) << "the text fits the view: nothing could scroll";
  // A click near the top left corner puts the caret before the first character, the known start
  // for all the key presses below.
  QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  ASSERT_EQ(QApplication::focusWidget(), memo);
  ASSERT_EQ(memo->textCursor().position(), 0);
  const QString shown = memo->toPlainText();

  // Typing, Space among it, changes nothing and scrolls nothing.
  struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } typing[] = {
      {"Space", Qt::Key_Space, Qt::NoModifier},
      {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier},
      {"a letter", Qt::Key_X, Qt::NoModifier},
      {"Enter", Qt::Key_Return, Qt::NoModifier},
      {"Esc", Qt::Key_Escape, Qt::NoModifier},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
      {"Delete", Qt::Key_Delete, Qt::NoModifier},
      {"Ctrl+Plus", Qt::Key_Plus, Qt::ControlModifier},
      {"Ctrl+Minus", Qt::Key_Minus, Qt::ControlModifier},
  };
  // Ctrl+Plus, Ctrl+Minus and the wheel with Ctrl are common zoom gestures, so the font is kept
  // here to compare with afterwards.
  const QFont font = memo->font();
  for (auto& t : typing) {
    SCOPED_TRACE(t.name);
    Type(Form1, t.key, t.modifiers);
    EXPECT_EQ(memo->toPlainText(), shown);
    EXPECT_EQ(scroll->value(), 0) << "the verse was scrolled out of sight";
    EXPECT_EQ(memo->textCursor().position(), 0);
  }
  // Nor does the mouse wheel, with Ctrl or without.
  for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ControlModifier}) {
    const QPoint at(20, 20);
    // An angle of -120 is one notch of an ordinary wheel downwards, the only direction in which a
    // view at the top could move.
    QWheelEvent wheel(at, memo->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(memo->viewport(), &wheel);
    EXPECT_EQ(scroll->value(), 0) << "the wheel scrolled the verse out of sight";
    EXPECT_EQ(memo->font(), font);
    EXPECT_EQ(memo->document()->defaultFont(), font);
  }

  // The keyboard selects as the mouse does.
  Type(Form1, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("p"));
  Type(Form1, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(memo->textCursor().selectedText(), memo->LineText(0).trimmed());
  Type(Form1, Qt::Key_Home);
  EXPECT_FALSE(memo->textCursor().hasSelection());
  Type(Form1, Qt::Key_Down);
  EXPECT_EQ(memo->textCursor().position(), memo->LineIndex(1));
  Type(Form1, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(memo->textCursor().selectedText(), memo->LineText(0));

  // The view scrolls only to keep the caret in view.
  for (int line = 1; line < memo->LineCount(); ++line) Type(Form1, Qt::Key_Down);
  EXPECT_GT(scroll->value(), 0);
  EXPECT_TRUE(memo->viewport()->rect().contains(memo->cursorRect()));
  Type(Form1, Qt::Key_PageUp);
  EXPECT_TRUE(memo->viewport()->rect().contains(memo->cursorRect()));
  Type(Form1, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(scroll->value(), 0);
  EXPECT_EQ(memo->toPlainText(), shown);
  // From the end straight back to the start: the text where it started.
  Type(Form1, Qt::Key_End, Qt::ControlModifier);
  EXPECT_GT(scroll->value(), 0);
  ExpectCaretLineInViewByWholeLines(memo, "Ctrl+End");
  Type(Form1, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(scroll->value(), 0) << "the document's margin was not scrolled back";

  // The caret is drawn: at the start of the last, empty line nothing else is.
  Type(Form1, Qt::Key_End, Qt::ControlModifier);
  const QRect caret = memo->cursorRect();
  const QImage view = memo->viewport()->grab().toImage();
  // Counts the pixels in the caret's rectangle that differ from the background. Points outside the
  // image are skipped, because pixelColor() needs a valid position.
  int marked = 0;
  for (int y = caret.top(); y <= caret.bottom(); ++y) {
    for (int x = caret.left(); x <= caret.right(); ++x) {
      if (view.rect().contains(x, y) && view.pixelColor(x, y) != memo->Color()) ++marked;
    }
  }
  // A caret one pixel wide marks about one pixel per row. Half its height is asked for, which
  // leaves room for differences in how it is drawn.
  EXPECT_GE(marked, caret.height() / 2) << "no caret at " << caret.x() << "," << caret.y();
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(AboutBox->isVisible());
}

TEST_F(ProgramTest, TheVerseCanBeCopiedAndReachesScreenReaders) {
  WriteVerses(VerseFileBytes({Verse(1, "Deus \xE9 amor.")}));
  Start();
  QTest::mouseClick(Form1->Memo1->viewport(), Qt::LeftButton);
  Type(Form1, Qt::Key_A, Qt::ControlModifier);
  Type(Form1, Qt::Key_C, Qt::ControlModifier);
  // As a person would paste it: not the blanks after the reference, nor the
  // view's empty lines.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Deus é amor. Ref 1"));
  // The blanks and empty lines are left out of the clipboard's copy only. The view still holds
  // them.
  EXPECT_EQ(Form1->Memo1->toPlainText(), ViewWithVerse(Verse(1, "Deus \xE9 amor."))) << "unchanged";

  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(Form1->Memo1);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->textInterface(), nullptr);
  const QString spoken = view->textInterface()->text(0, view->textInterface()->characterCount());
  EXPECT_TRUE(spoken.startsWith(QStringLiteral("Deus é amor."))) << spoken.toStdString();
  // The accessible name must come without the & that marks the shortcut letter, although the
  // button's own text is "&Outro".
  for (const auto& [button, name] : {std::pair{Form1->BitBtn1, QStringLiteral("Outro")},
                                     {Form1->BitBtn3, QStringLiteral("Sobre")},
                                     {Form1->BitBtn2, QStringLiteral("Sair")}}) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), name);
  }
}

TEST_F(ProgramTest, TheTextViewsMenuIsInPortuguese) {
  WriteVerses(VerseFileBytes({Verse(1)}));
  Start();
  QStringList actions;
  // Queued before the event is sent, because the open menu runs an event loop of its own and
  // sendEvent() returns only after it closes. The timer fires inside that loop, notes the entries
  // and closes the menu. If no menu appears, the list stays empty and the comparison fails.
  QTimer::singleShot(0, qApp, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (auto* action : menu->actions()) {
        actions << action->text() + u' ' + action->shortcut().toString();
      }
      menu->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                          Form1->Memo1->viewport()->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(Form1->Memo1->viewport(), &event);
  EXPECT_EQ(actions, (QStringList{QStringLiteral("&Copiar Ctrl+C"),
                                  QStringLiteral("Selecionar &tudo Ctrl+A")}));
}

// ---- The window's layout ----

TEST_F(ProgramTest, TheWindowIsLaidOutAsDesigned) {
  WriteVerses(VerseFileBytes({Verse(1)}));
  Start();
  EXPECT_EQ(Form1->size(), QSize(425, 199));
  EXPECT_EQ(Form1->minimumSize(), Form1->maximumSize()) << "fixed size";
  EXPECT_FALSE(Form1->windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Positions are relative to each control's parent. The text view is at 8,8 inside the panel,
  // which is itself at 8,8, so it starts at 16,16 in the window, the sum used for the pixels
  // further down.
  struct {
    QWidget* control;
    QRect geometry;
  } controls[] = {{Form1->BitBtn1, {136, 160, 89, 33}},
                  {Form1->Panel1, {8, 8, 409, 145}},
                  {Form1->Memo1, {8, 8, 393, 129}},
                  {Form1->BitBtn2, {328, 160, 89, 33}},
                  {Form1->BitBtn3, {232, 160, 89, 33}}};
  for (auto& c : controls)
    EXPECT_EQ(c.control->geometry(), c.geometry) << c.control->objectName().toStdString();
  EXPECT_EQ(Form1->BitBtn1->text(), QStringLiteral("&Outro"));
  EXPECT_EQ(Form1->BitBtn3->text(), QStringLiteral("S&obre"));
  EXPECT_EQ(Form1->BitBtn2->text(), QStringLiteral("&Sair"));
  EXPECT_EQ(Form1->BitBtn1->font().family(), QStringLiteral("System"));
  EXPECT_EQ(Form1->BitBtn1->font().pixelSize(), 13);
  EXPECT_EQ(Form1->Memo1->font().family(), QStringLiteral("Times New Roman"));
  EXPECT_TRUE(Form1->Memo1->isReadOnly());
  EXPECT_EQ(Form1->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

  // Glyph and caption 4 pixels apart, the pair centred on the face.
  for (auto* button : {Form1->BitBtn1, Form1->BitBtn2, Form1->BitBtn3}) {
    // QRect::right() is the last column inside the rectangle, so the gap is the difference less
    // one: a glyph ending at 35 and a caption starting at 40 are 4 pixels apart.
    const QRect glyph = button->GlyphRect(), caption = button->CaptionRect();
    EXPECT_EQ(glyph.size(), QSize(18, 18));
    EXPECT_EQ(caption.left() - glyph.right() - 1, 4);
    // Compares the free space left and right on the face, which is 2 pixels in from each edge. On
    // a button 89 wide the face has 85 pixels. With a glyph of 18, the gap of 4 and a caption of
    // 30, 33 remain, split into 16 and 17, so a difference of one is allowed.
    EXPECT_LE(std::abs((glyph.left() - 2) - (button->width() - 2 - caption.right() - 1)), 1);
  }

  // The colours hold whatever the desktop's theme: a grey window, a white
  // text view and maroon text.
  const QImage image = Form1->grab().toImage();
  EXPECT_EQ(image.pixelColor(4, 4), QColor(192, 192, 192));
  EXPECT_EQ(image.pixelColor(8 + 8 + 390, 8 + 8 + 120), QColor(255, 255, 255));
  // The text view is 393 by 129, so 392,128 is its last column and row, where the border runs. The
  // white sample above lies just inside it.
  EXPECT_EQ(image.pixelColor(8 + 8 + 392, 8 + 8 + 128), QColor(0, 0, 0))
      << "the text view's border";
}

// The module it names is the program's file as the program service tells it.
TEST(FatalError, EndsStartUpWithTheApplicationErrorBoxAndCodeOne) {
  // Declared outside the application's lifetime: the watcher belongs to qApp and goes with it, so
  // it also writes the boxes here, where they can be read after RunApplication() returns.
  std::vector<fixtures::ShownBox> shown;
  fixtures::PretendProgram program;
  // The folder has blanks in its name and must not appear in the box, which names the file alone.
  program.path = "/pasta do programa/LUMEVAW.EXE";
  const int code =
      platform::RunApplication("main_window_tests", program, [&](platform::Application&) {
        // Lives on with the application, to answer the box that follows.
        (new fixtures::BoxWatcher(qApp))->alsoInto = &shown;
        throw services::Exception("O recurso TFORM1 falta");
      });
  EXPECT_EQ(code, 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, QStringLiteral("Application Error"));
  EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
  EXPECT_EQ(shown[0].buttons, QStringList{QStringLiteral("OK")});
  // The address changes from run to run, so the text is matched by a pattern that asks for eight
  // uppercase hex digits. The final full stop is not in the thrown message; the box adds it.
  static const QRegularExpression kBoxText(
      QStringLiteral("^Exception Exception in module LUMEVAW\\.EXE at [0-9A-F]{8}\\.\n"
                     "O recurso TFORM1 falta\\.$"));
  EXPECT_TRUE(kBoxText.match(shown[0].text).hasMatch()) << shown[0].text.toStdString();
}

}  // namespace
