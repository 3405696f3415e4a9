// SPDX-License-Identifier: MIT
// Code page 1252 bytes become Unicode here, at the moment they are shown.
#pragma once

#include <QString>
#include <string_view>

namespace platform {

// Each byte as services::ShownCharacter has it: a lozenge for a control
// character other than the tab, a hyphen that breaks no word for the soft
// hyphen, the replacement character for the five bytes that code page 1252
// leaves undefined.
QString Cp1252OnScreen(std::string_view bytes);

}  // namespace platform
