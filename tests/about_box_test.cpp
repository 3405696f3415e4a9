// SPDX-License-Identifier: MIT
// The About dialog as its user meets it: how it looks, how "Sobre" brings it
// up beside the main window, the ways it goes away, and the labels' "&".
#include <unistd.h>

#include <QAccessible>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QtMath>
#include <map>

#include "platform/widgets/colors.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "support/program_fixture.h"

namespace {

using fixtures::ProgramTest;
using platform::TLabel;

// A count line and one record. With a single verse in the file the program has no choice to make,
// so tests can tell beforehand which text the main window shows.
const std::string kOneVerse = "1\r\nRef 1                   Verse 1\r\n";

// A click as the user makes it: through the window system, so that a modal
// box in the way swallows it.
void UserClick(QWidget* control) {
  // The click goes to the native window, so the control's centre has to be translated into that
  // window's coordinates. The window must already have been shown, since a widget has no
  // windowHandle() before its native window exists.
  QWidget* window = control->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    control->mapTo(window, control->rect().center()));
}

// A line of text in `font`, the last pixel partly covered included.
QSize TextSize(const QFont& font, const QString& text) {
  // Advances can be fractional and are rounded up: a width of 100.25 pixels needs 101.
  const QFontMetricsF metrics(font);
  return QSize(qCeil(metrics.horizontalAdvance(text)), qCeil(metrics.height()));
}

// Images are equal only if their formats match too, so every grab is brought to RGB32. Without
// alpha, a pixel also compares directly with an opaque palette colour.
QImage Grab(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The visible top-level windows with the title `title`.
int ShownWindowsTitled(const QString& title) {
  int count = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // A hidden window does not count, because the dialog exists from the program's start without
    // being on the screen.
    if (window->isVisible() && window->windowTitle() == title) ++count;
  }
  return count;
}

// Puts a known verse file in place before a test starts the program. Tests about the dialog in use
// go through StartAndOpen; those that need the program's own event loop create the windows and run
// the loop themselves.
class AboutBoxTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    WriteVerses(kOneVerse);
  }

  // The program up, then a click on "Sobre".
  void StartAndOpen() {
    Start();
    UserClick(Form1->BitBtn3);
    // Activation comes from the window system some time after the click. Focus and key checks that
    // follow need the dialog to be the active window, so it is awaited here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(AboutBox));
  }

  // Starts afresh for each case of a table.
  void Restart() {
    // Keeps set-up and tear-down strictly alternating: this ends the state left by the previous
    // case, or by the framework's own SetUp before the first, and the framework's TearDown ends
    // the last. Pointers to windows taken before the call are stale afterwards.
    TearDown();
    SetUp();
  }
};

// ---- How it looks ----

TEST_F(AboutBoxTest, IsAFixedDialogCreatedHiddenBesideTheMainWindow) {
  CreateWindows();
  ASSERT_NE(AboutBox, nullptr);
  EXPECT_FALSE(AboutBox->isVisible());
  EXPECT_EQ(application->MainForm(), Form1);
  EXPECT_TRUE(AboutBox->isWindow());
  EXPECT_EQ(AboutBox->parentWidget(), nullptr) << "neither window owns the other";
  EXPECT_EQ(AboutBox->windowModality(), Qt::NonModal);
  // A secondary window of the program, as its message boxes are, while the
  // main window stands for the program in the task list.
  EXPECT_EQ(AboutBox->windowType(), Qt::Dialog);
  EXPECT_EQ(Form1->windowType(), Qt::Window);

  EXPECT_EQ(AboutBox->windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(AboutBox->size(), QSize(298, 272));
  // Equal limits are how Qt expresses a size the user cannot change.
  EXPECT_EQ(AboutBox->minimumSize(), AboutBox->maximumSize()) << "fixed size";
  const Qt::WindowFlags flags = AboutBox->windowFlags();
  // The mask joins both hints, so the result is false only when neither the minimize nor the
  // maximize button is asked for.
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_EQ(AboutBox->font().family(), QStringLiteral("System"));
  EXPECT_EQ(AboutBox->font().pixelSize(), 13);
}

TEST_F(AboutBoxTest, ThePanelIconAndButtonAreWhereTheLayoutPutsThem) {
  CreateWindows();
  platform::TPanel* panel = AboutBox->Panel1;
  EXPECT_EQ(panel->geometry(), QRect(8, 8, 281, 225));
  EXPECT_EQ(panel->BevelOuter(), platform::TPanel::bvLowered);
  EXPECT_EQ(panel->BevelInner(), platform::TPanel::bvRaised);
  EXPECT_EQ(panel->BevelWidth(), 1);
  EXPECT_EQ(panel->Color(), platform::clBtnFace);
  // Keeps the panel out of the Tab order and deaf to clicks for focus; the arrow keys can still
  // move the focus to it, which later tests use.
  EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);

  EXPECT_EQ(AboutBox->ProgramIcon->parentWidget(), panel);
  EXPECT_EQ(AboutBox->ProgramIcon->geometry(), QRect(8, 8, 41, 41));
  EXPECT_TRUE(AboutBox->ProgramIcon->Stretch());

  platform::TBitBtn* ok = AboutBox->OKButton;
  EXPECT_EQ(ok->parentWidget(), AboutBox);
  EXPECT_EQ(ok->geometry(), QRect(112, 240, 77, 27));
  EXPECT_EQ(ok->Kind(), platform::TBitBtn::bkOK);
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_TRUE(ok->Default());
  EXPECT_FALSE(ok->Cancel());
  // The dialog takes over this value as its own result when OK is pressed, while closing the
  // window leaves 0.
  EXPECT_EQ(ok->ModalResult(), 1);
  EXPECT_EQ(ok->NumGlyphs(), 2);
  // The button holds the picture as TransparentGlyph returns it, so the raw resource has to pass
  // through the same function before the two can match.
  EXPECT_EQ(
      ok->Glyph().toImage(),
      platform::TransparentGlyph(QPixmap(QStringLiteral(":/stock/check_mark.xpm"))).toImage());
  EXPECT_EQ(ok->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(ok->font().pixelSize(), 11);
  EXPECT_TRUE(ok->font().bold());
  EXPECT_EQ(ok->FontColor(), platform::clBlack);

  // The glyph 2 pixels into the face, the caption centred in the rest of it.
  const QRect face = ok->rect().adjusted(2, 2, -2, -2);
  const QRect glyph = ok->GlyphRect(), caption = ok->CaptionRect();
  EXPECT_EQ(glyph.size(), QSize(18, 18));
  EXPECT_EQ(glyph.left(), face.left() + 2);
  // One pixel of difference is allowed for odd remainders. The 77 by 27 button has a face from 2
  // to 74 across and 2 to 24 down, 23 rows; an 18-row glyph leaves 5, which can only split as 2
  // and 3.
  EXPECT_LE(std::abs((glyph.top() - face.top()) - (face.bottom() - glyph.bottom())), 1);
  EXPECT_LE(std::abs((caption.left() - glyph.right()) - (face.right() - caption.right())), 1);
  EXPECT_LE(std::abs((caption.top() - face.top()) - (face.bottom() - caption.bottom())), 1);
}

TEST_F(AboutBoxTest, EachLabelShowsItsTextInItsColourAndIsAsWideAsItsText) {
  // Creating the windows is not enough here: an auto-sized label measures itself when it is
  // polished for its first showing, so the sizes below hold only once the dialog has been shown.
  StartAndOpen();
  const QColor black = platform::clBlack, maroon = platform::clMaroon;
  // The rows follow the labels down the panel, which is why Label2 and Label3 come last.
  struct {
    TLabel* label;
    QPoint topLeft;
    QColor color;
    QString text;
  } labels[] = {
      {AboutBox->Label1, {64, 8}, black, QStringLiteral("Lumeva For Windows")},
      {AboutBox->Version, {64, 32}, black, QStringLiteral("Versão 1.01 -  © 1996")},
      {AboutBox->ProductName, {24, 56}, black, QStringLiteral("Aurivel - Mensagens Diárias")},
      {AboutBox->Label4,
       {24, 88},
       maroon,
       QStringLiteral(" Você pode acrescentar mais versículos, ")},
      {AboutBox->Label5,
       {24, 104},
       maroon,
       QStringLiteral("bastanto editar o arquivo LUMEVAW.TXT.")},
      {AboutBox->Label6,
       {24, 120},
       maroon,
       QStringLiteral("Coloque o versículo em uma única linha,")},
      {AboutBox->Label7,
       {16, 136},
       maroon,
       QStringLiteral("e altere a primeira linha do texto, indicando")},
      {AboutBox->Label8, {40, 152}, maroon, QStringLiteral("a nova quantidade de versículos.")},
      {AboutBox->Label2, {64, 184}, black, QStringLiteral("Autor: Equipe Lumeva")},
      {AboutBox->Label3, {48, 200}, black, QStringLiteral("E-mail: lumeva@example.org")},
  };
  for (auto& c : labels) {
    SCOPED_TRACE(c.label->objectName().toStdString());
    EXPECT_EQ(c.label->parentWidget(), AboutBox->Panel1);
    EXPECT_EQ(c.label->Caption(), c.text);
    EXPECT_EQ(c.label->DisplayedText(), c.text);
    EXPECT_EQ(c.label->pos(), c.topLeft);
    EXPECT_EQ(c.label->FontColor(), c.color);
    const QFont font = c.label->font();
    EXPECT_EQ(font.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(c.label->AutoSize());
    EXPECT_TRUE(c.label->ShowAccelChar());
    EXPECT_FALSE(c.label->Transparent());
    // The size is that of the untrimmed text: the blanks at both ends of Label4 and the double
    // blank in Version count towards the width.
    EXPECT_EQ(c.label->size(), TextSize(font, c.text));
  }
}

TEST_F(AboutBoxTest, DrawsAnEtchedPanelWithTheIconAndTheLabelsOnIt) {
  StartAndOpen();
  const QImage image = Grab(AboutBox);
  // A lowered bevel is dark at the top left and light at the bottom right, a raised one the
  // reverse. The lowered outer ring and the raised inner ring one pixel further in together give
  // the etched look, so each side is probed at both depths.
  const QColor face = platform::clBtnFace, shadow = platform::clBtnShadow,
               highlight = platform::clBtnHighlight;
  // The panel spans 8..288 across and 8..232 down.
  struct {
    // In the dialog's coordinates. The last point is 8 for the panel, 8 for the icon's box and 40
    // across the box, thus 56: the last pixel of the 41-pixel box, while the 32-pixel icon ends at
    // 47. A stretched icon would reach it.
    QPoint at;
    QColor color;
    const char* what;
  } pixels[] = {
      {{8, 8}, shadow, "outer bevel, top left"},
      {{150, 8}, shadow, "outer bevel, top"},
      {{8, 120}, shadow, "outer bevel, left"},
      {{288, 232}, highlight, "outer bevel, bottom right"},
      {{150, 232}, highlight, "outer bevel, bottom"},
      {{288, 120}, highlight, "outer bevel, right"},
      {{9, 9}, highlight, "inner bevel, top left"},
      {{150, 9}, highlight, "inner bevel, top"},
      {{287, 231}, shadow, "inner bevel, bottom right"},
      {{150, 231}, shadow, "inner bevel, bottom"},
      {{10, 10}, face, "inside the panel"},
      {{4, 4}, face, "the dialog around it"},
      {{8 + 8 + 40, 8 + 8 + 40}, face, "the icon's box beyond the icon"},
  };
  for (auto& p : pixels) EXPECT_EQ(image.pixelColor(p.at), p.color) << p.what;

  // The icon at its own size on the panel's colour.
  QImage icon(32, 32, QImage::Format_RGB32);
  // A new QImage has undefined pixels, and the icon's transparent parts let the background
  // through, so the panel's colour must be there before the icon is drawn.
  icon.fill(face);
  // The temporary painter is destroyed at the end of the statement, which finishes the drawing
  // before the image is compared.
  QPainter(&icon).drawImage(0, 0, QImage(QStringLiteral(":/MAINICON.xpm")));
  EXPECT_EQ(image.copy(16, 16, 32, 32), icon);

  // Each label draws its text in its own colour on the panel's.
  for (TLabel* label : AboutBox->Panel1->findChildren<TLabel*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QImage drawn = Grab(label);
    // Smoothed glyph edges are blends of text and background colour, so the test asks for at least
    // one pixel of the pure text colour and not for an exact number.
    int inTextColour = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const QColor c = drawn.pixelColor(x, y);
        if (c == label->FontColor()) ++inTextColour;
      }
    }
    EXPECT_GT(inTextColour, 0);
    EXPECT_EQ(drawn.pixelColor(drawn.width() - 1, 0), face) << "the label's top right";
  }
}

TEST_F(AboutBoxTest, TheIconIsTheApplicationsOwnAtItsOwnSize) {
  CreateWindows();
  // The comparisons in this test use ARGB32 and not Grab's RGB32, so that the icon's transparency
  // is compared along with its colours.
  const QIcon picture = AboutBox->ProgramIcon->Picture();
  const QImage resource =
      QImage(QStringLiteral(":/MAINICON.xpm")).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(resource.size(), QSize(32, 32));
  EXPECT_EQ(picture.availableSizes(), QList<QSize>{QSize(32, 32)});
  EXPECT_EQ(picture.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), resource);
  EXPECT_EQ(
      QApplication::windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
      resource);
  // The control is 41 pixels square and has Stretch on, yet the picture keeps its 32 pixels and
  // sits in the top left corner.
  EXPECT_EQ(AboutBox->ProgramIcon->PictureRect(), QRect(0, 0, 32, 32)) << "never stretched";

  // The windows' icon also carries the art drawn for the small sizes of task
  // lists and title bars, and the 32-pixel art doubled pixel for pixel.
  const QIcon windowIcon = QApplication::windowIcon();
  EXPECT_EQ(windowIcon.availableSizes(),
            (QList<QSize>{QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(64, 64)}));
  // The size becomes part of the resource name: 16 looks up ":/MAINICON16.xpm".
  for (int size : {16, 22}) {
    EXPECT_EQ(
        windowIcon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32),
        QImage(QStringLiteral(":/MAINICON%1.xpm").arg(size)).convertToFormat(QImage::Format_ARGB32))
        << size << " pixels";
  }
  // Every source pixel has to become a block of 2 by 2: pixels 62 and 63 both come from source
  // pixel 31. Smooth scaling would blend neighbours and fail. The assertion inside the loops stops
  // at the first wrong pixel instead of reporting up to 4096.
  const QImage doubled = windowIcon.pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(doubled.pixel(x, y), resource.pixel(x / 2, y / 2))
          << "64 pixels: " << x << "," << y;
}

TEST_F(AboutBoxTest, OKKeepsTheHeavierFrameWhileTheFocusIsOnThePanel) {
  StartAndOpen();
  platform::TBitBtn* ok = AboutBox->OKButton;
  ASSERT_TRUE(ok->hasFocus());
  const QImage focused = Grab(ok);
  // The arrow key takes the focus to the panel although its policy is NoFocus, which gives a state
  // where OK is still the default button but no longer has the focus.
  Type(AboutBox, Qt::Key_Right);
  ASSERT_EQ(QApplication::focusWidget(), AboutBox->Panel1);
  const QImage panelFocused = Grab(ok);
  // Switching the property off for one grab gives the plain frame to compare with; it is restored
  // straight afterwards.
  ok->setProperty("Default", false);
  const QImage plain = Grab(ok);
  ok->setProperty("Default", true);

  // The frame is the outermost ring of pixels; the focus rectangle lies inside.
  const QPoint frame(0, ok->height() / 2);
  // Guards the next check: if the default button's frame looked no different from the plain one,
  // comparing the two focus states would prove nothing.
  EXPECT_NE(focused.pixelColor(frame), plain.pixelColor(frame)) << "no heavier frame to see";
  EXPECT_EQ(panelFocused.pixelColor(frame), focused.pixelColor(frame));
}

// ---- The labels' "&" ----

TEST(Label, AnAmpersandMarksTheAcceleratorAndADoubleOneIsShown) {
  // Widgets need an application object, and the application is given this program. Locals are
  // destroyed in reverse order, so the labels go first, then the application, then the program.
  fixtures::PretendProgram program;
  platform::Application application("LUMEVAW.EXE", program);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setBold(true);
  font.setPixelSize(11);
  struct {
    QString caption;
    bool showAccelChar;
    QString shown;
    bool underlines;
  } cases[] = {
      {QStringLiteral("A&&B"), true, QStringLiteral("A&B"), false},
      {QStringLiteral("&x"), true, QStringLiteral("x"), true},
      {QStringLiteral("Fulano && Cia"), true, QStringLiteral("Fulano & Cia"), false},
      {QStringLiteral("a&b@example.org"), true, QStringLiteral("ab@example.org"), true},
      {QStringLiteral("A&B"), false, QStringLiteral("A&B"), false},
      {QStringLiteral("A&&B"), false, QStringLiteral("A&&B"), false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.caption.toStdString() + (c.showAccelChar ? "" : " shown as it is"));
    // Labels take their size when they are polished for their first showing.
    TLabel label;
    label.ensurePolished();
    label.setFont(font);
    label.setShowAccelChar(c.showAccelChar);
    label.setCaption(c.caption);
    EXPECT_EQ(label.DisplayedText(), c.shown);
    EXPECT_EQ(label.size(), TextSize(font, c.shown));
    // A screen reader must be given the text as displayed, without the marks.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Name), c.shown);

    // Drawn as the same text without accelerator marks, save an underline.
    TLabel plain;
    plain.ensurePolished();
    plain.setFont(font);
    plain.setShowAccelChar(false);
    plain.setCaption(c.shown);
    // Works in both directions: "A&&B" must look exactly like a plain "A&B", whereas "&x" must
    // differ from a plain "x", as the underline is the one thing that sets them apart.
    EXPECT_EQ(Grab(&label) == Grab(&plain), !c.underlines);
  }
}

TEST(Label, TakesItsSizeWhenPolishedForItsFirstShowing) {
  fixtures::PretendProgram program;
  platform::Application application("LUMEVAW.EXE", program);
  TLabel label;
  // Deliberately too small for the caption, so that the moment at which the label takes its own
  // size can be seen.
  label.setGeometry(8, 8, 5, 5);
  label.setCaption(QStringLiteral("um texto comprido"));
  EXPECT_EQ(label.size(), QSize(5, 5)) << "measured before it is shown";
  label.ensurePolished();
  EXPECT_EQ(label.pos(), QPoint(8, 8));
  EXPECT_GT(label.width(), 5);
}

TEST(Label, TheAcceleratorCharacterIsUnderlined) {
  fixtures::PretendProgram program;
  platform::Application application("LUMEVAW.EXE", program);
  TLabel marked, underlined;
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  marked.setFont(font);
  marked.setCaption(QStringLiteral("&x"));
  // The first label already holds its own copy of the font, so this affects only the second. A
  // font's underline runs beneath the whole text, and with a caption of one character that is the
  // same line as an accelerator's mark.
  font.setUnderline(true);
  underlined.setFont(font);
  underlined.setCaption(QStringLiteral("x"));
  EXPECT_EQ(Grab(&marked), Grab(&underlined));
}

TEST(Label, AnOpaqueLabelCoversWhatLiesUnderItATransparentOneDoesNot) {
  fixtures::PretendProgram program;
  platform::Application application("LUMEVAW.EXE", program);
  // A label over the panel's bevel: only an opaque one hides it.
  platform::TPanel panel;
  panel.resize(60, 20);
  TLabel label(&panel);
  // Polishing a widget polishes its children too, so the label fits itself to the caption set next
  // and becomes wide enough to lie across the panel.
  panel.ensurePolished();
  label.setCaption(QStringLiteral("MMMMMMMMMMMM"));
  ASSERT_GE(label.width(), panel.width());
  // The leftmost column belongs to the panel's bevel and is also the label's first column, so its
  // colour tells which of the two is seen.
  const QPoint bevel(0, label.height() / 2);
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    label.setTransparent(transparent);
    const QImage drawn = Grab(&panel);
    EXPECT_EQ(drawn.pixelColor(bevel),
              transparent ? platform::clBtnHighlight : platform::clBtnFace);
  }
}

TEST(Label, AnAutoSizedLabelFollowsItsTextAndFontFromItsLeftEdge) {
  fixtures::PretendProgram program;
  platform::Application application("LUMEVAW.EXE", program);
  TLabel label;
  label.ensurePolished();
  label.move(24, 88);
  label.setCaption(QStringLiteral("curto"));
  const int shortWidth = label.width();
  label.setCaption(QStringLiteral("um texto bem mais comprido"));
  EXPECT_GT(label.width(), shortWidth);
  EXPECT_EQ(label.pos(), QPoint(24, 88));

  QFont font = label.font();
  // pixelSize() is -1 for a font given in points; 22 pixels then stands in for the doubled size.
  font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() * 2 : 22);
  const QSize before = label.size();
  label.setFont(font);
  EXPECT_GT(label.width(), before.width());
  EXPECT_GT(label.height(), before.height());

  // Has to come before the resize and the new caption, or the label would fit itself to its text
  // again.
  label.setAutoSize(false);
  label.resize(10, 10);
  label.setCaption(QStringLiteral("de novo um texto comprido"));
  EXPECT_EQ(label.size(), QSize(10, 10)) << "without AutoSize the size stays";
}

// ---- Showing it ----

TEST_F(AboutBoxTest, SobreTwiceShowsOneDialogInFrontActiveWithTheFocusOnOK) {
  Start();
  UserClick(Form1->BitBtn3);
  ASSERT_TRUE(QTest::qWaitForWindowActive(AboutBox));
  EXPECT_EQ(QApplication::focusWidget(), AboutBox->OKButton);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_TRUE(Form1->isEnabled());
  // With no transient parent on either side, the window system is not told to keep one window
  // above the other, and the user can bring either to the front.
  EXPECT_EQ(AboutBox->windowHandle()->transientParent(), nullptr);
  EXPECT_EQ(Form1->windowHandle()->transientParent(), nullptr);
  const QPoint placed = AboutBox->pos();

  // Takes the activation away from the dialog first; otherwise the wait after the second click
  // would succeed even if the click did nothing.
  Form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  UserClick(Form1->BitBtn3);
  ASSERT_TRUE(QTest::qWaitForWindowActive(AboutBox));
  EXPECT_EQ(ShownWindowsTitled(QStringLiteral("About")), 1);
  EXPECT_EQ(AboutBox->pos(), placed);
  EXPECT_EQ(QApplication::focusWidget(), AboutBox->OKButton);
}

TEST_F(AboutBoxTest, OnlyTheFirstShowingCentresIt) {
  Start();
  AboutBox->Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(AboutBox));
  const QRect screen = AboutBox->screen()->geometry();
  // A centre is rounded to whole pixels, so it may miss the screen's by one.
  EXPECT_LE(std::abs(AboutBox->frameGeometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(AboutBox->frameGeometry().center().y() - screen.center().y()), 1);

  // Moved by the user, then hidden by OK and shown again: where it was left.
  AboutBox->move(40, 50);
  UserClick(AboutBox->OKButton);
  ASSERT_FALSE(AboutBox->isVisible());
  UserClick(Form1->BitBtn3);
  ASSERT_TRUE(QTest::qWaitForWindowActive(AboutBox));
  EXPECT_EQ(AboutBox->pos(), QPoint(40, 50));

  // Closes through the native window, as the title bar's button does, so the position is checked
  // after both ways of hiding: OK before, Close here.
  AboutBox->windowHandle()->close();
  ASSERT_FALSE(AboutBox->isVisible());
  AboutBox->Show();
  EXPECT_EQ(AboutBox->pos(), QPoint(40, 50));
  EXPECT_EQ(AboutBox->Label4->Caption(),
            QStringLiteral(" Você pode acrescentar mais versículos, "));
}

TEST_F(AboutBoxTest, TheMainWindowGoesOnWorkingWhileTheDialogIsOpen) {
  StartAndOpen();
  // The file changes under the running program, so the new text can appear only if the button
  // makes it read the file again.
  WriteVerses("1\r\nRef 2                   Verse 2\r\n");
  Form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
  UserClick(Form1->BitBtn1);
  EXPECT_TRUE(Form1->Memo1->toPlainText().startsWith(QStringLiteral("Verse 2")))
      << "Outro did not work";
  EXPECT_TRUE(AboutBox->isVisible());
  EXPECT_TRUE(watcher->shown.empty());
}

// ---- Hiding it ----

TEST_F(AboutBoxTest, OKEnterSpaceAndTheWindowsCloseHideItAndActivateTheMainWindow) {
  struct {
    const char* name;
    // The actions look up AboutBox when they run and not when the table is built, because Restart
    // replaces the windows before each case.
    std::function<void()> act;
    int modalResult;  // the dialog's: OK's when OK was pressed
  } cases[] = {
      {"a click on OK", [] { UserClick(AboutBox->OKButton); }, 1},
      {"Enter", [&] { Type(AboutBox, Qt::Key_Return); }, 1},
      {"Enter on the keypad", [&] { Type(AboutBox, Qt::Key_Enter, Qt::KeypadModifier); }, 1},
      {"Space", [&] { Type(AboutBox, Qt::Key_Space); }, 1},
      {"Enter with the focus moved to the panel",
       [&] {
         Type(AboutBox, Qt::Key_Right);
         ASSERT_EQ(QApplication::focusWidget(), AboutBox->Panel1);
         Type(AboutBox, Qt::Key_Return);
       },
       1},
      {"Enter with no control focused",
       [&] {
         // With no focus widget at all, Enter can reach OK only through its role as the default
         // button.
         AboutBox->OKButton->clearFocus();
         ASSERT_EQ(QApplication::focusWidget(), nullptr);
         Type(AboutBox, Qt::Key_Return);
       },
       1},
      {"the window's Close", [] { AboutBox->windowHandle()->close(); }, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartAndOpen();
    // A QPointer turns null when its object is destroyed, which distinguishes a hidden dialog from
    // a deleted one. The native window's id, taken next, shows later whether the same system
    // window comes back.
    QPointer<TAboutBox> box = AboutBox;
    const WId systemWindow = AboutBox->winId();
    c.act();
    ASSERT_FALSE(box.isNull()) << "destroyed, not hidden";
    EXPECT_FALSE(AboutBox->isVisible());
    EXPECT_EQ(AboutBox->ModalResult(), c.modalResult);
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form1));
    EXPECT_TRUE(Form1->isVisible());
    UserClick(Form1->BitBtn3);
    EXPECT_EQ(AboutBox->winId(), systemWindow) << "shown again as another window";
  }
}

TEST_F(AboutBoxTest, OnlyTheMainWindowEndsTheProgramAndTheDialogGoesWithIt) {
  for (bool byWindowClose : {false, true}) {
    SCOPED_TRACE(byWindowClose ? "the dialog's Close" : "OK");
    Restart();
    // The windows are created without Start so that RunWith can run the program's own event loop
    // to its end and return its exit code, expected to be 0.
    CreateWindows();
    QPointer<TAboutBox> box = AboutBox;
    bool ranOn = false;
    EXPECT_EQ(RunWith([&] {
                ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
                UserClick(Form1->BitBtn3);
                if (byWindowClose) {
                  AboutBox->windowHandle()->close();
                } else {
                  UserClick(AboutBox->OKButton);
                }
                // Had the dialog ended the loop, this would never run.
                QTimer::singleShot(50, qApp, [&] {
                  ranOn = true;
                  // Brings the dialog up again so that "Sair" is pressed while it is open.
                  UserClick(Form1->BitBtn3);
                  UserClick(Form1->BitBtn2);
                });
              }),
              0);
    EXPECT_TRUE(ranOn) << "hiding the dialog ended the program";
    EXPECT_TRUE(box && box->isVisible()) << "Sair came with the dialog open";
    // Leaving the event loop destroys no window; the dialog is still there until the application
    // object goes.
    application.reset();
    EXPECT_TRUE(box.isNull()) << "the dialog outlives the program";
  }
}

// Records the windows' disappearing and destruction, in order.
class EndWatcher : public QObject {
 public:
  std::vector<std::string> events;
  void Watch(QWidget* window, const std::string& name) {
    names_[window] = name;
    window->installEventFilter(this);
    // The signal is sent from the base destructor, when the window can no longer be asked about
    // itself, so the name is captured by value. Passing the watcher as context ends the connection
    // if the watcher goes first.
    connect(window, &QObject::destroyed, this,
            [this, name] { events.push_back(name + " destroyed"); });
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && names_.count(watched))
      events.push_back(names_[watched] + " hidden");
    // The event is only noted; returning true would keep it from the window.
    return false;
  }

 private:
  std::map<QObject*, std::string> names_;
};

TEST_F(AboutBoxTest, SairWithTheDialogOpenTakesTheDialogAwayFirstThenTheMainWindow) {
  CreateWindows();
  EndWatcher watch;
  watch.Watch(AboutBox, "About");
  watch.Watch(Form1, "main");
  EXPECT_EQ(RunWith([&] {
              ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
              UserClick(Form1->BitBtn3);
              ASSERT_TRUE(AboutBox->isVisible());
              UserClick(Form1->BitBtn2);
            }),
            0);
  // Pressing "Sair" ends the loop and leaves both windows as they are, so nothing has been
  // recorded yet. The whole sequence comes from destroying the application.
  EXPECT_EQ(watch.events, std::vector<std::string>{}) << "a window went before the program ended";
  application.reset();
  EXPECT_EQ(watch.events, (std::vector<std::string>{"About hidden", "About destroyed",
                                                    "main hidden", "main destroyed"}));
}

TEST_F(AboutBoxTest, EscModifiedEnterAndTabLeaveItOpenWithTheFocusOnOK) {
  StartAndOpen();
  struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {
      {"Esc", Qt::Key_Escape, Qt::NoModifier},
      {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
      {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier},
      {"Alt+Enter", Qt::Key_Return, Qt::AltModifier},
      {"Tab", Qt::Key_Tab, Qt::NoModifier},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
      {"O", Qt::Key_O, Qt::NoModifier},
      {"Alt+O", Qt::Key_O, Qt::AltModifier},
  };
  // All keys go to the same open dialog with no fresh start between them, since none may change
  // anything. Tab and Shift+Tab come back to OK because the panel takes no part in the Tab order;
  // Qt reports Shift+Tab as Key_Backtab.
  for (auto& k : keys) {
    SCOPED_TRACE(k.name);
    Type(AboutBox, k.key, k.modifiers);
    EXPECT_TRUE(AboutBox->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), AboutBox->OKButton);
  }
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_TRUE(Form1->Memo1->toPlainText().startsWith(QStringLiteral("Verse 1")))
      << "a key reached the main window";
}

// ---- Message boxes of the main window ----

TEST_F(AboutBoxTest, AMessageBoxOfTheMainWindowBlocksTheDialogUntilAnswered) {
  struct {
    const char* name;
    std::function<void()> spoilFile;
    QString title;
  } cases[] = {
      {"the warning box", [&] { ::unlink(VerseFileName().c_str()); }, QStringLiteral("Aviso")},
      {"the error box",
       [&] {
         ::unlink(VerseFileName().c_str());
         // On Linux this is a regular file that opens normally, but reading from its beginning
         // fails, since nothing is mapped at address 0. That leads to a read error and not to a
         // missing file. The old file is removed first because symlink() refuses an existing name.
         ASSERT_EQ(::symlink("/proc/self/mem", VerseFileName().c_str()), 0);
       },
       QStringLiteral("Lumeva For Windows")},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    StartAndOpen();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    // Comes after the start, which needs a readable file to show its first verse.
    c.spoilFile();
    bool blocked = false;
    // Runs while the box is up, because the click on the main window's button returns only after
    // the box has been answered. Mouse and key both go to the native window, where modality stops
    // them; the outcome is stored for checking afterwards.
    watcher->whileShown = [&](QMessageBox*) {
      UserClick(AboutBox->OKButton);
      QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Return);
      blocked = AboutBox->isVisible();
    };
    UserClick(Form1->BitBtn1);
    // Must hold before the first entry is read, and also rules out a second box set off by the
    // blocked input.
    ASSERT_EQ(watcher->shown.size(), 1u);
    EXPECT_EQ(watcher->shown[0].title, c.title);
    EXPECT_TRUE(watcher->shown[0].applicationModal);
    EXPECT_TRUE(blocked) << "OK was pressed while the box was up";
    EXPECT_TRUE(AboutBox->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form1)) << "the active window is active again";

    // The same click that had no effect under the box now hides the dialog, which shows that the
    // box was what held it back.
    UserClick(AboutBox->OKButton);
    EXPECT_FALSE(AboutBox->isVisible()) << "OK works again once the box is answered";
  }
}

}  // namespace
