// SPDX-License-Identifier: MIT
// The warning box.
#include "platform/warning_box.h"

#include "platform/message_box.h"
#include "platform/widgets/shown_text.h"

namespace platform {

void QtWarningBox::Show(const std::string& text, const std::string& caption) {
  // The answer is of no interest.
  ShowMessageBox(QMessageBox::NoIcon, FromCp1252(caption), FromCp1252(text),
                 {QStringLiteral("OK"), QStringLiteral("Cancelar")});
}

}  // namespace platform
