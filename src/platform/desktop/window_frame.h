// SPDX-License-Identifier: MIT
// The frame a window manager puts around a window, as it tells it: on X11
// in the window's _NET_FRAME_EXTENTS property.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QSize>
#include <QWindow>
#include <optional>

namespace platform {

// When the native event (of Qt's native event filters) is the window
// manager's change of the frame of `window`, that frame; else nothing.
std::optional<QMargins> FrameToldIn(const QByteArray& eventType, const void* event, WId window);

// Whether a window manager runs that tells the frames of the windows in
// their property.
bool WindowManagerTellsFrames();

// Whether a frame can be one that a window manager put around a window of
// `window` on a screen of `screen`: no side negative, and the frame and the
// window together no wider and no taller than the screen. Any client may
// write the property, and a manager may be wrong; centred by a frame that
// does not fit, the window's buttons would lie off the screen.
bool FrameFitsScreen(const QMargins& frame, const QSize& window, const QSize& screen);

}  // namespace platform
