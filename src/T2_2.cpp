// The About dialog's handler.
#include "T2_2.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : platform::TForm(parent) {
  setupUi(this);
  Loaded();
}

void TAboutBox::OKButtonClick(QObject*) { Close(); }
