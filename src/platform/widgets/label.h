// SPDX-License-Identifier: MIT
// A label: one line of text in its own font and colour on its parent's
// colour, sized to its text, with "&" marking the accelerator character.
#pragma once

#include <QWidget>

namespace platform {

class TLabel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
  Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE setShowAccelChar)
  Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
  Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
  Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)

 public:
  explicit TLabel(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void setCaption(const QString& caption);
  bool AutoSize() const { return autoSize_; }
  void setAutoSize(bool autoSize);
  bool ShowAccelChar() const { return showAccelChar_; }
  void setShowAccelChar(bool show);
  bool Transparent() const { return transparent_; }
  void setTransparent(bool transparent);
  int FontHeight() const;
  void setFontHeight(int height);
  QColor FontColor() const;
  void setFontColor(const QColor& color);

  // The text as the label draws it: with ShowAccelChar, "&&" is one "&"
  // and a single "&" is not drawn (it underlines the character after it).
  QString DisplayedText() const;
  // The size of the drawn text in the label's font.
  QSize TextSize() const;
  QSize sizeHint() const override { return TextSize(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int TextFlags() const;
  // An AutoSize label keeps its left and top edges and takes its text's size.
  void AdjustBounds();
  void CaptionChanged();

  QString caption_;
  bool autoSize_ = true;
  bool showAccelChar_ = true;
  bool transparent_ = false;
};

}  // namespace platform
