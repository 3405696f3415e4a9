// SPDX-License-Identifier: MIT
// Centring a form with the frame its window manager gives it.
#include "platform/desktop/window_centring.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/desktop/window_frame.h"

namespace platform {

WindowCentring::WindowCentring(QWidget& form, QMargins& lastFrame)
    : form_(form), lastFrame_(lastFrame) {}

WindowCentring::~WindowCentring() { StopCentring(); }

void WindowCentring::CentreAtFirstShowing() {
  form_.winId();  // a frame the platform knows before the first showing counts too
  CentreOnScreen();
  centreOnFrame_ = !FrameKnown();
  if (centreOnFrame_) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    form_.installEventFilter(this);
  }
}

bool WindowCentring::FrameKnown() const {
  if (frame_) return true;
  const QRect frame = form_.frameGeometry();
  return frame != form_.geometry() && frame.contains(form_.geometry());
}

QMargins WindowCentring::Frame() const {
  if (frame_) return *frame_;
  const QRect client = form_.geometry(), frame = form_.frameGeometry();
  return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                  frame.right() - client.right(), frame.bottom() - client.bottom());
}

bool WindowCentring::CentreOnScreen() {
  const bool known = FrameKnown();
  const QRect client = form_.geometry();
  const QMargins margins = known ? Frame() : lastFrame_;
  if (known) lastFrame_ = margins;
  const QRect screen =
      (form_.screen() ? form_.screen() : QGuiApplication::primaryScreen())->geometry();
  const QSize outer = form_.size().grownBy(margins);
  const QPoint corner(screen.x() + (screen.width() - outer.width()) / 2,
                      screen.y() + (screen.height() - outer.height()) / 2);
  // A window already in its place is left alone: a move while the manager
  // is still framing it can go astray. Qt places a window by its frame's
  // corner once it has taken note of the frame, and by the client area's
  // corner before; a frame read from the manager's property may be one Qt
  // has yet to take note of, so then the client area is placed itself.
  const QPoint target = corner + QPoint(margins.left(), margins.top());
  if (client.topLeft() == target) return true;
  if (QWindow* window = form_.windowHandle(); window && frame_) {
    window->setPosition(target);
  } else {
    form_.move(known ? corner : target);
  }
  return false;
}

void WindowCentring::CentreOnFrameOnceKnown() {
  // A few tries: a manager that keeps the window elsewhere has the last word.
  constexpr int kMostCentrings = 4;
  if (!centreOnFrame_ || !FrameKnown()) return;
  if (CentreOnScreen() || ++centrings_ >= kMostCentrings) StopCentring();
}

void WindowCentring::StopCentring() {
  if (!centreOnFrame_) return;
  centreOnFrame_ = false;
  if (auto* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
  form_.removeEventFilter(this);
}

bool WindowCentring::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  // Qt takes note of the frame only when asked, and may have asked before
  // the manager had framed the window: the frame is taken from the event
  // that tells it, and the window centred with it once Qt has handled it.
  if (auto frame = FrameToldIn(type, message, form_.internalWinId()); frame && !frame->isNull()) {
    frame_ = frame;
    QMetaObject::invokeMethod(this, &WindowCentring::CentreOnFrameOnceKnown, Qt::QueuedConnection);
  }
  return false;
}

bool WindowCentring::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &form_) {
    switch (event->type()) {
      case QEvent::WindowActivate:
      case QEvent::Move:
      case QEvent::Paint:
      case QEvent::UpdateRequest:
        CentreOnFrameOnceKnown();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
