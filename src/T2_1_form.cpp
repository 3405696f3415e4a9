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

namespace {

constexpr int kLastEmptiedLine = 6;

void EmptyFirstLines(platform::TMemo* memo) {
  for (int line = 0; line <= kLastEmptiedLine; ++line) memo->SetLine(line, "");
}

bool FirstLinesHoldText(platform::TMemo* memo) {
  for (int line = 0; line <= kLastEmptiedLine; ++line) {
    if (!memo->LineText(line).isEmpty()) return true;
  }
  return false;
}

}  // namespace

void TForm1::ShowVerseLine() {
  EmptyFirstLines(Memo1);
  EmptyFirstLines(Memo1);
  // An empty write into a wrapped line removes only that stretch. Of a
  // previous verse of four to seven displayed lines the two passes leave one
  // stretch, which the new verse replaces; of eight or more they leave more,
  // and the new verse would show them glued to its end. Further passes remove
  // what is left (each at least one character): the view then ends as for a
  // shorter previous verse.
  for (int most = Memo1->document()->characterCount(); most > 0 && FirstLinesHoldText(Memo1);
       --most) {
    EmptyFirstLines(Memo1);
  }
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
