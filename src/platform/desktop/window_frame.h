// SPDX-License-Identifier: MIT
// The frame a window manager puts around a window, as it tells it: on X11
// in the window's _NET_FRAME_EXTENTS property.
#pragma once

#include <QByteArray>
#include <QMargins>
#include <QWindow>
#include <optional>

namespace platform {

// When the native event (of Qt's native event filters) is the window
// manager's change of the frame of `window`, that frame; else nothing.
std::optional<QMargins> FrameToldIn(const QByteArray& eventType, const void* event, WId window);

}  // namespace platform
