// SPDX-License-Identifier: MIT
// The system colours the windows are designed in. They are fixed, so that
// the program looks the same on every desktop theme, a dark one included.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace platform {

inline const QColor clBtnFace{192, 192, 192};
inline const QColor clBtnShadow{128, 128, 128};
inline const QColor clBtnHighlight{255, 255, 255};
inline const QColor clBtnText{0, 0, 0};
inline const QColor clWindow{255, 255, 255};
inline const QColor clWindowText{0, 0, 0};
inline const QColor clWindowFrame{0, 0, 0};
inline const QColor clHighlight{0, 0, 128};
inline const QColor clHighlightText{255, 255, 255};
inline const QColor clMaroon{128, 0, 0};
inline const QColor clBlack{0, 0, 0};

// Sets one colour of the widget's own palette.
void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);

}  // namespace platform
