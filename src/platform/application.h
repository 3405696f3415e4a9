// SPDX-License-Identifier: MIT
// The application object: the title, the windows it creates and owns, the
// message loop, and the fatal error box for an error that escapes start-up.
#pragma once

#include <QMargins>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QApplication;

namespace services {
class ProgramModule;
}

namespace platform {

class TForm;
class WindowCentring;

class Application final {
 public:
  // `programName` is all the toolkit gets of the command line; `program`
  // tells the program's own file, which names the module in the boxes.
  Application(const char* programName, services::ProgramModule& program);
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
  // Ends the program: the main window has been closed.
  void Terminate();

 private:
  // A form and its centring on the screen, which goes first.
  struct Built {
    std::unique_ptr<TForm> form;
    std::unique_ptr<WindowCentring> centring;
  };

  // Takes the steps of a new form (TForm::Loaded and on), joins its
  // controls to the desktop glue, and answers its signals.
  void Adopt(std::unique_ptr<TForm> form);
  // SIGTERM, SIGINT and SIGHUP close the main window as "Sair" does.
  void TerminationSignalled();

  static Application* instance_;
  std::unique_ptr<QApplication> qt_;
  QString title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  // The frame that the window manager last gave one of the forms.
  QMargins lastFrame_;
  std::vector<Built> forms_;  // in order of creation
};

// Brings the application up, runs `startUp` (which creates the windows and
// runs the loop), and ends it. Returns the exit code: 0 after a normal end,
// 1 after the fatal error box.
int RunApplication(const char* programName, services::ProgramModule& program,
                   const std::function<void(Application&)>& startUp);

}  // namespace platform
