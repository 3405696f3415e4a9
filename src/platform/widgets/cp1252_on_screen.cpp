// SPDX-License-Identifier: MIT
// Code page 1252 bytes as the text a control shows.
#include "platform/widgets/cp1252_on_screen.h"

#include "services/code_page_1252.h"

namespace platform {

QString Cp1252OnScreen(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char byte : bytes) {
    // Every character the view draws lies in the Basic Multilingual Plane.
    text.append(
        QChar(static_cast<char16_t>(services::ShownCharacter(static_cast<unsigned char>(byte)))));
  }
  return text;
}

}  // namespace platform
