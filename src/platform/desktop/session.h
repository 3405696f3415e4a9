// SPDX-License-Identifier: MIT
// What the program takes of the desktop session it runs in, and what it
// does without one.
#pragma once

#include <QString>
#include <optional>
#include <string>

namespace platform {

// Outside a desktop session the toolkit, while it comes up, would start a
// session bus of its own (a daemon that outlives the program, its files in
// HOME and /tmp) and make a runtime folder in /tmp. Made before the toolkit
// comes up, while the program has one thread, and ended once it is up, this
// keeps it from both; inside a session, with its bus and its runtime
// folder, it changes nothing.
class NoSessionSideEffects {
 public:
  NoSessionSideEffects();
  ~NoSessionSideEffects();
  NoSessionSideEffects(const NoSessionSideEffects&) = delete;
  NoSessionSideEffects& operator=(const NoSessionSideEffects&) = delete;

  // Whether a message of the toolkit while it came up is one this causes:
  // with the temporary folder moved, the toolkit says that it has no
  // runtime folder and cannot make one there.
  bool CausedMessage(const QString& toolkitMessage) const;

 private:
  bool temporaryFolderMoved_ = false;
  std::optional<std::string> temporaryFolder_;
};

}  // namespace platform
