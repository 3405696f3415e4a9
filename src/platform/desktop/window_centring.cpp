// SPDX-License-Identifier: MIT
// Centring a form with the frame its window manager gives it.
#include "platform/desktop/window_centring.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <iterator>

#include "platform/desktop/window_frame.h"

namespace platform {

namespace {

// Where the client area of a window of `size` goes so that the window,
// with `frame` around it, stands centred on `screen`. Worked in 64 bits and
// kept to the screen's neighbourhood: no size or frame overflows it.
QPoint CentredClientCorner(const QRect& screen, const QSize& size, const QMargins& frame) {
  const auto centred = [](qint64 start, qint64 room, qint64 outer, qint64 before) {
    const qint64 at = start + (room - outer) / 2 + before;
    return static_cast<int>(std::clamp<qint64>(at, start - room, start + 2 * room));
  };
  const qint64 outerWidth = qint64{size.width()} + frame.left() + frame.right();
  const qint64 outerHeight = qint64{size.height()} + frame.top() + frame.bottom();
  return QPoint(centred(screen.x(), screen.width(), outerWidth, frame.left()),
                centred(screen.y(), screen.height(), outerHeight, frame.top()));
}

}  // namespace

WindowCentring::WindowCentring(QWidget& form, QMargins& lastFrame)
    : form_(form), lastFrame_(lastFrame) {}

WindowCentring::~WindowCentring() { StopCentring(); }

void WindowCentring::CentreAtFirstShowing() {
  form_.winId();  // a frame the platform knows before the first showing counts too
  CentreOnScreen();
  // With no manager to tell the frame, none will come: the window stays
  // where it is put now.
  centreOnFrame_ = !KnownFrame() && WindowManagerTellsFrames();
  if (centreOnFrame_) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    form_.installEventFilter(this);
  }
}

QRect WindowCentring::Screen() const {
  return (form_.screen() ? form_.screen() : QGuiApplication::primaryScreen())->geometry();
}

std::optional<QMargins> WindowCentring::KnownFrame() const {
  if (frame_) return frame_;
  // The frame Qt has taken note of: Qt reads the same property, unchecked.
  const QRect client = form_.geometry(), frame = form_.frameGeometry();
  if (frame == client || !frame.contains(client)) return std::nullopt;
  // Worked in 64 bits: Qt's frame around a hostile value may lie anywhere.
  const qint64 sides[] = {qint64{client.left()} - frame.left(), qint64{client.top()} - frame.top(),
                          qint64{frame.right()} - client.right(),
                          qint64{frame.bottom()} - client.bottom()};
  const QSize screen = Screen().size();
  const qint64 most = std::max(screen.width(), screen.height());
  if (std::any_of(std::begin(sides), std::end(sides),
                  [most](qint64 side) { return side < 0 || side > most; })) {
    return std::nullopt;
  }
  const QMargins margins(static_cast<int>(sides[0]), static_cast<int>(sides[1]),
                         static_cast<int>(sides[2]), static_cast<int>(sides[3]));
  if (!FrameFitsScreen(margins, form_.size(), screen)) return std::nullopt;
  return margins;
}

bool WindowCentring::CentreOnScreen() {
  const std::optional<QMargins> known = KnownFrame();
  const QMargins margins = known ? *known : lastFrame_;
  if (known) lastFrame_ = margins;
  const QPoint target = CentredClientCorner(Screen(), form_.size(), margins);
  // A window already in its place is left alone: a move while the manager
  // is still framing it can go astray. Qt places a window by its frame's
  // corner once it has taken note of the frame, and by the client area's
  // corner before; a frame read from the manager's property may be one Qt
  // has yet to take note of, or Qt's may be one that cannot be, so then
  // the client area is placed itself.
  if (form_.geometry().topLeft() == target) return true;
  const bool qtFrameRefused = !known && form_.frameGeometry() != form_.geometry();
  if (QWindow* window = form_.windowHandle(); window && (frame_ || qtFrameRefused)) {
    window->setPosition(target);
  } else {
    form_.move(known ? target - QPoint(margins.left(), margins.top()) : target);
  }
  return false;
}

void WindowCentring::CentreOnFrameOnceKnown() {
  // A few tries: a manager that keeps the window elsewhere has the last word.
  constexpr int kMostCentrings = 4;
  if (!centreOnFrame_ || !KnownFrame()) return;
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
  if (auto frame = FrameToldIn(type, message, form_.internalWinId());
      frame && !frame->isNull() && FrameFitsScreen(*frame, form_.size(), Screen().size())) {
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
