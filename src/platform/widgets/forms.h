// SPDX-License-Identifier: MIT
// A form: a top-level window laid out by its layout resource, with a dialog
// frame, centring at its first showing, and the keyboard handling of a
// Windows dialog (accelerators, dialog keys, the arrow keys among its controls).
#pragma once

#include <QWidget>

namespace platform {

class TBitBtn;

class TForm : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
  Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(TPosition Position READ Position WRITE setPosition)
  Q_PROPERTY(int ClientWidth READ ClientWidth WRITE setClientWidth)
  Q_PROPERTY(int ClientHeight READ ClientHeight WRITE setClientHeight)
  Q_PROPERTY(QString ActiveControl READ ActiveControl WRITE setActiveControl)
  Q_PROPERTY(int FontHeight READ FontHeight WRITE setFontHeight)
  Q_PROPERTY(QColor Color READ Color WRITE setColor)
  Q_PROPERTY(int ModalResult READ ModalResult WRITE setModalResult)

 public:
  enum TFormBorderStyle { bsSizeable, bsDialog };
  Q_ENUM(TFormBorderStyle)
  enum TPosition { poDesigned, poScreenCenter };
  Q_ENUM(TPosition)

  explicit TForm(QWidget* parent = nullptr);
  ~TForm() override;

  QString Caption() const { return windowTitle(); }
  // The title bar's text, and the name a task list shows for the window.
  void setCaption(const QString& caption) {
    setWindowTitle(caption);
    setWindowIconText(caption);
  }
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void setBorderStyle(TFormBorderStyle style);
  TPosition Position() const { return position_; }
  void setPosition(TPosition position) { position_ = position; }
  int ClientWidth() const { return width(); }
  void setClientWidth(int width);
  int ClientHeight() const { return height(); }
  void setClientHeight(int height);
  QString ActiveControl() const { return activeControl_; }
  void setActiveControl(const QString& name) { activeControl_ = name; }
  int FontHeight() const;
  void setFontHeight(int height);
  QColor Color() const;
  void setColor(const QColor& color);
  int ModalResult() const { return modalResult_; }
  void setModalResult(int result) { modalResult_ = result; }

  // Makes the form visible, brings it to the front and activates it.
  void Show();
  // The close operation: the main window's close ends the program, any other
  // form is hidden.
  void Close();
  // Whether this form is the program's main window, the first one built.
  bool IsMainForm() const { return isMainForm_; }

  // The steps that whoever builds a form takes, once each and in this order
  // (the application object, for every form): the after-load step once the
  // layout is in place (the tab order, the keyboard handling of the
  // controls, the buttons' modal results), whether the form is the main
  // window, and its creation handler.
  void Loaded();
  void SetMainForm(bool isMainForm);
  void RunCreationHandler() { emit Create(this); }

  // The form's direct controls in tab order, tab stops or not.
  QList<QWidget*> ControlsInTabOrder(const QWidget* container) const;

  // The button that the accelerator `letter` presses, or none.
  TBitBtn* AcceleratorTarget(QChar letter) const;

 signals:
  void Create(QObject* Sender);
  // At the first showing of a form placed at the centre of its screen, just
  // before it is made visible: whoever knows the desktop's frames centres it.
  void FirstShowingCentred();
  // The main window has been closed: the program is to end.
  void MainFormClosed();
  // Another form was hidden by its close while it was the active window.
  void HiddenWhileActive();

 protected:
  void setVisible(bool visible) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HandleKey(QWidget* focus, QKeyEvent* event);
  bool PressAccelerator(QChar letter);
  bool MoveFocusAmongControls(QWidget* focus, bool forward);
  TBitBtn* DefaultButton() const;
  void FocusFirstControl();
  void ChainTabOrder(const QWidget* container, QWidget*& previous);

  bool isMainForm_ = false;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  QString activeControl_;
  int modalResult_ = 0;
  bool placed_ = false;
  bool focused_ = false;
};

}  // namespace platform
