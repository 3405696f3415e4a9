// SPDX-License-Identifier: MIT
// The main window: a verse in a read-only text view, and the buttons
// "Outro" (another verse), "Sobre" (the About dialog) and "Sair".
#pragma once

#include "T2_1_verse.h"
#include "platform/widgets/forms.h"
#include "ui_TFORM1.h"

// The controls are the layout's own fields.
class TForm1 : public platform::TForm, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

 public:
  void BitBtn1Click(QObject* Sender);
  void FormCreate(QObject* Sender);
  void BitBtn2Click(QObject* Sender);
  void BitBtn3Click(QObject* Sender);

 private:
  // Empties the first seven lines twice (and again while any of them still
  // holds text), then writes the verse's display text into the first.
  void ShowVerseLine();
};

extern TForm1* Form1;
