// SPDX-License-Identifier: MIT
// The desktop session: its bus and its runtime folder.
#include "platform/desktop/session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {

// The variable's value, or null when it is unset or empty.
const char* ValueOf(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value ? value : nullptr;
}

bool IsSet(const char* variable) { return ValueOf(variable) != nullptr; }

// Where the D-Bus library looks for the session bus: the address the session
// exports, else the socket "bus" in the runtime folder, if it is the user's.
bool SessionBusExists() {
  if (IsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
  const char* runtime = ValueOf("XDG_RUNTIME_DIR");
  if (!runtime) return false;
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

// A runtime folder named but not there is one the toolkit would make.
bool RuntimeFolderExists() {
  const char* runtime = ValueOf("XDG_RUNTIME_DIR");
  if (!runtime) return false;
  struct stat info {};
  return ::lstat(runtime, &info) == 0 || errno != ENOENT;
}

bool IsDevice(const char* name) {
  struct stat info {};
  return ::stat(name, &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace

NoSessionSideEffects::NoSessionSideEffects() {
  // With no address the library launches a bus. One it cannot parse it
  // refuses at once, without a call to the system, and the toolkit's users
  // of the bus (the accessibility bridge among them) do without: a screen
  // reader cannot run without a session bus anyway. This stays for the run.
  if (!SessionBusExists()) ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);

  // Without a runtime folder the toolkit makes runtime-USER in the temporary
  // folder, only to look for a sandbox's file in it. While it comes up, a
  // temporary folder that is no folder makes that fail (it says so on
  // stderr): nothing is made.
  if (!RuntimeFolderExists() && IsDevice("/dev/null")) {
    ::unsetenv("XDG_RUNTIME_DIR");
    if (const char* temporary = ValueOf("TMPDIR")) temporaryFolder_ = temporary;
    ::setenv("TMPDIR", "/dev/null", 1);
    temporaryFolderMoved_ = true;
  }
}

NoSessionSideEffects::~NoSessionSideEffects() {
  // Threads may run now: the variable is put back where it stood, and the
  // environment is not made to grow.
  if (!temporaryFolderMoved_) return;
  if (temporaryFolder_) {
    ::setenv("TMPDIR", temporaryFolder_->c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

bool NoSessionSideEffects::CausedMessage(const QString& toolkitMessage) const {
  return temporaryFolderMoved_ && toolkitMessage.startsWith(QLatin1String("QStandardPaths: ")) &&
         toolkitMessage.contains(QLatin1String("runtime"));
}

}  // namespace platform
