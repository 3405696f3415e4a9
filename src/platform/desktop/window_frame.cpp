// SPDX-License-Identifier: MIT
// The window manager's frame, read from the X server.
#include "platform/desktop/window_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// Gets the frame sizes a window manager publishes on the X server and judges whether they can be
// used. FrameToldIn narrows native events down to a change of one window's frame property, then
// fetches the value through FrameExtents, because the event names the property without carrying
// its value. WindowManagerTellsFrames asks the root window whether such news can be expected, and
// FrameFitsScreen is plain arithmetic. Requests go over Qt's own connection, which is null when Qt
// does not run on X11, and each waits for its reply.
xcb_connection_t* XServer() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

template <std::size_t N>
xcb_atom_t Intern(xcb_connection_t* server, const char (&name)[N]) {
  // N counts the literal's closing zero, so N - 1 is the name's length: 18 for
  // "_NET_FRAME_EXTENTS". The 0 before it lets the server create an atom that does not exist yet.
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(server, xcb_intern_atom(server, 0, N - 1, name), nullptr);
  const xcb_atom_t interned = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return interned;
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t* server) {
  // Asked of the server once and kept, since an atom keeps its number as long as the server runs.
  static const xcb_atom_t atom = Intern(server, "_NET_FRAME_EXTENTS");
  return atom;
}

// The frame's extents that the window manager put in the window's property:
// left, right, top and bottom.
std::optional<QMargins> FrameExtents(xcb_connection_t* server, xcb_window_t window) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      server,
      xcb_get_property(server, 0, window, FrameExtentsAtom(server), XCB_ATOM_CARDINAL, 0, 4),
      nullptr);
  std::optional<QMargins> extents;
  // A window without the property answers with another type; 16 bytes are exactly four 32-bit
  // values, so a shorter property is refused before value[3] is read.
  if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
      xcb_get_property_value_length(reply) == 16) {
    const auto* value = static_cast<const quint32*>(xcb_get_property_value(reply));
    // QMargins takes left, top, right, bottom, hence the order 0, 2, 1, 3: a property of 1, 1, 24,
    // 2 gives top 24 and right 1. A value too big for int turns negative, which FrameFitsScreen
    // refuses.
    extents = QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                       static_cast<int>(value[1]), static_cast<int>(value[3]));
  }
  std::free(reply);
  return extents;
}

}  // namespace

bool WindowManagerTellsFrames() {
  xcb_connection_t* server = XServer();
  const xcb_screen_t* screen =
      server ? xcb_setup_roots_iterator(xcb_get_setup(server)).data : nullptr;
  if (!screen) return false;
  // The manager names what it supports in the root window's _NET_SUPPORTED.
  constexpr std::uint32_t kMostAtoms = 4096;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      server,
      xcb_get_property(server, 0, screen->root, Intern(server, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0,
                       kMostAtoms),
      nullptr);
  bool tells = false;
  if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The length is in bytes, and an atom takes four.
    const int count = xcb_get_property_value_length(reply) / 4;
    tells = std::find(atoms, atoms + count, FrameExtentsAtom(server)) != atoms + count;
  }
  std::free(reply);
  return tells;
}

bool FrameFitsScreen(const QMargins& frame, const QSize& window, const QSize& screen) {
  // Added in 64 bits, so that huge extents cannot wrap round and seem to fit.
  const auto sum = [](int a, int b, int c) { return static_cast<qint64>(a) + b + c; };
  return frame.left() >= 0 && frame.right() >= 0 && frame.top() >= 0 && frame.bottom() >= 0 &&
         sum(frame.left(), frame.right(), window.width()) <= screen.width() &&
         sum(frame.top(), frame.bottom(), window.height()) <= screen.height();
}

std::optional<QMargins> FrameToldIn(const QByteArray& eventType, const void* event, WId window) {
  if (eventType != "xcb_generic_event_t") return std::nullopt;
  const auto* generic = static_cast<const xcb_generic_event_t*>(event);
  // The top bit only marks an event sent by another client; it is masked off to compare the type.
  if ((generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return std::nullopt;
  const auto* change = static_cast<const xcb_property_notify_event_t*>(event);
  xcb_connection_t* server = XServer();
  if (!server || change->window != window || change->atom != FrameExtentsAtom(server)) {
    return std::nullopt;
  }
  return FrameExtents(server, change->window);
}

}  // namespace platform
