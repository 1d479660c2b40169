#pragma once

#include "clock/clock.h"
#include "notifier.h"
#include "robustlevel/robustlevel.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class QTimer;
class SensorStatus;

// When to tell the user that the room needs air, or that the sensor is gone.
//
// CO2 at or above the co2Red setting for redHold raises one notification.
// CO2 here is the robust level of the readings (a median over a window
// longer than a sensor's 5 s update), so a breath into the sensor or a
// noisy reading never raises one. No other follows until the level has
// fallen below co2Red by max(hysteresis, three standard deviations of the
// sensor's measured noise), except a reminder at most every
// reminderInterval while it stays at or above co2Red.
// A sensor offline for offlineNotice raises one notification with the
// reason, and one more when it is back. With the alerts setting off nothing
// is raised and nothing is remembered.
class Co2Alert final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Co2Alert)

public:
    static constexpr qint64 hysteresis = 50; // ppm, at least
    static constexpr std::chrono::seconds redHold { 15 };
    static constexpr std::chrono::minutes reminderInterval { 15 };
    static constexpr std::chrono::minutes offlineNotice { 1 };
    static constexpr std::chrono::seconds checkInterval { 1 };

    // Follows the sensor status's online changes at once; readings come
    // through reading(). Reminders and the offline minute are measured on
    // the clock's steady time, so setting the wall clock neither silences
    // nor hurries them. The system's clock unless a test gives its own.
    explicit Co2Alert(SensorStatus& status, const Clock& clock = Clock::system(), QObject* parent = nullptr);

    // Starts looking once a second whether the sensor has been offline long enough.
    void start();

    // The newest CO2 of the latest fetch.
    void reading(qint64 co2);
    // The once-a-second look at the sensor's status.
    void check();

    // Whether a CO2 alert is raised and not yet re-armed by a clear fall.
    bool isRaised() const { return m_raisedAt.has_value(); }
    bool isOfflineRaised() const { return m_offlineRaised; }

    static Notification co2Notification(qint64 co2, qint64 red);
    static Notification offlineNotification(const QString& reason);
    static Notification backNotification();

private:
    void onlineChanged(bool online);
    void forget();

    SensorStatus& m_status;
    const Clock& m_clock;
    QTimer* m_checkTimer = nullptr;
    std::optional<std::chrono::nanoseconds> m_raisedAt; // steady time of the last CO2 notification, while raised
    std::optional<qint64> m_redSinceUs; // steady time since which the level has stayed at or above red
    RobustLevel m_level; // on the steady clock
    bool m_offlineRaised = false;
};
