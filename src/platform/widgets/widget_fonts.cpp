// SPDX-License-Identifier: MIT
// Font heights of the layouts.
#include "platform/widgets/widget_fonts.h"

#include <QWidget>
#include <cmath>
#include <cstdlib>

namespace platform {

// Reads and sets widget fonts in whole pixels: heights are read as negative numbers but either
// sign is taken when setting, and 10 points at 96 dots per inch become 13 pixels.
int FontHeight(const QWidget* widget) { return -widget->font().pixelSize(); }

void SetFontHeight(QWidget* widget, int height) {
  QFont font = widget->font();
  font.setPixelSize(std::abs(height));
  widget->setFont(font);
}

void SetFontSizeInPoints(QWidget* widget, int points) {
  QFont font = widget->font();
  font.setPixelSize(static_cast<int>(std::lround(points * widget->logicalDpiY() / 72.0)));
  widget->setFont(font);
}

}  // namespace platform
