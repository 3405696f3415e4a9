// SPDX-License-Identifier: MIT
// What the start-up benchmark's two floor windows share with the main
// window's shape: the verse they show and the three buttons along the
// bottom, the last with the focus. Inline, so each floor stays the one
// program it is, with nothing linked in beside it.
#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

// A verse of a typical length, with its reference.
inline QString FloorVerse() {
  return QString::fromUtf8(
      "Agora, pois, permanecem a fé, a esperança e o amor, estes três; mas o maior "
      "destes é o amor. 1 Coríntios 13:13");
}

inline void AddFloorButtons(QWidget& window) {
  const struct {
    const char* caption;
    int x;
  } buttons[] = {{"&Outro", 136}, {"S&obre", 232}, {"&Sair", 328}};
  QPushButton* last = nullptr;
  for (const auto& b : buttons) {
    last = new QPushButton(QString::fromUtf8(b.caption), &window);
    last->setGeometry(b.x, 160, 89, 33);
  }
  last->setFocus();
}
