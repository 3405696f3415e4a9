// SPDX-License-Identifier: MIT
// Fonts of the layouts' controls. A font height is given as Windows gives a
// font's height: a negative height is the character height in pixels.
#pragma once

class QWidget;

namespace platform {

int FontHeight(const QWidget* widget);
void SetFontHeight(QWidget* widget, int height);
// Sets the font's size in points, turned into whole pixels by the screen's
// pixels per inch.
void SetFontSizeInPoints(QWidget* widget, int points);

}  // namespace platform
