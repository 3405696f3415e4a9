// SPDX-License-Identifier: MIT
// The bevelled panel, and the sunken edge it draws around the text views in it.
#include "platform/widgets/panel.h"

#include <QPainter>

#include "platform/widgets/colors.h"
#include "platform/widgets/memo.h"
#include "platform/widgets/widget_fonts.h"

namespace platform {

namespace {

// An edge of `width` pixels: `topLeft` along the top and left, `bottomRight`
// along the bottom and right. Returns the rectangle inside it.
QRect DrawEdge(QPainter& painter, QRect r, int width, const QColor& topLeft,
               const QColor& bottomRight) {
  // Filled rectangles, not lines, so that every edge is equally thick at
  // any scale of the display.
  for (int i = 0; i < width; ++i) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    r.adjust(1, 1, -1, -1);
  }
  return r;
}

QRect DrawBevel(QPainter& painter, const QRect& r, TPanel::TPanelBevel bevel, int width) {
  switch (bevel) {
    case TPanel::bvRaised:
      return DrawEdge(painter, r, width, clBtnHighlight, clBtnShadow);
    case TPanel::bvLowered:
      return DrawEdge(painter, r, width, clBtnShadow, clBtnHighlight);
    case TPanel::bvNone:
      break;
  }
  return r;
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setColor(clBtnFace);
  setFocusPolicy(Qt::NoFocus);
}

QColor TPanel::Color() const { return palette().color(QPalette::Window); }

void TPanel::setColor(const QColor& color) { SetPaletteColor(this, QPalette::Window, color); }

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect inside = DrawBevel(painter, rect(), outer_, bevelWidth_);
  DrawBevel(painter, inside, inner_, bevelWidth_);
  // The three-dimensional look: a sunken edge just outside each text view's border.
  for (auto* memo : findChildren<TMemo*>(Qt::FindDirectChildrenOnly)) {
    if (memo->isVisibleTo(this)) {
      DrawEdge(painter, memo->geometry().adjusted(-1, -1, 1, 1), 1, clBtnShadow, clBtnHighlight);
    }
  }
}

}  // namespace platform
