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
// the bridge is told now. Elsewhere the bridge's connection is made to the
// address the bus tells. That connection is not reachable through the
// toolkit's interfaces; it is found as the object whose signal turns the
// bridge on, and its slots and the bridge's are called by name.
//
// Each of those reaches into the toolkit's inner parts is checked: where
// they are laid out otherwise than in the release the program was built
// with, the program does nothing (the reader does not hear it), and never
// crashes.
#include "platform/desktop/screen_reader_start.h"

#include <private/qguiapplication_p.h>
#include <private/qobject_p.h>
#include <private/qobject_p_p.h>
#include <private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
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
    // An adaptor without that slot: the reader is not told.
    if (!QMetaObject::invokeMethod(link, "windowActivated", Q_ARG(QObject*, window),
                                   Q_ARG(bool, true))) {
      return;
    }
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

// Whether the bridge's connection to the accessibility bus is made.
bool BridgeConnected() { return QDBusConnection(QLatin1String(kBridgeConnection)).isConnected(); }

// Whether a status change (a{sv}) says a reader, or another assistive
// technology, is on: by its own values, which must be booleans.
bool SaysOn(const QVariantMap& changed) {
  for (const char* name : {"IsEnabled", "ScreenReaderEnabled"}) {
    const QVariant value = changed.value(QLatin1String(name));
    if (value.metaType() == QMetaType::fromType<bool>() && value.toBool()) return true;
  }
  return false;
}

// The toolkit's connection reads the status again whenever the bus's name
// gets an owner, waiting up to 25 s for each of two answers, with the
// window frozen. That watch is taken over here, and the status asked
// without waiting. Should the toolkit's inner parts be laid out otherwise
// (no such connection, watcher or connection between them), nothing is
// changed: the toolkit keeps its own watch.
void TakeOverOwnerWatch(AccessibilityStatusWatch* watch) {
  QSpiAccessibleBridge* bridge = Bridge();
  QObject* connection = bridge ? SenderTo(bridge, "DBusConnection") : nullptr;
  auto* owners = connection ? connection->findChild<QDBusServiceWatcher*>(
                                  QString(), Qt::FindDirectChildrenOnly)
                            : nullptr;
  if (!owners || !QObject::disconnect(owners, SIGNAL(serviceRegistered(QString)), connection,
                                      SLOT(serviceRegistered()))) {
    return;
  }
  QObject::connect(owners, &QDBusServiceWatcher::serviceRegistered, watch,
                   &AccessibilityStatusWatch::BusRegistered);
}

}  // namespace

void AccessibilityStatusWatch::StatusChanged(const QDBusMessage& signal) {
  // Read only a signal of the shape the bus sends, interface, changed
  // values and invalidated names: the D-Bus module reads any other shape
  // into these types unchecked, and crashes.
  if (signal.signature() != QLatin1String("sa{sv}as")) return;
  const QList<QVariant> arguments = signal.arguments();
  if (arguments.at(0).toString() != QLatin1String(kStatusInterface)) return;
  if (SaysOn(qdbus_cast<QVariantMap>(arguments.at(1)))) TurnBridgeOn();
}

// Asks the owner of the accessibility bus's name, without waiting: `told`
// gets the answer, or the error, whenever it comes.
void AccessibilityStatusWatch::Ask(
    const QString& interface, const QString& method, const QVariantList& arguments,
    void (AccessibilityStatusWatch::*told)(QDBusPendingCallWatcher*)) {
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), interface, method);
  ask.setArguments(arguments);
  auto* reply = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(ask), this);
  connect(reply, &QDBusPendingCallWatcher::finished, this, told);
}

void AccessibilityStatusWatch::BusRegistered() {
  if (turningOn_) return;
  turningOn_ = true;
  Ask(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"),
      {QString::fromLatin1(kStatusInterface)}, &AccessibilityStatusWatch::StatusTold);
}

void AccessibilityStatusWatch::StatusTold(QDBusPendingCallWatcher* reply) {
  reply->deleteLater();
  turningOn_ = false;
  const QDBusPendingReply<QVariantMap> status = *reply;  // an error for any other shape
  if (!status.isError() && SaysOn(status.value())) TurnBridgeOn();
}

// Turns the bridge on, as at a start under a running reader. A signal that
// comes while a turn-on is under way adds nothing to it.
void AccessibilityStatusWatch::TurnBridgeOn() {
  QSpiAccessibleBridge* bridge = Bridge();
  if (!bridge || bridge->isActive() || turningOn_) return;
  turningOn_ = true;
  if (BridgeConnected()) {
    // Under X11 the bridge's connection reaches the accessibility bus at
    // start, by the address the X server holds, and says so before the
    // bridge listens: it is told now.
    TellBridge();
  } else {
    AskAddress();
  }
}

// Elsewhere the bridge's connection is made now, to the address the bus
// tells. Asked without waiting: the bus's owner may be any process, and may
// answer late or never.
void AccessibilityStatusWatch::AskAddress() {
  Ask(QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"), {},
      &AccessibilityStatusWatch::AddressTold);
}

void AccessibilityStatusWatch::AddressTold(QDBusPendingCallWatcher* reply) {
  reply->deleteLater();
  turningOn_ = false;
  const QDBusPendingReply<QString> address = *reply;  // an error for any other shape
  QSpiAccessibleBridge* bridge = Bridge();
  if (address.isError() || address.value().isEmpty() || !bridge || bridge->isActive()) return;
  // The bridge's own connection, as it would make it at start. Should the
  // toolkit's inner parts be laid out otherwise (no such object, or no such
  // slot), nothing happens: the reader does not hear the program.
  QObject* connection = SenderTo(bridge, "DBusConnection");
  if (!connection || !QMetaObject::invokeMethod(connection, "connectA11yBus", Qt::DirectConnection,
                                                Q_ARG(QString, address.value()))) {
    return;
  }
  if (!BridgeConnected()) {
    // An address that leads nowhere: the failed connection is let go, so
    // that the next turn-on makes a new one rather than find this one.
    QDBusConnection::disconnectFromBus(QLatin1String(kBridgeConnection));
    return;
  }
  turningOn_ = true;
  TellBridge();
}

// Tells the bridge that the accessibility status is on, once the D-Bus
// module has finished delivering; the turn-on is over after that.
void AccessibilityStatusWatch::TellBridge() {
  TurnedOn().Await();
  QSpiAccessibleBridge* bridge = Bridge();
  // A bridge without that slot is left off: nothing happens.
  if (!bridge || !QMetaObject::invokeMethod(bridge, "enabledChanged", Qt::QueuedConnection,
                                            Q_ARG(bool, true))) {
    turningOn_ = false;
    return;
  }
  QMetaObject::invokeMethod(
      this, [this] { turningOn_ = false; }, Qt::QueuedConnection);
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
  if (!session.connect(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                       QStringLiteral("org.freedesktop.DBus.Properties"),
                       QStringLiteral("PropertiesChanged"), watch,
                       SLOT(StatusChanged(QDBusMessage)))) {
    watch->deleteLater();  // not followed: a reader started later does not hear the program
    return;
  }
  TakeOverOwnerWatch(watch);
}

}  // namespace platform
