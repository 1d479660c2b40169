#include "wakelockscreensaver.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

#include <utility>

namespace {

// Off unless asked for (QT_LOGGING_RULES="co2.wakelock.debug=true"): a desktop
// without the service would otherwise print a line at every flip.
Q_LOGGING_CATEGORY(lcWakeLock, "co2.wakelock", QtInfoMsg)

} // namespace

ScreenSaverWakeLock::ScreenSaverWakeLock(const QString& connectionName, QObject* parent)
    : QObject(parent), m_connectionName(connectionName)
{
}

QDBusConnection ScreenSaverWakeLock::connection() const
{
    return m_connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_connectionName);
}

void ScreenSaverWakeLock::engage()
{
    if (m_engaged)
        return;
    m_engaged = true;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    call << applicationName << reason;
    // A bus that is not there fails the call at once; a service that is not
    // there is answered by the bus. Neither blocks the caller.
    auto* watcher = new QDBusPendingCallWatcher(connection().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            qCDebug(lcWakeLock) << "Inhibit failed:" << reply.error().name() << reply.error().message();
            return;
        }
        // Released while the call was under way, or a second request of a
        // quick off-on-off that came back after the first: not wanted.
        if (!m_engaged || m_cookie) {
            unInhibit(reply.value());
            return;
        }
        m_cookie = reply.value();
    });
}

void ScreenSaverWakeLock::release()
{
    if (!m_engaged)
        return;
    m_engaged = false;
    // Without a cookie the Inhibit answer is still to come; its handler
    // undoes it.
    if (m_cookie)
        unInhibit(*std::exchange(m_cookie, std::nullopt));
}

void ScreenSaverWakeLock::unInhibit(uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("UnInhibit"));
    call << cookie;
    auto* watcher = new QDBusPendingCallWatcher(connection().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (finished->isError())
            qCDebug(lcWakeLock) << "UnInhibit failed:" << finished->error().name() << finished->error().message();
    });
}
