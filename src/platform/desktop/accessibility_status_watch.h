// SPDX-License-Identifier: MIT
// What hears the accessibility bus's status change (screen_reader_start.cpp).
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace platform {

// Receives the bus's PropertiesChanged signal, which the D-Bus module
// delivers to a slot named in a string.
class AccessibilityStatusWatch : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 public Q_SLOTS:
  void StatusChanged(const QString& interface, const QVariantMap& changed,
                     const QStringList& invalidated);
};

}  // namespace platform
