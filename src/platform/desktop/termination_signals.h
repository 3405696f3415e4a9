// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP: the desktop, the terminal or the session
// asking the program to end.
#pragma once

#include <functional>

class QObject;

namespace platform {

// Catches the termination signals, before the toolkit comes up. A write to
// a closed pipe fails from now on instead of ending the program. A signal
// the program was started with ignored stays ignored (a background job
// ignores Ctrl+C, nohup the end of the terminal).
void CatchTerminationSignals();

// Once the toolkit is up: a termination signal runs `onSignal` from the
// message loop (several at once run it once), a child of `owner` watching
// for them. Until a message loop runs, a termination signal ends the program
// at once with exit code 0.
void WatchTerminationSignals(QObject* owner, std::function<void()> onSignal);

}  // namespace platform
