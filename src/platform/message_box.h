// SPDX-License-Identifier: MIT
// The application's modal message box: every window of the program is
// blocked while it is up, and the window that was active before becomes
// active again afterwards.
#pragma once

#include <QMessageBox>
#include <QStringList>

namespace platform {

// Shows the box with the given buttons, the first the default, the last
// answering Esc; returns when the user has answered.
void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                    const QStringList& buttons);

}  // namespace platform
