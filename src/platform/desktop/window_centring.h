// SPDX-License-Identifier: MIT
// The centring of a form on its screen, frame and title bar included: the
// window manager tells the frame's size only once it has framed the window,
// often after the window's first showing.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <optional>

class QWidget;

namespace platform {

class WindowCentring final : public QObject, private QAbstractNativeEventFilter {
 public:
  // Centres `form`. `lastFrame` is the frame that the window manager last
  // gave one of the program's forms, shared by all of them: a form shown
  // before the manager has told it its own frame takes that one.
  WindowCentring(QWidget& form, QMargins& lastFrame);
  ~WindowCentring() override;
  WindowCentring(const WindowCentring&) = delete;
  WindowCentring& operator=(const WindowCentring&) = delete;

  // Called at the form's first showing, just before it is made visible.
  void CentreAtFirstShowing();

 private:
  // Centres the window by its outer size. Returns whether it stood there
  // already.
  bool CentreOnScreen();
  // The size of the window's frame, once the window manager has told one
  // that fits the screen with the window in it.
  std::optional<QMargins> KnownFrame() const;
  QRect Screen() const;
  // Centres the window once more when its frame has become known since its
  // first showing, until it stands where it should.
  void CentreOnFrameOnceKnown();
  void StopCentring();
  // Sees the form's activation, moves and paints, after which the frame
  // may have become known.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Sees the window manager's changes to the window's properties, among
  // them the size of its frame.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  QWidget& form_;
  QMargins& lastFrame_;
  bool centreOnFrame_ = false;
  int centrings_ = 0;
  // The frame the window manager told in the window's property, once told.
  std::optional<QMargins> frame_;
};

}  // namespace platform
