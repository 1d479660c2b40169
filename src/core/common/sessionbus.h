#pragma once

#include <QDBusConnection>
#include <QString>

#include <functional>

class QDBusMessage;
class QObject;

// The one way the program talks to desktop services on the session D-Bus.
// Calls never block: the answer, or the bus's error when nobody owns the
// name, arrives on a later turn of the event loop.
namespace SessionBus {

// An empty name means the session bus; tests name another connection (one
// of their own private bus, or one that is not connected).
QDBusConnection connection(const QString& connectionName);

// Sends the call; `handle` gets the reply or error on a later turn, and not
// at all once `context` is gone. Without a connected bus nothing is sent and
// the answer is false: QtDBus would hand back a call that never reports its end.
bool send(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
    std::function<void(const QDBusMessage&)> handle);

} // namespace SessionBus
