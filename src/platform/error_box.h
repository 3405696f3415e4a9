// SPDX-License-Identifier: MIT
// The standard error box, and the guard that shows it for an error raised in
// a handler.
#pragma once

#include <exception>
#include <functional>

namespace platform {

// Runs a handler; an error it raises is shown in the standard error box and
// abandons the rest of the handler.
void Guard(const std::function<void()>& handler);

// The standard error box: caption the application title, the error's
// message followed by ".", a stop icon and OK.
void ShowErrorBox(const std::exception& error);

}  // namespace platform
