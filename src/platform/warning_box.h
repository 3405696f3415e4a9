// SPDX-License-Identifier: MIT
// The warning box on Qt: modal to the whole application, no icon, the
// buttons "OK" and "Cancelar".
#pragma once

#include "services/services.h"

namespace platform {

class QtWarningBox final : public services::WarningBox {
 public:
  void Show(const std::string& text, const std::string& caption) override;
};

}  // namespace platform
