// SPDX-License-Identifier: MIT
// The application object: the title, the windows it creates and owns, the
// message loop, the guard that shows an error raised in a handler, and the
// fatal error box for an error that escapes start-up.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QApplication;

namespace platform {

class ProgramModule;
class TForm;

class Application {
 public:
  // `programName` is all the toolkit gets of the command line; `program`
  // tells the program's own file, which names the module in the boxes.
  Application(const char* programName, ProgramModule& program);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application* Instance() { return instance_; }

  QString Title() const { return title_; }
  void SetTitle(const QString& title);

  // Builds a form, hidden. The first form created is the main window.
  template <class Form>
  void CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    Adopt(std::move(form));
  }

  TForm* MainForm() const { return mainForm_; }
  // Shows the main window and takes messages until Terminate; returns the
  // loop's exit code.
  int Run();
  void Terminate();

 private:
  void Adopt(std::unique_ptr<TForm> form);
  // SIGTERM, SIGINT and SIGHUP close the main window as "Sair" does: caught
  // before the toolkit comes up, taken by the loop once it runs.
  static void CatchTerminationSignals();
  void WatchTerminationSignals();

  static Application* instance_;
  std::unique_ptr<QApplication> qt_;
  QString title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  std::vector<std::unique_ptr<TForm>> forms_;  // in order of creation
};

// Runs a handler; an error it raises is shown in the standard error box and
// abandons the rest of the handler.
void Guard(const std::function<void()>& handler);

// The standard error box: caption the application title, the error's
// message followed by ".", a stop icon and OK.
void ShowErrorBox(const std::exception& error);

// The text of the fatal error box: the error's class, the module file, the
// code address, and the message with a full stop added when it lacks one.
QString FatalErrorText(const std::exception& error);

// Brings the application up, runs `startUp` (which creates the windows and
// runs the loop), and ends it. Returns the exit code: 0 after a normal end,
// 1 after the fatal error box.
int RunApplication(const char* programName, ProgramModule& program,
                   const std::function<void(Application&)>& startUp);

}  // namespace platform
