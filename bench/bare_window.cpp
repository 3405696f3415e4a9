// SPDX-License-Identifier: MIT
// The floor of the start-up benchmark: the barest Qt Widgets window of the
// main window's shape, a label and three buttons with the same captions, in
// the toolkit's own style and font, that reads no file and runs no handler.
// It shows a fixed verse of a typical length.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "floor_buttons.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Lumeva For Windows"));
  window.setFixedSize(425, 199);

  auto* verse = new QLabel(&window);
  verse->setGeometry(16, 16, 393, 129);
  verse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  verse->setWordWrap(true);
  verse->setText(FloorVerse());

  AddFloorButtons(window);

  window.show();
  return application.exec();
}
