// SPDX-License-Identifier: MIT
// What hears the accessibility bus's status change (screen_reader_start.cpp).
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QVariantList>

class QDBusPendingCallWatcher;

namespace platform {

// Receives the bus's PropertiesChanged signal, which the D-Bus module
// delivers to a slot named in a string, and turns the toolkit's bridge on
// when the signal says a reader is on; asks the status, too, when the bus's
// name gets a new owner. Any process may own the name and send that signal,
// of any shape and as often as it likes: one turn-on at a time is under
// way, and nothing waits for the bus.
class AccessibilityStatusWatch : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 public Q_SLOTS:
  void StatusChanged(const QDBusMessage& signal);

 public:
  // The bus's name has a new owner: its status is asked.
  void BusRegistered();

 private:
  void Ask(const QString& interface, const QString& method, const QVariantList& arguments,
           void (AccessibilityStatusWatch::*told)(QDBusPendingCallWatcher*));
  void StatusTold(QDBusPendingCallWatcher* reply);
  void TurnBridgeOn();
  void AskAddress();
  void AddressTold(QDBusPendingCallWatcher* reply);
  void TellBridge();

  bool turningOn_ = false;  // a turn-on is under way
};

}  // namespace platform
