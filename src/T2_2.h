// SPDX-License-Identifier: MIT
// The About dialog: the program's name, version and product title, how to
// add verses, and the author, contact and copyright lines beside the icon.
#pragma once

#include "platform/widgets/forms.h"
#include "ui_TABOUTBOX.h"

// The controls are the layout's own fields.
class TAboutBox : public platform::TForm, public Ui::TAboutBox {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

 public:
  void OKButtonClick(QObject* Sender);
};

extern TAboutBox* AboutBox;
