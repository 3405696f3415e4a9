// SPDX-License-Identifier: MIT
// The main of the window tests: Qt's offscreen platform unless told
// otherwise, in a HOME of the run's own and with no session bus, so that
// neither the user's settings and fonts nor a desktop's bus (a screen
// reader's accessibility bus among them) reach the windows under test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);

  const char* tmp = getenv("TMPDIR");
  std::string home =
      std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/lumevaw-window-XXXXXX";
  if (mkdtemp(home.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string runtime = home + "/run";
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(name);
  // A path where no bus listens: every call to the session bus fails at once.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + runtime + "/no-session-bus").c_str(), 1);

  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return status;
}
