// SPDX-License-Identifier: MIT
// The program: sets its title, creates the main window and then the About
// dialog, and runs until the main window closes.
#include "T2_1.h"
#include "T2_2.h"
#include "platform/application.h"
#include "platform/warning_box.h"
#include "services/posix_services.h"

int main(int, char** argv) {
  services::PosixFileService files;
  services::SystemClock clock;
  platform::QtWarningBox warnings;
  services::PosixProgramModule program;
  const ScopedVerseServices verseServices({&files, &clock, &warnings, &program});

  return platform::RunApplication(argv[0], program, [](platform::Application& application) {
    application.SetTitle(QStringLiteral("Lumeva For Windows"));
    application.CreateForm(Form1);
    application.CreateForm(AboutBox);
    application.Run();
  });
}
