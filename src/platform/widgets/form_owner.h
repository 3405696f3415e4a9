// SPDX-License-Identifier: MIT
// What a form is handed by whoever builds it: the owner that ends the
// program when the main window closes, and the placement that knows the
// desktop's windows and their frames, of which the widgets know nothing.
#pragma once

#include <memory>

namespace platform {

class TForm;

// Places a form on its screen.
class FormPlacement {
 public:
  virtual ~FormPlacement() = default;
  // Centres the form on its screen, frame and title bar included: called at
  // its first showing, just before it is made visible.
  virtual void CentreAtFirstShowing() = 0;
};

// The owner of the program's forms, which builds each of them.
class FormOwner {
 public:
  virtual ~FormOwner() = default;
  // Ends the program: the main window has been closed.
  virtual void Terminate() = 0;
  virtual TForm* MainForm() const = 0;

 protected:
  FormOwner() = default;
  FormOwner(const FormOwner&) = delete;
  FormOwner& operator=(const FormOwner&) = delete;

  // The steps the owner takes for every form it builds, each once and in
  // this order: the after-load step once the layout is in place (the tab
  // order, the keyboard handling of the controls), the form learns its owner,
  // whether it is the main window and how it is placed, and then its
  // creation handler runs.
  void Adopt(TForm& form, bool isMainForm, std::unique_ptr<FormPlacement> placement);
  static void RunCreationHandler(TForm& form);
};

}  // namespace platform
