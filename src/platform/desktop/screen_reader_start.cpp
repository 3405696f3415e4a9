// SPDX-License-Identifier: MIT
// The bridge to the screen readers, turned on when a reader starts after
// the program.
//
// The toolkit's bridge (Qt 6.4) learns whether a reader runs only at start,
// and follows no later change of the accessibility status. The program
// follows the status itself; when it turns on, the bridge is turned on as
// at a start under a running reader: it registers the program with the
// accessibility bus, and the reader then hears of the active window.
// Under X11 the bridge's connection reached the bus at start already (by
// the address the X server holds), and said so before the bridge listened:
// the bridge is told now. Elsewhere the connection is made to ask the bus
// again. That connection is not reachable through the toolkit's
// interfaces; it is found as the object whose signal turns the bridge on.
#include "platform/desktop/screen_reader_start.h"

#include <private/qguiapplication_p.h>
#include <private/qobject_p.h>
#include <private/qobject_p_p.h>
#include <private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include "platform/desktop/accessibility_status_watch.h"

namespace platform {

namespace {

constexpr char kStatusInterface[] = "org.a11y.Status";
// The name of the bridge's connection to the accessibility bus, once made.
constexpr char kBridgeConnection[] = "a11y";

// The platform's bridge to the readers, where it has one (the offscreen
// platform has none).
QSpiAccessibleBridge* Bridge() {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
  return integration ? dynamic_cast<QSpiAccessibleBridge*>(integration->accessibility()) : nullptr;
}

// The object of class `className` whose signal reaches a slot of `receiver`.
QObject* SenderTo(QObject* receiver, const char* className) {
  QObjectPrivate::ConnectionData* connections =
      QObjectPrivate::get(receiver)->connections.loadRelaxed();
  if (!connections) return nullptr;
  for (QObjectPrivate::Connection* c = connections->senders; c; c = c->next) {
    if (c->sender && qstrcmp(c->sender->metaObject()->className(), className) == 0) {
      return c->sender;
    }
  }
  return nullptr;
}

QObject* ChildOf(QObject* parent, const char* className) {
  for (QObject* child : parent->children()) {
    if (qstrcmp(child->metaObject()->className(), className) == 0) return child;
  }
  return nullptr;
}

// Once the bridge is on: the reader learns of the active window and of the
// control with the focus, in that order, as a window's activation tells it.
class BridgeTurnedOn : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (!active || !awaited_) return;
    awaited_ = false;
    // The bridge makes its link to the reader right after it tells this.
    QMetaObject::invokeMethod(qApp, &BridgeTurnedOn::PresentActiveWindow, Qt::QueuedConnection);
  }
  void Await() { awaited_ = true; }

 private:
  static void PresentActiveWindow() {
    QSpiAccessibleBridge* bridge = Bridge();
    QWidget* window = QApplication::activeWindow();
    QObject* link = bridge ? ChildOf(bridge, "AtSpiAdaptor") : nullptr;
    if (!window || !link) return;
    QMetaObject::invokeMethod(link, "windowActivated", Q_ARG(QObject*, window), Q_ARG(bool, true));
    if (QWidget* focused = QApplication::focusWidget()) {
      QAccessibleEvent focus(focused, QAccessible::Focus);
      QAccessible::updateAccessibility(&focus);
    }
  }

  bool awaited_ = false;
};

BridgeTurnedOn& TurnedOn() {
  static BridgeTurnedOn observer;
  return observer;
}

// Turns the bridge on, as at a start under a running reader.
void TurnBridgeOn() {
  QSpiAccessibleBridge* bridge = Bridge();
  if (!bridge || bridge->isActive()) return;
  TurnedOn().Await();
  if (QDBusConnection(QLatin1String(kBridgeConnection)).isConnected()) {
    // Under X11 the bridge's connection reaches the accessibility bus at
    // start, by the address the X server holds, and says so before the
    // bridge listens: it is told now.
    QMetaObject::invokeMethod(bridge, "enabledChanged", Qt::QueuedConnection, Q_ARG(bool, true));
  } else if (QObject* connection = SenderTo(bridge, "DBusConnection")) {
    // Elsewhere the connection asks the bus for its status and address
    // again, and turns the bridge on.
    QMetaObject::invokeMethod(connection, "serviceRegistered", Qt::QueuedConnection);
  }
}

}  // namespace

void AccessibilityStatusWatch::StatusChanged(const QString& interface, const QVariantMap& changed,
                                             const QStringList& invalidated) {
  Q_UNUSED(invalidated);
  if (interface != QLatin1String(kStatusInterface)) return;
  const bool on = changed.value(QStringLiteral("IsEnabled")).toBool() ||
                  changed.value(QStringLiteral("ScreenReaderEnabled")).toBool();
  if (on) TurnBridgeOn();
}

void FollowScreenReaderStart() {
  // The bridge's inner parts are those of the toolkit release the program
  // was built with; under another release (a portable folder on a newer
  // system) they may be laid out otherwise, and a reader started later is
  // not followed.
  if (qstrcmp(qVersion(), QT_VERSION_STR) != 0) return;
  QDBusConnection session = QDBusConnection::sessionBus();
  if (!session.isConnected()) return;
  // Again for each application object, as the toolkit forgets its observers.
  QAccessible::removeActivationObserver(&TurnedOn());
  QAccessible::installActivationObserver(&TurnedOn());
  auto* watch = new AccessibilityStatusWatch(qApp);
  session.connect(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                  QStringLiteral("org.freedesktop.DBus.Properties"),
                  QStringLiteral("PropertiesChanged"), watch,
                  SLOT(StatusChanged(QString, QVariantMap, QStringList)));
}

}  // namespace platform
