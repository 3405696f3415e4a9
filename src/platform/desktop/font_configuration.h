// SPDX-License-Identifier: MIT
// The program's own font configuration: fontconfig told only of the fonts
// the windows and boxes draw with, loaded before the toolkit comes up.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace platform {

// Makes the program's own font configuration fontconfig's current one, when
// the fonts it names are installed and neither the user nor the machine's
// administrator has a configuration of their own; otherwise makes the
// system's configuration current. Either way fontconfig writes no cache.
// Returns whether the program's own is in use. Call it before the toolkit's
// application object exists.
bool UseOwnFontConfiguration();

// Whether the program's own configuration fits the machine: its fonts are
// installed and nobody configured fonts. `root` comes before the machine's
// own folders (a scratch folder standing for the machine); the user's are
// found from the environment.
bool OwnFontConfigurationFits(const std::string& root);

// Builds the font list of `config`, a configuration loaded but not yet
// built, without fontconfig writing a cache: folders whose caches are up to
// date come from their caches, the fonts of the others from their files.
bool BuildFontsWithoutWriting(FcConfig* config);

}  // namespace platform
