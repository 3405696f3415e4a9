// SPDX-License-Identifier: MIT
// The label: its size and how it draws its text.
#include "platform/widgets/label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include "platform/widgets/colors.h"
#include "platform/widgets/widget_fonts.h"

namespace platform {

TLabel::TLabel(QWidget* parent) : QWidget(parent) { AdjustBounds(); }

void TLabel::setCaption(const QString& caption) {
  caption_ = caption;
  CaptionChanged();
}

void TLabel::setAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustBounds();
}

void TLabel::setShowAccelChar(bool show) {
  showAccelChar_ = show;
  CaptionChanged();
}

void TLabel::setTransparent(bool transparent) {
  transparent_ = transparent;
  update();
}

int TLabel::FontHeight() const { return platform::FontHeight(this); }
void TLabel::setFontHeight(int height) { platform::SetFontHeight(this, height); }

QColor TLabel::FontColor() const { return palette().color(QPalette::WindowText); }
void TLabel::setFontColor(const QColor& color) {
  SetPaletteColor(this, QPalette::WindowText, color);
}

QString TLabel::DisplayedText() const {
  if (!showAccelChar_) return caption_;
  QString shown;
  shown.reserve(caption_.size());
  for (qsizetype i = 0; i < caption_.size(); ++i) {
    if (caption_[i] == u'&') {
      if (++i == caption_.size()) break;
    }
    shown += caption_[i];
  }
  return shown;
}

int TLabel::TextFlags() const {
  const int accelerator = showAccelChar_ ? int{Qt::TextShowMnemonic} : 0;
  return static_cast<int>(Qt::AlignLeft | Qt::AlignTop) | Qt::TextExpandTabs | accelerator;
}

QSize TLabel::TextSize() const {
  // Rounded up, so that the last partly covered pixel is not cut off.
  const QFontMetricsF metrics(font());
  return QSize(qCeil(metrics.horizontalAdvance(DisplayedText())), qCeil(metrics.height()));
}

void TLabel::AdjustBounds() {
  // Measuring the text resolves the font, which costs the program's start-up
  // time for a label that is not shown yet: that waits until it is polished
  // for its first showing.
  if (autoSize_ && testAttribute(Qt::WA_WState_Polished)) resize(TextSize());
}

bool TLabel::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::Polish) AdjustBounds();
  return handled;
}

void TLabel::CaptionChanged() {
  setAccessibleName(DisplayedText());
  AdjustBounds();
  update();
}

void TLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) AdjustBounds();
  QWidget::changeEvent(event);
}

void TLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The label's own colour is its parent's; the palette passes it down.
  if (!transparent_) painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setPen(FontColor());
  painter.drawText(rect(), TextFlags(), caption_);
}

}  // namespace platform
