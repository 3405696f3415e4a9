// SPDX-License-Identifier: MIT
// Forms: frame, placement, the close operation and the keyboard.
#include "platform/widgets/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <algorithm>

#include "platform/widgets/bitbtn.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/memo.h"
#include "platform/widgets/widget_fonts.h"

namespace platform {

namespace {

int TabOrderOf(const QWidget* widget) { return widget->property("TabOrder").toInt(); }

bool IsTabStop(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->isHidden();
}

// The letter of an accelerator key, upper case, or a null character.
QChar LetterOf(const QKeyEvent* event) {
  const int key = event->key();
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return QChar(key);
  }
  if (!event->text().isEmpty() && event->text().at(0).isLetterOrNumber()) {
    return event->text().at(0).toUpper();
  }
  return QChar();
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setAttribute(Qt::WA_QuitOnClose, false);
}

TForm::~TForm() = default;

void TForm::setBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  if (style == bsDialog) {
    // A fixed frame with a title bar and the window menu, without minimise
    // and maximise boxes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
  }
}

void TForm::setClientWidth(int width) {
  resize(width, height());
  if (borderStyle_ == bsDialog) setFixedSize(size());
}

void TForm::setClientHeight(int height) {
  resize(width(), height);
  if (borderStyle_ == bsDialog) setFixedSize(size());
}

int TForm::FontHeight() const { return platform::FontHeight(this); }
void TForm::setFontHeight(int height) { platform::SetFontHeight(this, height); }

QColor TForm::Color() const { return palette().color(QPalette::Window); }
void TForm::setColor(const QColor& color) { SetPaletteColor(this, QPalette::Window, color); }

void TForm::SetMainForm(bool isMainForm) {
  isMainForm_ = isMainForm;
  // Any other form is one of the program's secondary windows, as its message
  // boxes are, and owned by no form. A dialog window without a parent
  // widget: on X11 Qt marks it transient for the program's client leader,
  // the hidden window that carries the application's name, which tells the
  // window manager and the task lists that it belongs to the program rather
  // than standing for it, while neither form is kept above the other.
  if (!isMainForm) setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
}

void TForm::Loaded() {
  QWidget* previous = nullptr;
  ChainTabOrder(this, previous);
  for (auto* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // A press of one of its buttons gives the form that button's modal result.
  for (auto* button : findChildren<TBitBtn*>()) {
    connect(button, &TBitBtn::ModalResultChosen, this, &TForm::setModalResult);
  }
  // Qt would polish every new widget on the loop's first pass, a form that
  // stays hidden included, and before the main window's first paint: a
  // form's style and fonts are settled when it is first shown instead.
  QCoreApplication::removePostedEvents(this, QEvent::PolishRequest);
  for (auto* child : findChildren<QWidget*>()) {
    QCoreApplication::removePostedEvents(child, QEvent::PolishRequest);
  }
}

void TForm::ChainTabOrder(const QWidget* container, QWidget*& previous) {
  // Each container is directly followed by its own controls.
  for (QWidget* control : ControlsInTabOrder(container)) {
    if (previous) setTabOrder(previous, control);
    previous = control;
    ChainTabOrder(control, previous);
  }
}

QList<QWidget*> TForm::ControlsInTabOrder(const QWidget* container) const {
  QList<QWidget*> controls = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  controls.removeIf([](QWidget* w) { return w->isWindow() || !w->property("TabOrder").isValid(); });
  std::stable_sort(controls.begin(), controls.end(),
                   [](QWidget* a, QWidget* b) { return TabOrderOf(a) < TabOrderOf(b); });
  return controls;
}

void TForm::setVisible(bool visible) {
  if (visible && !placed_) {
    placed_ = true;
    if (position_ == poScreenCenter) emit FirstShowingCentred();
  }
  QWidget::setVisible(visible);
  if (visible && !focused_) {
    focused_ = true;
    FocusFirstControl();
  }
}

void TForm::FocusFirstControl() {
  if (!activeControl_.isEmpty()) {
    if (auto* control = findChild<QWidget*>(activeControl_)) {
      control->setFocus(Qt::ActiveWindowFocusReason);
      return;
    }
  }
  // The first tab stop in tab order.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (w->window() == this && IsTabStop(w)) {
      w->setFocus(Qt::ActiveWindowFocusReason);
      return;
    }
  }
}

void TForm::Show() {
  setVisible(true);
  raise();
  activateWindow();
}

void TForm::Close() { close(); }

void TForm::closeEvent(QCloseEvent* event) {
  // Never closed by the toolkit. The main window stays up until the program
  // ends and destroys its windows, the last created first, so the windows
  // disappear in that order too. Any other form is hidden, not destroyed: an
  // accepted close would make Qt give up the system window, and the form
  // would come back as another window.
  event->ignore();
  if (isMainForm_) {
    emit MainFormClosed();
    return;
  }
  const bool wasActive = isActiveWindow();
  hide();
  if (wasActive) emit HiddenWhileActive();
}

TBitBtn* TForm::DefaultButton() const {
  for (auto* button : findChildren<TBitBtn*>()) {
    if (button->Default() && button->isVisible() && button->isEnabled()) return button;
  }
  return nullptr;
}

TBitBtn* TForm::AcceleratorTarget(QChar letter) const {
  // Offered to the controls in the order of their creation, containers
  // passing it on to theirs; the first match is pressed.
  std::function<TBitBtn*(const QWidget*)> offer = [&](const QWidget* container) -> TBitBtn* {
    for (auto* control : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control->isWindow() || control->isHidden() || !control->isEnabled()) continue;
      auto* button = qobject_cast<TBitBtn*>(control);
      if (button && button->Accelerator().toUpper() == letter.toUpper()) return button;
      if (TBitBtn* found = offer(control)) return found;
    }
    return nullptr;
  };
  return offer(this);
}

bool TForm::PressAccelerator(QChar letter) {
  TBitBtn* button = AcceleratorTarget(letter);
  if (button) button->click();
  return button != nullptr;
}

bool TForm::MoveFocusAmongControls(QWidget* focus, bool forward) {
  QList<QWidget*> controls = ControlsInTabOrder(this);
  controls.removeIf([](QWidget* w) { return !w->isVisible() || !w->isEnabled(); });
  const qsizetype at = controls.indexOf(focus);
  if (at < 0) return false;
  const qsizetype n = controls.size();
  controls[(at + (forward ? 1 : n - 1)) % n]->setFocus(forward ? Qt::TabFocusReason
                                                               : Qt::BacktabFocusReason);
  return true;
}

bool TForm::HandleKey(QWidget* focus, QKeyEvent* event) {
  const Qt::KeyboardModifiers held =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const bool inTextView = qobject_cast<TMemo*>(focus) != nullptr;

  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (held) return false;
      if (auto* button = qobject_cast<TBitBtn*>(focus)) {
        button->click();
      } else if (TBitBtn* button = DefaultButton()) {
        button->click();
      }
      return true;
    }
    case Qt::Key_Escape: {
      for (auto* button : findChildren<TBitBtn*>()) {
        if (button->Cancel() && button->isVisible() && button->isEnabled()) {
          button->click();
          break;
        }
      }
      return true;
    }
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up: {
      if (inTextView || held) return false;
      const bool forward = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
      return MoveFocusAmongControls(focus, forward);
    }
    default:
      break;
  }

  const QChar letter = LetterOf(event);
  if (letter.isNull() || (held & Qt::ControlModifier)) return false;
  if (held & Qt::AltModifier) {
    PressAccelerator(letter);
    return true;  // Alt with a letter never reaches the control
  }
  if (inTextView) return false;
  return PressAccelerator(letter);
}

void TForm::keyPressEvent(QKeyEvent* event) {
  // Keys that reach a control are handled by the filter below; here only
  // those of a form without a focused control.
  QWidget* focus = QApplication::focusWidget();
  if ((focus && focus != this) || !HandleKey(this, event)) QWidget::keyPressEvent(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
  // Seen once, at the control that has the focus, before the control itself.
  if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() == this) return HandleKey(widget, static_cast<QKeyEvent*>(event));
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace platform
