// The program's own font configuration: fontconfig told only of the fonts
// the windows and boxes draw with, loaded before the toolkit comes up.
#pragma once

namespace platform {

// Makes the program's own font configuration fontconfig's current one, when
// the fonts it names are installed and neither the user nor the machine's
// administrator has a configuration of their own; otherwise leaves
// fontconfig to load the system's. Returns whether the program's own is in
// use. Call it before the toolkit's application object exists.
bool UseOwnFontConfiguration();

}  // namespace platform
