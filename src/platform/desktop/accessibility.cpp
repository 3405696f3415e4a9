// SPDX-License-Identifier: MIT
// The accessible interfaces of the platform's controls, and the notices.
#include "platform/desktop/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <algorithm>
#include <utility>

#include "platform/widgets/bitbtn.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/image.h"
#include "platform/widgets/label.h"
#include "platform/widgets/memo.h"
#include "platform/widgets/panel.h"

namespace platform {

namespace {

// A container's controls as a reader goes through them: top to bottom, and
// left to right along a row; the order of creation where two share a place.
QList<QWidget*> InReadingOrder(const QWidget* container) {
  QList<QWidget*> controls = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  controls.removeIf([](const QWidget* w) { return w->isWindow(); });
  std::stable_sort(controls.begin(), controls.end(), [](const QWidget* a, const QWidget* b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  return controls;
}

void CollectTextInReadingOrder(const QWidget* container, QStringList& lines) {
  for (const QWidget* control : InReadingOrder(container)) {
    if (control->isHidden()) continue;
    QString text;
    if (auto* view = qobject_cast<const TMemo*>(control)) text = view->toPlainText();
    if (auto* label = qobject_cast<const TLabel*>(control)) text = label->DisplayedText();
    text = text.simplified();
    if (!text.isEmpty()) lines << text;
    CollectTextInReadingOrder(control, lines);
  }
}

// "&Outro" is read "Outro"; "&&" is one "&".
QString WithoutAcceleratorMark(const QString& caption) {
  QString plain;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && ++i == caption.size()) break;
    plain += caption[i];
  }
  return plain;
}

// The one key that presses the button from anywhere in its window: Alt with
// its accelerator when the window's search for that letter ends at this
// button (two buttons may share a letter, and only the first is pressed),
// or Enter for the default button.
QString KeyThatPresses(const TBitBtn* button) {
  auto* form = qobject_cast<const TForm*>(button->window());
  const QChar letter = button->Accelerator();
  if (form && !letter.isNull() && form->AcceleratorTarget(letter) == button) {
    return QKeySequence(Qt::AltModifier | Qt::Key(letter.toUpper().unicode()))
        .toString(QKeySequence::NativeText);
  }
  if (button->Default()) return QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
  return QString();
}

// Something the program tells a screen reader without moving the focus: a
// notification object that comes up. Of what could carry a new verse to the
// reader while the focus stays on a button, it is the one Orca presents:
// - the text view's own text-change events Orca speaks only for the object
//   that has the focus, and drops them as lacking a cause otherwise;
// - for a change of an object's name or description the toolkit sends a
//   reference to the object in place of the new text, and Orca speaks none;
// - live regions Orca follows only in web documents;
// - an alert is a window of its own, and would take the focus;
// while a notification Orca speaks as it comes up, wherever the focus is.
class Notice : public QObject {
 public:
  Notice(QObject* form, const QString& text) : QObject(form), text_(text) {}
  QString Text() const { return text_; }

 private:
  QString text_;
};

class NoticeInterface : public QAccessibleObject {
 public:
  explicit NoticeInterface(Notice* notice) : QAccessibleObject(notice) {}

  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? static_cast<Notice*>(object())->Text() : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return {}; }
};

Notice* NoticeOf(const QObject* form) {
  for (QObject* child : form->children()) {
    if (auto* notice = dynamic_cast<Notice*>(child)) return notice;
  }
  return nullptr;
}

// A container whose controls a reader meets in reading order.
class ReadingOrderContainer : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;

  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const QObjectList children = Children();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    return static_cast<int>(Children().indexOf(child->object()));
  }

 protected:
  virtual QObjectList Children() const {
    QObjectList children;
    for (QWidget* control : InReadingOrder(widget())) children << control;
    return children;
  }
};

// The main window is the program's frame; every other form is a dialog.
// Each is described by the text it shows, which a reader speaks when the
// window becomes active.

class FormInterface : public ReadingOrderContainer {
 public:
  explicit FormInterface(TForm* form) : ReadingOrderContainer(form, QAccessible::Window) {}

  QAccessible::Role role() const override {
    return static_cast<const TForm*>(widget())->IsMainForm() ? QAccessible::Window
                                                             : QAccessible::Dialog;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
      return TextInReadingOrder(widget());
    }
    return ReadingOrderContainer::text(t);
  }

 protected:
  QObjectList Children() const override {
    QObjectList children = ReadingOrderContainer::Children();
    if (Notice* notice = NoticeOf(widget())) children << notice;
    return children;
  }
};

class GlyphButtonInterface : public QAccessibleWidget {
 public:
  explicit GlyphButtonInterface(TBitBtn* button) : QAccessibleWidget(button, QAccessible::Button) {}

  TBitBtn* Button() const { return static_cast<TBitBtn*>(widget()); }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        if (Button()->accessibleName().isEmpty()) return WithoutAcceleratorMark(Button()->text());
        break;
      case QAccessible::Accelerator:
        return KeyThatPresses(Button());
      default:
        break;
    }
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = Button()->isDown();
    s.defaultButton = Button()->Default();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action != pressAction()) return QAccessibleWidget::doAction(action);
    if (Button()->isEnabled()) Button()->click();
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    if (action != pressAction()) return QAccessibleWidget::keyBindingsForAction(action);
    const QString key = KeyThatPresses(Button());
    return key.isEmpty() ? QStringList() : QStringList(key);
  }
};

class ImageInterface : public QAccessibleWidget, public QAccessibleImageInterface {
 public:
  explicit ImageInterface(TImage* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString imageDescription() const override { return text(QAccessible::Name); }
  QSize imageSize() const override { return Image()->PictureRect().size(); }
  QPoint imagePosition() const override {
    return Image()->mapToGlobal(Image()->PictureRect().topLeft());
  }

 private:
  TImage* Image() const { return static_cast<TImage*>(widget()); }
};

// A label is static text named by what it shows. Its text is also its
// form's description, which a reader speaks whole when the form becomes
// active; the label says it belongs to that (a relation to the form), so
// that the reader does not speak it a second time on its own.
class LabelInterface : public QAccessibleWidget {
 public:
  explicit LabelInterface(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    if (match & QAccessible::Label) {
      if (auto* form = QAccessible::queryAccessibleInterface(widget()->window())) {
        found.append({form, QAccessible::Label});
      }
    }
    return found;
  }
};

// Whether a screen reader listens. The toolkit says so as its bridge to
// the readers goes on and off; a bridge already on before the platform came
// up is asked.
class ScreenReaderWatch : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override { active_ = active; }
  bool Listening() const { return active_ || QAccessible::isActive(); }

 private:
  bool active_ = false;
};

ScreenReaderWatch& Watch() {
  static ScreenReaderWatch watch;
  return watch;
}

template <class Control>
Control* As(const QString& className, QObject* object) {
  if (className != QLatin1String(Control::staticMetaObject.className())) return nullptr;
  return qobject_cast<Control*>(object);
}

QAccessibleInterface* PlatformInterface(const QString& className, QObject* object) {
  if (auto* form = As<TForm>(className, object)) return new FormInterface(form);
  if (auto* button = As<TBitBtn>(className, object)) return new GlyphButtonInterface(button);
  if (auto* panel = As<TPanel>(className, object)) return new ReadingOrderContainer(panel);
  if (auto* label = As<TLabel>(className, object)) return new LabelInterface(label);
  if (auto* image = As<TImage>(className, object)) return new ImageInterface(image);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  // Again for each application object: the toolkit forgets its factories
  // and observers when one ends.
  QAccessible::installFactory(PlatformInterface);
  QAccessible::removeActivationObserver(&Watch());
  QAccessible::installActivationObserver(&Watch());
}

QString TextInReadingOrder(const QWidget* form) {
  QStringList lines;
  CollectTextInReadingOrder(form, lines);
  return lines.join(u'\n');
}

void TextViewChanged(TMemo* view) {
  static const char pending[] = "ScreenReaderNoticePending";
  if (!Watch().Listening() || view->property(pending).toBool()) return;
  // A handler writes the view line by line; the reader hears the text the
  // handler leaves, once it has returned to the loop.
  view->setProperty(pending, true);
  QMetaObject::invokeMethod(
      view,
      [view] {
        view->setProperty(pending, false);
        QWidget* form = view->window();
        // A reader may keep what it has learnt of the form's description.
        QAccessibleEvent described(form, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
        if (form->isActiveWindow()) AnnounceText(form, view->toPlainText().simplified());
      },
      Qt::QueuedConnection);
}

void AnnounceText(QWidget* form, const QString& text) {
  if (!Watch().Listening() || text.isEmpty()) return;
  // One notice at a time, each a new object: a reader that keeps what it
  // has learnt of an object would otherwise speak the old text.
  if (Notice* previous = NoticeOf(form)) {
    QAccessibleEvent gone(previous, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    delete previous;
  }
  auto* notice = new Notice(form, text);
  auto* iface = new NoticeInterface(notice);
  QAccessible::registerAccessibleInterface(iface);
  QAccessibleEvent shown(iface, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace platform
