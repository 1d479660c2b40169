/*
 * Turns CO2 readings and the sensor's online state into notifications. reading() feeds each value
 * into a RobustLevel on the steady clock and, from the level it returns, raises, repeats or
 * re-arms the red alert. check() runs from the one-second timer that start() creates and raises
 * the offline notice. onlineChanged() follows the status signal to announce the sensor's return.
 * reading() and check() call forget() while the alerts setting is off, so turning it back on
 * starts from nothing.
 */
#include "co2alert.h"

#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"

#include <QTimer>

#include <cmath>

Co2Alert::Co2Alert(SensorStatus& status, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_status(status)
    , m_clock(clock)
{
    connect(&m_status, &SensorStatus::onlineChanged, this, &Co2Alert::onlineChanged);
}

void Co2Alert::start()
{
    // A second start() keeps the existing timer rather than adding another that would also run
    // check().
    if (m_checkTimer)
        return;
    m_checkTimer = new QTimer(this);
    m_checkTimer->setInterval(checkInterval);
    connect(m_checkTimer, &QTimer::timeout, this, &Co2Alert::check);
    m_checkTimer->start();
}

Notification Co2Alert::co2Notification(qint64 co2, qint64 red)
{
    return { tr("CO2 %1 ppm").arg(co2),
        tr("The air has reached the red level of %1 ppm. Open the windows and air the room.").arg(red),
        Notification::Urgency::Critical };
}

Notification Co2Alert::offlineNotification(const QString& reason)
{
    return { tr("CO2 sensor offline"), tr("No reading for a minute: %1.").arg(reason), Notification::Urgency::Normal };
}

Notification Co2Alert::backNotification()
{
    return { tr("CO2 sensor back online"), tr("Readings arrive again."), Notification::Urgency::Normal };
}

void Co2Alert::reading(qint64 co2)
{
    if (!SettingsState::alerts) {
        forget();
        return;
    }
    const qint64 red = SettingsState::co2Red;
    const std::chrono::nanoseconds now = m_clock.now().steady;
    const std::optional<RobustLevel::Level> level
        = m_level.add(std::chrono::duration_cast<std::chrono::microseconds>(now).count(), double(co2));
    // Without a level from the robust window, this reading decides nothing.
    if (!level)
        return;
    const qint64 ppm = std::llround(level->ppm);
    if (level->ppm < double(red)) {
        m_redSinceUs.reset();
        // Values wavering around the level raise nothing new; only a clear
        // fall, beyond the sensor's own noise, re-arms the alert.
        if (m_raisedAt && level->ppm < double(red) - std::max(double(hysteresis), 3.0 * m_level.noiseSigma()))
            m_raisedAt.reset();
        return;
    }
    // The hold is timed on the levels' own timestamps, from the first level at or above red; any
    // level below red starts it over.
    if (!m_redSinceUs)
        m_redSinceUs = level->us;
    if (!m_raisedAt) {
        // The level must stay at or above red for redHold, 15 s (15,000,000 µs on the level's
        // clock), before the first notification.
        if (std::chrono::microseconds(level->us - *m_redSinceUs) >= redHold) {
            m_raisedAt = now;
            Notifier::instance().notify(co2Notification(ppm, red));
        }
        return;
    }
    // While the alert is raised, another notification goes out at most once per reminderInterval,
    // and it shows the current level.
    if (now - *m_raisedAt >= reminderInterval) {
        m_raisedAt = now;
        Notifier::instance().notify(co2Notification(ppm, red));
    }
}

void Co2Alert::check()
{
    if (!SettingsState::alerts) {
        forget();
        return;
    }
    if (m_offlineRaised || m_status.isOnline())
        return;
    if (m_status.offlineFor(m_clock.now()) < offlineNotice)
        return;
    m_offlineRaised = true;
    const std::optional<SensorStatus::Outcome>& failure = m_status.lastFailure();
    Notifier::instance().notify(offlineNotification(failure ? failure->reasonText() : tr("no answer from the sensor")));
}

void Co2Alert::onlineChanged(bool online)
{
    // A sensor that comes back before an offline notice was raised gets no "back" notification.
    if (!online || !m_offlineRaised)
        return;
    m_offlineRaised = false;
    if (SettingsState::alerts)
        Notifier::instance().notify(backNotification());
}

void Co2Alert::forget()
{
    m_raisedAt.reset();
    m_redSinceUs.reset();
    m_level.clear();
    m_offlineRaised = false;
}
