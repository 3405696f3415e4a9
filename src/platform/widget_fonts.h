// Fonts and colours of the layouts' controls. Font heights are in the old
// convention: a negative height is the character height in pixels.
#pragma once

#include <QPalette>

class QColor;
class QWidget;

namespace platform {

int FontHeight(const QWidget* widget);
void SetFontHeight(QWidget* widget, int height);
// Sets the font's size in points, turned into whole pixels by the screen's
// pixels per inch.
void SetFontSizeInPoints(QWidget* widget, int points);

// Sets one colour of the widget's own palette.
void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);

}  // namespace platform
