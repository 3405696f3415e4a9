// SPDX-License-Identifier: MIT
// The text view and its line operations.
#include "platform/widgets/memo.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QWheelEvent>

#include "platform/widgets/colors.h"
#include "platform/widgets/cp1252_on_screen.h"
#include "platform/widgets/widget_fonts.h"

namespace platform {

namespace {

// `text` with the blanks at the end of each of its lines, and the empty
// lines at its end, taken away.
QString WithoutTrailingBlanks(const QString& text) {
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1).isSpace()) --end;
    line.truncate(end);
  }
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines.join(u'\n');
}

}  // namespace

TMemo::TMemo(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  // The program alone sets the lines; an undo step kept for each one would
  // grow with every verse shown.
  setUndoRedoEnabled(false);
  setAcceptRichText(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setTabChangesFocus(true);
  setTabStop(false);
  document()->setDocumentMargin(2);
  setLineWrapMode(QTextEdit::FixedPixelWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  QPalette p = palette();
  p.setColor(QPalette::WindowText, clWindowFrame);  // the border
  p.setColor(QPalette::Base, clWindow);
  p.setColor(QPalette::Text, clWindowText);
  setPalette(p);
  // The document lays nothing out until the view needs its lines (a line
  // operation, or the first showing): the fonts and the text that the
  // layout and the creation handler give it one after another cost nothing
  // until then, and the font is resolved once, at the size shown.
  document()->setPageSize(QSizeF(0, 0));
  // The toolkit scrolls a text view to the pixel; this one scrolls by whole
  // lines, and a new text is shown from its start (setLines, SetLine).
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { KeepCaretLineInView(false); });
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
          [this] { KeepCaretLineInView(false); });
}

QStringList TMemo::Lines() const {
  QStringList lines = toPlainText().split(u'\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

void TMemo::setLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + u'\n';
  setPlainText(text);
  KeepCaretLineInView(true);
}

void TMemo::changeEvent(QEvent* event) {
  // QTextEdit's read-only mode lets only the mouse select, and draws no
  // caret. A read-only view here shows its caret, and the keyboard moves it
  // and selects as the mouse does.
  if (event->type() == QEvent::ReadOnlyChange && isReadOnly()) {
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  QTextEdit::changeEvent(event);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  // A read-only QTextEdit pages on Space and Shift+Space. Here Space is
  // typing, which changes nothing; the view scrolls only to follow the caret.
  if (isReadOnly() && event->key() == Qt::Key_Space) {
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void TMemo::wheelEvent(QWheelEvent* event) {
  // Scrolling follows the caret alone: the wheel would take the verse out
  // of a view that has no scroll bar to bring it back.
  event->ignore();
}

int TMemo::FontHeight() const { return platform::FontHeight(this); }
void TMemo::setFontHeight(int height) { platform::SetFontHeight(this, height); }

QColor TMemo::FontColor() const { return palette().color(QPalette::Text); }
void TMemo::setFontColor(const QColor& color) { SetPaletteColor(this, QPalette::Text, color); }

QColor TMemo::Color() const { return palette().color(QPalette::Base); }
void TMemo::setColor(const QColor& color) { SetPaletteColor(this, QPalette::Base, color); }

void TMemo::FollowWidth() {
  const int width = contentsRect().width();
  if (!laidOut_ || lineWrapColumnOrWidth() != width) {
    laidOut_ = true;
    setLineWrapColumnOrWidth(width);
  }
}

void TMemo::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  if (laidOut_) FollowWidth();
}

bool TMemo::event(QEvent* event) {
  if (event->type() == QEvent::Polish) FollowWidth();  // about to be shown
  return QTextEdit::event(event);
}

TMemo::DisplayedLine TMemo::Line(int line) {
  if (line < 0) return {};
  FollowWidth();
  QTextDocument* doc = document();
  int first = 0;  // the number of the block's first displayed line
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    doc->documentLayout()->blockBoundingRect(block);  // lays the block out
    QTextLayout* layout = block.layout();
    const int lines = std::max(1, layout->lineCount());
    if (line < first + lines) {
      if (layout->lineCount() == 0) return {block.position(), 0};
      QTextLine displayed = layout->lineAt(line - first);
      return {block.position() + displayed.textStart(), displayed.textLength()};
    }
    first += lines;
  }
  return {};
}

void TMemo::KeepCaretLineInView(bool fromTheStart) {
  // Before the view has its width nothing is laid out, and nothing shown.
  if (!laidOut_ || scrolling_) return;
  QTextDocument* doc = document();
  const QTextCursor caret = textCursor();
  const int margin = qRound(doc->documentMargin());
  const int height = contentsRect().height();
  // The places where the view may start: the top of the text, or a line's
  // top less the margin. The caret's line is whole in view from those
  // between `lowest` and `highest`.
  std::vector<int> starts;
  int lowest = 0;
  int highest = 0;
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    const int blockTop = qRound(doc->documentLayout()->blockBoundingRect(block).top());
    const QTextLayout* layout = block.layout();
    const bool caretHere = block == caret.block();
    const QTextLine caretLine =
        caretHere ? layout->lineForTextPosition(caret.positionInBlock()) : QTextLine();
    for (int i = 0; i < std::max(1, layout->lineCount()); ++i) {
      const QTextLine line = layout->lineCount() ? layout->lineAt(i) : QTextLine();
      const int top = blockTop + (line.isValid() ? qRound(line.y()) : 0);
      starts.push_back(top - margin);
      const bool isCaretLine =
          caretHere &&
          (line.isValid() ? caretLine.isValid() && line.lineNumber() == caretLine.lineNumber()
                          : true);
      if (isCaretLine) {
        const int lineHeight = line.isValid() ? qCeil(line.height()) : fontMetrics().height();
        highest = top;
        lowest = top + lineHeight - height;
      }
    }
  }
  int chosen = -1;
  const int now = verticalScrollBar()->value();
  for (int start : starts) {
    if (start < lowest || start > highest) continue;
    if (chosen < 0 || (!fromTheStart && start <= now)) chosen = start;
  }
  if (chosen < 0) chosen = std::max(0, highest - margin);
  chosen = std::max(0, chosen);
  scrolling_ = true;
  if (chosen > verticalScrollBar()->maximum()) verticalScrollBar()->setMaximum(chosen);
  verticalScrollBar()->setValue(chosen);
  scrolling_ = false;
}

int TMemo::LineCount() {
  FollowWidth();
  int count = 0;
  QTextDocument* doc = document();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    doc->documentLayout()->blockBoundingRect(block);
    count += std::max(1, block.layout()->lineCount());
  }
  return count;
}

int TMemo::LineIndex(int line) { return Line(line).start; }

int TMemo::LineLength(int position) {
  FollowWidth();
  QTextBlock block = document()->findBlock(position);
  if (!block.isValid()) return 0;
  document()->documentLayout()->blockBoundingRect(block);
  QTextLayout* layout = block.layout();
  if (layout->lineCount() == 0) return 0;
  QTextLine displayed = layout->lineForTextPosition(position - block.position());
  if (!displayed.isValid()) displayed = layout->lineAt(layout->lineCount() - 1);
  return displayed.textLength();
}

void TMemo::SetLine(int line, std::string_view text) {
  const int start = LineIndex(line);
  if (start < 0) return;
  const int length = LineLength(start);
  QTextCursor cursor(document());
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  cursor.insertText(Cp1252OnScreen(text));
  KeepCaretLineInView(true);
}

QString TMemo::LineText(int line) {
  DisplayedLine displayed = Line(line);
  if (displayed.start < 0) return {};
  QTextCursor cursor(document());
  cursor.setPosition(displayed.start);
  cursor.setPosition(displayed.start + displayed.length, QTextCursor::KeepAnchor);
  return cursor.selectedText();
}

QMimeData* TMemo::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(WithoutTrailingBlanks(textCursor().selection().toPlainText()));
  return data;
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy =
      menu.addAction(QStringLiteral("&Copiar"), QKeySequence::Copy, this, &QTextEdit::copy);
  copy->setEnabled(textCursor().hasSelection());
  menu.addAction(QStringLiteral("Selecionar &tudo"), QKeySequence::SelectAll, this,
                 &QTextEdit::selectAll);
  menu.exec(event->globalPos());
}

}  // namespace platform
