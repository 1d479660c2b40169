#include "wakelockscreensaver.h"

#include "common/sessionbus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QLoggingCategory>

#include <utility>

namespace {

// Off unless asked for (QT_LOGGING_RULES="co2.wakelock.debug=true"): a desktop
// without the service would otherwise print a line at every flip.
Q_LOGGING_CATEGORY(lcWakeLock, "co2.wakelock", QtInfoMsg)

} // namespace

ScreenSaverWakeLock::ScreenSaverWakeLock(const QString& connectionName, QObject* parent)
    : QObject(parent)
    , m_connectionName(connectionName)
{
}

QDBusConnection ScreenSaverWakeLock::connection() const
{
    return SessionBus::connection(m_connectionName);
}

void ScreenSaverWakeLock::engage()
{
    if (m_engaged)
        return;
    m_engaged = true;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Inhibit"));
    call << applicationName << reason;
    // A service that is not there is answered by the bus with an error; none
    // of it blocks the caller.
    send(call, [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
            qCDebug(lcWakeLock) << "Inhibit failed:" << reply.errorName() << reply.errorMessage();
            return;
        }
        const uint cookie = reply.arguments().constFirst().toUInt();
        // Released while the call was under way, or the second answer of a
        // quick off-on: not wanted.
        if (!m_engaged || m_cookie) {
            unInhibit(cookie);
            return;
        }
        m_cookie = cookie;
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
    send(call, [](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage)
            qCDebug(lcWakeLock) << "UnInhibit failed:" << reply.errorName() << reply.errorMessage();
    });
}

void ScreenSaverWakeLock::send(const QDBusMessage& call, std::function<void(const QDBusMessage&)> handle)
{
    const QDBusConnection bus = connection();
    if (!SessionBus::send(bus, call, this, std::move(handle)))
        qCDebug(lcWakeLock) << call.member() << "not sent:" << bus.lastError().message();
}
