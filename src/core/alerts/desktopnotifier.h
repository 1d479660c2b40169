#pragma once

#include "notifier.h"

#include <QObject>
#include <QString>

// The freedesktop notification service on the session bus (GNOME, KDE, Xfce,
// dunst, mako and the like). A desktop without a bus or without the service
// gets one line on standard error, at the first notification that cannot be
// shown; later ones are still tried, in case a service starts meanwhile.
class DesktopNotifier final : public QObject, public Notifier {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopNotifier)

public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString interface = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString applicationName = QStringLiteral("co2-sensor");

    // An empty connection name means the session bus; tests name another.
    explicit DesktopNotifier(const QString& connectionName = {}, QObject* parent = nullptr);

    void notify(const Notification& notification) override;

    // The freedesktop urgency hint: 0 low, 1 normal, 2 critical.
    static uchar urgencyByte(Notification::Urgency urgency);

private:
    void unavailable(const QString& why);

    QString m_connectionName;
    bool m_reported = false;
};
