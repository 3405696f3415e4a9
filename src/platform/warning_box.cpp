// SPDX-License-Identifier: MIT
// The warning box.
#include "platform/warning_box.h"

#include "platform/message_box.h"
#include "platform/widgets/cp1252_on_screen.h"

namespace platform {

void QtWarningBox::Show(const std::string& text, const std::string& caption) {
  // The answer is of no interest.
  ShowMessageBox(QMessageBox::NoIcon, Cp1252OnScreen(caption), Cp1252OnScreen(text),
                 {QStringLiteral("OK"), QStringLiteral("Cancelar")});
}

}  // namespace platform
