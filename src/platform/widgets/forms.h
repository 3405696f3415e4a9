// SPDX-License-Identifier: MIT
// A form: a top-level window laid out by its layout resource, with a dialog
// frame, centring at its first showing, and the keyboard handling of a
// Windows dialog (accelerators, dialog keys, the arrow keys among its controls).
#pragma once

#include <QAbstractNativeEventFilter>
#include <QWidget>
#include <optional>

namespace platform {

class Application;
class TBitBtn;

class TForm : public QWidget, private QAbstractNativeEventFilter {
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

  // The form's direct controls in tab order, tab stops or not.
  QList<QWidget*> ControlsInTabOrder(const QWidget* container) const;

  // The button that the accelerator `letter` presses, or none.
  TBitBtn* AcceleratorTarget(QChar letter) const;

 signals:
  void Create(QObject* Sender);

 protected:
  void setVisible(bool visible) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The application builds every form, so it alone takes these steps, each
  // once and in this order: the after-load step once the layout is in place
  // (the tab order, the keyboard handling of the controls), the form learns
  // which application owns it and whether it is the main window, and then
  // its creation handler runs.
  friend class Application;
  void Loaded();
  void Adopted(Application& application, bool isMainForm);
  void RunCreationHandler();

  bool HandleKey(QWidget* focus, QKeyEvent* event);
  bool PressAccelerator(QChar letter);
  bool MoveFocusAmongControls(QWidget* focus, bool forward);
  TBitBtn* DefaultButton() const;
  void FocusFirstControl();
  // Centres the window by its outer size, frame and title bar included.
  // Returns whether it stood there already.
  bool CentreOnScreen();
  // Whether the window manager has told the size of the window's frame,
  // and that size.
  bool FrameKnown() const;
  QMargins Frame() const;
  // Centres the window once more when its frame has become known since its
  // first showing, until it stands where it should.
  void CentreOnFrameOnceKnown();
  // Sees the window manager's changes to the window's properties, among
  // them the size of its frame.
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
  void ChainTabOrder(const QWidget* container, QWidget*& previous);

  Application* application_ = nullptr;
  bool isMainForm_ = false;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  QString activeControl_;
  int modalResult_ = 0;
  bool placed_ = false;
  bool centreOnFrame_ = false;
  int centrings_ = 0;
  // The frame the window manager told in the window's property, once told.
  std::optional<QMargins> frame_;
  bool focused_ = false;
};

}  // namespace platform
