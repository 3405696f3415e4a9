// SPDX-License-Identifier: MIT
// Message boxes.
#include "platform/message_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace platform {

namespace {

// Window managers draw the caption in a bold title font, up to about 11
// points, beside the window's icon and up to three buttons, each about as
// wide as the title bar is high. QMessageBox leaves 50 pixels for all of
// that, and a window manager cuts the caption of so narrow a box short.
int TitleBarWidth(const QString& caption) {
  QFont font = QApplication::font();
  font.setPointSize(11);
  font.setBold(true);
  const QFontMetrics metrics(font);
  return metrics.horizontalAdvance(caption) + 4 * 2 * metrics.height();
}

// The box grows to its minimum layout width: a spacer that wide across the
// bottom of its layout keeps the whole caption on its title bar.
void MakeRoomForCaption(QMessageBox& box, const QString& caption) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  int width = TitleBarWidth(caption);
  if (const QScreen* screen = QApplication::primaryScreen()) {
    width =
        std::min(width, screen->availableGeometry().width() - 2 * grid->contentsMargins().left());
  }
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                    const QStringList& buttons) {
  QPointer<QWidget> wasActive = QApplication::activeWindow();
  QMessageBox box(icon, caption, text);
  box.setWindowModality(Qt::ApplicationModal);
  box.setStandardButtons(QMessageBox::NoButton);
  QPushButton* last = nullptr;
  for (const QString& label : buttons) {
    last = box.addButton(label, last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
  }
  box.setEscapeButton(last);
  MakeRoomForCaption(box, caption);
  box.exec();
  if (wasActive && wasActive->isVisible()) wasActive->activateWindow();
}

}  // namespace platform
