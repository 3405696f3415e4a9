// SPDX-License-Identifier: MIT
// The text view: a read-only, word-wrapping, multi-line text whose lines are
// the displayed lines, counted from 0 over the whole text as it wraps.
#pragma once

#include <QTextEdit>
#include <string_view>

namespace platform {

class TMemo : public QTextEdit {
  Q_OBJECT
  Q_PROPERTY(QStringList Lines READ Lines WRITE setLines)
  Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
  Q_PROPERTY(bool TabStop READ TabStop WRITE setTabStop)
  Q_PROPERTY(int TabOrder MEMBER tabOrder_)  // the form reads it by name
  Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
  Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
  Q_PROPERTY(QColor Color READ Color WRITE setColor)

 public:
  explicit TMemo(QWidget* parent = nullptr);

  // The paragraphs of the text; each is followed by a hard line break.
  QStringList Lines() const;
  void setLines(const QStringList& lines);
  bool TabStop() const { return focusPolicy() & Qt::TabFocus; }
  void setTabStop(bool stop) { setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus); }
  int FontHeight() const;
  void setFontHeight(int height);
  QColor FontColor() const;
  void setFontColor(const QColor& color);
  QColor Color() const;
  void setColor(const QColor& color);

  // The line operations of the text view. Lines are displayed lines as the
  // view wraps its text at its own width, shown or not.
  int LineCount();
  // The position of the first character of line `line`, or -1 when there is none.
  int LineIndex(int line);
  // The number of characters of the displayed line holding `position`,
  // without the hard line break.
  int LineLength(int position);
  // Replaces the characters of line `line` by `text` (code page 1252 bytes);
  // no hard line break is added or removed. Nothing happens for a line the
  // view does not have.
  void SetLine(int line, std::string_view text);
  // The text of one displayed line.
  QString LineText(int line);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // What a copy or a drag of the selection carries: its text as a person
  // would paste it, without the blanks that pad the reference's columns and
  // the empty lines below the verse.
  QMimeData* createMimeDataFromSelection() const override;

 private:
  // Wraps at the width of the view's text area, taken from its geometry:
  // a view that has never been shown has no viewport width of its own yet.
  // The first call starts the layout of the document.
  void FollowWidth();
  struct DisplayedLine {
    int start = -1;
    int length = 0;
  };
  DisplayedLine Line(int line);
  // Scrolls the view so that the caret's line is whole in view and the
  // first line shown starts where line 0 starts unscrolled. After a change
  // of the text the view shows as much of it from its start as the caret
  // allows; otherwise it moves as little as it can from where it is.
  void KeepCaretLineInView(bool fromTheStart);

  int tabOrder_ = 0;
  bool laidOut_ = false;    // whether the document has been given its width
  bool scrolling_ = false;  // within KeepCaretLineInView
};

}  // namespace platform
