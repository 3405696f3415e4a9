// SPDX-License-Identifier: MIT
// Code page 1252 bytes become Unicode here, at the moment they are shown.
#pragma once

#include <QString>
#include <string_view>

namespace platform {

// Control characters other than the tab are shown as a lozenge, so that a
// stray line feed or character 0 neither breaks the paragraph nor hides the
// text behind it; the soft hyphen, which the toolkit would not draw, is
// shown as a hyphen that breaks no word; the five bytes that code page 1252
// leaves undefined are shown as the replacement character.
QString Cp1252OnScreen(std::string_view bytes);

}  // namespace platform
