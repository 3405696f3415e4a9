// SPDX-License-Identifier: MIT
// Pictures embedded in the program: the glyphs and the icon, kept as XPM.
#pragma once

#include <QPixmap>
#include <QString>

namespace platform {

// Loads an embedded XPM picture. It is read straight from its text: Qt's
// image reader would first load every image format plugin to ask each
// whether it knows the file, which costs start-up milliseconds.
QPixmap LoadPicture(const QString& resource);

}  // namespace platform
