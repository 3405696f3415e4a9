// SPDX-License-Identifier: MIT
// When the program's own font configuration is used: only where its fonts
// are installed and nobody has configured fonts or added fonts of
// their own; everywhere else the system's configuration shows the text.
#include "platform/desktop/font_configuration.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "support/verse_fixtures.h"

namespace {

const char* const kFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
};

// A machine in a scratch folder: its root with the three fonts installed,
// and a user's home without settings of any kind.
class FontConfigurationFit : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("HOME", Home().c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "FONTCONFIG_FILE",
                             "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
      ::unsetenv(name);
    }
    std::filesystem::create_directories(Home());
    for (const char* font : kFonts) Place(Root() + font);
  }

  std::string Root() const { return scratch.File("machine"); }
  std::string Home() const { return scratch.File("home"); }
  static void Place(const std::string& file) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream{file};
  }
  bool Fits() const { return platform::OwnFontConfigurationFits(Root()); }

  fixtures::ScratchDir scratch;
};

TEST_F(FontConfigurationFit, FitsAMachineWithTheFontsAndNoSettings) {
  EXPECT_TRUE(Fits());
  std::filesystem::create_directories(Home() + "/.fonts");
  std::filesystem::create_directories(Root() + "/usr/local/share/fonts");
  EXPECT_TRUE(Fits()) << "empty font folders add no fonts";
}

TEST_F(FontConfigurationFit, LeavesAMachineWithoutOneOfTheFontsToTheSystem) {
  for (const char* font : kFonts) {
    std::filesystem::remove(Root() + font);
    EXPECT_FALSE(Fits()) << font << " missing";
    Place(Root() + font);
  }
}

TEST_F(FontConfigurationFit, LeavesFontsThatSomeoneConfiguredToTheSystem) {
  const struct {
    const char* what;
    std::string file;  // created to stand for the setting
  } settings[] = {
      {"the user's fonts.conf", Home() + "/.config/fontconfig/fonts.conf"},
      {"the user's conf.d", Home() + "/.config/fontconfig/conf.d/10-mine.conf"},
      {"the user's old fonts.conf", Home() + "/.fonts.conf"},
      {"the user's old conf.d", Home() + "/.fonts.conf.d/10-mine.conf"},
      {"the user's fonts", Home() + "/.local/share/fonts/Mine.ttf"},
      {"the user's old font folder", Home() + "/.fonts/Mine.ttf"},
      {"the administrator's local.conf", Root() + "/etc/fonts/local.conf"},
      {"the administrator's fonts", Root() + "/usr/local/share/fonts/Local.ttf"},
  };
  for (const auto& setting : settings) {
    Place(setting.file);
    EXPECT_FALSE(Fits()) << setting.what;
    std::filesystem::remove_all(scratch.File("home"));
    std::filesystem::remove_all(Root() + "/etc");
    std::filesystem::remove_all(Root() + "/usr/local");
    std::filesystem::create_directories(Home());
    ASSERT_TRUE(Fits()) << "after " << setting.what << " was removed";
  }
}

TEST_F(FontConfigurationFit, LeavesAConfigurationNamedInTheEnvironmentOrElsewhereToTheSystem) {
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    ::setenv(name, "/somewhere", 1);
    EXPECT_FALSE(Fits()) << name;
    ::unsetenv(name);
  }
  ::setenv("XDG_CONFIG_HOME", scratch.File("config").c_str(), 1);
  Place(scratch.File("config") + "/fontconfig/fonts.conf");
  EXPECT_FALSE(Fits()) << "fonts.conf under XDG_CONFIG_HOME";
  ::setenv("XDG_DATA_HOME", scratch.File("data").c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  Place(scratch.File("data") + "/fonts/Mine.ttf");
  EXPECT_FALSE(Fits()) << "fonts under XDG_DATA_HOME";
}

}  // namespace
