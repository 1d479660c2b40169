#include "sessionbus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>

namespace SessionBus {

QDBusConnection connection(const QString& connectionName)
{
    return connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(connectionName);
}

bool send(const QDBusConnection& bus, const QDBusMessage& call, QObject* context,
    std::function<void(const QDBusMessage&)> handle)
{
    if (!bus.isConnected())
        return false;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    // The watcher reports a call that has already ended on the next turn too,
    // so the answer always comes after the caller has returned.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [handle = std::move(handle)](QDBusPendingCallWatcher* finished) {
            finished->deleteLater();
            handle(finished->reply());
        });
    return true;
}

} // namespace SessionBus
