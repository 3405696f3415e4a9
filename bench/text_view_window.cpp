// SPDX-License-Identifier: MIT
// A reference for the start-up benchmark, heavier than the bare window: a Qt
// Widgets window of the main window's shape and controls (a rich text view
// in a panel, in a bold serif font, and three buttons with the same
// captions), in the Fusion style, that reads no file and runs no handler.
// It shows a fixed verse of a typical length.
#include <QApplication>
#include <QFrame>
#include <QStyleFactory>
#include <QTextEdit>
#include <QWidget>

#include "floor_buttons.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  QWidget window;
  window.setWindowTitle(QStringLiteral("Lumeva For Windows"));
  window.setFixedSize(425, 199);

  auto* panel = new QFrame(&window);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(8, 8, 409, 145);

  auto* text = new QTextEdit(panel);
  text->setGeometry(8, 8, 393, 129);
  text->setReadOnly(true);
  QFont serif(QStringLiteral("Times New Roman"));
  serif.setBold(true);
  serif.setPixelSize(15);
  text->setFont(serif);
  text->setPlainText(FloorVerse());

  AddFloorButtons(window);

  window.show();
  return application.exec();
}
