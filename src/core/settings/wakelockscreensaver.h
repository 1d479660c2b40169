#pragma once

#include "wakelock.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QDBusConnection;
class QDBusMessage;

// The freedesktop ScreenSaver inhibition on the session bus, which GNOME,
// KDE, Xfce and most screen lockers honour: Inhibit answers a cookie that
// UnInhibit hands back. The calls are asynchronous; an answer that arrives
// after the lock was released again is undone at once.
class ScreenSaverWakeLock final : public QObject, public WakeLock {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenSaverWakeLock)

public:
    static inline const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString interface = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString applicationName = QStringLiteral("co2-sensor");
    static inline const QString reason = QStringLiteral("Keeping the CO2 readings on screen");

    // An empty connection name means the session bus; tests name another
    // connection (one that is not connected, for instance).
    explicit ScreenSaverWakeLock(const QString& connectionName = {}, QObject* parent = nullptr);

    void engage() override;
    void release() override;
    bool isEngaged() const override { return m_engaged; }

    // The cookie of the inhibition in force, once the service has answered.
    std::optional<uint> cookie() const { return m_cookie; }

private:
    QDBusConnection connection() const;
    void unInhibit(uint cookie);
    void send(const QDBusMessage& call, std::function<void(const QDBusMessage&)> handle);

    QString m_connectionName;
    bool m_engaged = false;
    std::optional<uint> m_cookie;
};
