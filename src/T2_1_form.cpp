// SPDX-License-Identifier: MIT
// The main window's handlers.
#include "T2_1.h"
#include "T2_2.h"
#include "platform/bind.h"
#include "platform/widgets/widget_fonts.h"

// Creation and BitBtn1 share one path: seed the generator, open the verse file, let
// ReadRandomVerse fill VerseLine, then show it.
TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : platform::TForm(parent) {
  // Creates the buttons, so it must precede the Bind calls that use them.
  setupUi(this);
  platform::Bind(this, &TForm1::Create, this, &TForm1::FormCreate);
  platform::Bind(BitBtn1, &platform::TBitBtn::Click, this, &TForm1::BitBtn1Click);
  platform::Bind(BitBtn2, &platform::TBitBtn::Click, this, &TForm1::BitBtn2Click);
  platform::Bind(BitBtn3, &platform::TBitBtn::Click, this, &TForm1::BitBtn3Click);
}

void TForm1::ShowVerseLine() {
  for (int pass = 0; pass < 2; ++pass) {
    for (int line = 0; line <= 6; ++line) Memo1->SetLine(line, "");
  }
  // After an invalid count line, VerseLine still holds that line: "abc" shows as " abc".
  Memo1->SetLine(0, DisplayText(VerseLine));
}

void TForm1::FormCreate(QObject*) {
  // Set once here; later clicks reopen the same name.
  VerseFileName = VerseFileNameFor(ProgramFileName());
  SeedRandomFromClock();
  if (!OpenVerseFile()) return;
  platform::SetFontSizeInPoints(Memo1, 12);
  ReadRandomVerse();
  ShowVerseLine();
}

void TForm1::BitBtn1Click(QObject*) {
  SeedRandomFromClock();
  // The warning has already been shown; the previous verse stays in Memo1.
  if (!OpenVerseFile()) return;
  ReadRandomVerse();
  ShowVerseLine();
}

void TForm1::BitBtn2Click(QObject*) { Close(); }

void TForm1::BitBtn3Click(QObject*) { AboutBox->Show(); }
