// SPDX-License-Identifier: MIT
// The About dialog's handler.
#include "T2_2.h"

#include "platform/bind.h"

// Setting up the dialog fills in its controls, then ties the OK button's click to closing it.
TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : platform::TForm(parent) {
  setupUi(this);
  platform::Bind(OKButton, &platform::TBitBtn::Click, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick(QObject*) { Close(); }
