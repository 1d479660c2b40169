/*
 * Sends each notification as an asynchronous Notify call to the freedesktop service on the named
 * D-Bus connection, with the urgency as a byte hint and the application name as the desktop entry.
 * A failed send or an error reply goes to unavailable(), which writes at most one line to standard
 * error for this object's lifetime.
 */
#include "desktopnotifier.h"

#include "common/console.h"
#include "common/sessionbus.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

DesktopNotifier::DesktopNotifier(const QString& connectionName, QObject* parent)
    : QObject(parent)
    , m_connectionName(connectionName)
{
}

uchar DesktopNotifier::urgencyByte(Notification::Urgency urgency)
{
    switch (urgency) {
    case Notification::Urgency::Low:
        return 0;
    case Notification::Urgency::Normal:
        return 1;
    case Notification::Urgency::Critical:
        return 2;
    }
    // Reached only for a value outside the enum, which is then sent as normal.
    return 1;
}

void DesktopNotifier::notify(const Notification& notification)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The hint must travel as a byte: servers ignore an urgency of another type.
    const QVariantMap hints { { QStringLiteral("urgency"), QVariant::fromValue(urgencyByte(notification.urgency)) },
        { QStringLiteral("desktop-entry"), applicationName } };
    // In Notify's order: application name, replaces-id 0 for a new notification, icon, summary,
    // body, no actions, hints, and timeout -1 for the server's default.
    call << applicationName << uint(0) << applicationName << notification.summary << notification.body << QStringList()
         << hints << int(-1);
    const QDBusConnection bus = SessionBus::connection(m_connectionName);
    const bool sent = SessionBus::send(bus, call, this, [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage)
            unavailable(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
    });
    if (!sent)
        unavailable(QStringLiteral("no session bus (%1)").arg(bus.lastError().message()));
}

void DesktopNotifier::unavailable(const QString& why)
{
    // Later failures stay silent, although each notification is still sent.
    if (m_reported)
        return;
    m_reported = true;
    Console::problem(QStringLiteral("Desktop notifications cannot be shown, so there are no CO2 alerts: %1").arg(why));
}
