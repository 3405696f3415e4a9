// The warning box.
#include "platform/warning_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/cp1252.h"

namespace platform {

void QtWarningBox::Show(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, FromCp1252(caption), FromCp1252(text));
  box.setWindowModality(Qt::ApplicationModal);
  box.setStandardButtons(QMessageBox::NoButton);
  box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setEscapeButton(box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole));
  box.exec();  // the answer is of no interest
}

}  // namespace platform
