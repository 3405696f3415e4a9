// SPDX-License-Identifier: MIT
// The colours of the layouts' controls.
#include "platform/widgets/colors.h"

#include <QWidget>

namespace platform {

void SetPaletteColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette p = widget->palette();
  p.setColor(role, color);
  widget->setPalette(p);
}

}  // namespace platform
