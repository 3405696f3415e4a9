// SPDX-License-Identifier: MIT
// The floor of the start-up benchmark: the barest Qt Widgets window of the
// main window's shape, a label and three buttons with the same captions, in
// the toolkit's own style and font, that reads no file and runs no handler.
// It shows a fixed verse of a typical length.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Lumeva For Windows"));
  window.setFixedSize(425, 199);

  auto* verse = new QLabel(&window);
  verse->setGeometry(16, 16, 393, 129);
  verse->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  verse->setWordWrap(true);
  verse->setText(QString::fromUtf8(
      "Agora, pois, permanecem a fé, a esperança e o amor, estes três; mas o maior "
      "destes é o amor. 1 Coríntios 13:13"));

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

  window.show();
  return application.exec();
}
