// SPDX-License-Identifier: MIT
// A screen reader started while the program runs.
#pragma once

namespace platform {

// Follows the accessibility status of the session's accessibility bus: when
// a screen reader turns it on after start-up, the toolkit's bridge to the
// readers is turned on (the toolkit itself looks only at start), and the
// reader is told of the active window and the control with the focus, as
// when the window became active under it. Does nothing without a session
// bus. Call it once the application object exists.
void FollowScreenReaderStart();

}  // namespace platform
