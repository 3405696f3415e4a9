// Message boxes.
#include "platform/message_box.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

namespace platform {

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
  box.exec();
  if (wasActive && wasActive->isVisible()) wasActive->activateWindow();
}

}  // namespace platform
