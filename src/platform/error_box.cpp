// SPDX-License-Identifier: MIT
// The standard error box and the guard around the handlers.
#include "platform/error_box.h"

#include <QString>

#include "platform/application.h"
#include "platform/message_box.h"

namespace platform {

namespace {

constexpr int kCaptionLength = 63;

}  // namespace

void Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowErrorBox(error);
  }
}

void ShowErrorBox(const std::exception& error) {
  const QString title = Application::Instance() ? Application::Instance()->Title() : QString();
  ShowMessageBox(QMessageBox::Critical, title.left(kCaptionLength),
                 QString::fromLocal8Bit(error.what()) + u'.', {QStringLiteral("OK")});
}

}  // namespace platform
