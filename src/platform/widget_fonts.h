// Font heights in the old convention: a negative height is the character
// height in pixels, a positive one the cell height.
#pragma once

class QWidget;

namespace platform {

int FontHeight(const QWidget* widget);
void SetFontHeight(QWidget* widget, int height);
// Sets the font's size in points, turned into whole pixels by the screen's
// pixels per inch.
void SetFontSizeInPoints(QWidget* widget, int points);

}  // namespace platform
