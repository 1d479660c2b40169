#include "ventilationmonitor.h"

#include "common/numbers.h"
#include "sensor/wifidata.h"
#include "settings/settingsstate.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include <cmath>

namespace {

QPointer<VentilationMonitor>& sharedMonitor()
{
    static QPointer<VentilationMonitor> monitor;
    return monitor;
}

// Shown only: in the user's decimal form.
QString rateText(double rate)
{
    return QLocale().toString(rate, 'f', 1);
}

} // namespace

VentilationMonitor::VentilationMonitor(QObject* parent)
    : QObject(parent)
{
}

VentilationMonitor* VentilationMonitor::shared()
{
    return sharedMonitor();
}

void VentilationMonitor::setShared(VentilationMonitor* monitor)
{
    sharedMonitor() = monitor;
}

void VentilationMonitor::readings(const QList<WifiData>& readings)
{
    if (readings.isEmpty())
        return;
    m_analysis.setLevels(double(SettingsState::co2Outdoor), double(SettingsState::co2Red));
    for (const WifiData& reading : readings)
        m_analysis.add(reading.czas, double(reading.co2));
    warnIfDue();
    emit changed();
}

void VentilationMonitor::clear()
{
    m_analysis.clear();
    m_warned = false;
    emit changed();
}

qint64 VentilationMonitor::minutesToRed(double seconds)
{
    return std::max<qint64>(1, std::llround(seconds / 60.0));
}

Notification VentilationMonitor::warning(qint64 minutes)
{
    return {
        QCoreApplication::translate("VentilationMonitor", "Air the room: CO2 will be red in about %1 min").arg(minutes),
        QCoreApplication::translate("VentilationMonitor",
            "At the current trend CO2 reaches the red level in about %n minute(s).", nullptr, int(minutes)),
        Notification::Urgency::Normal
    };
}

void VentilationMonitor::warnIfDue()
{
    const std::optional<Forecast>& forecast = m_analysis.forecast();
    const double* seconds = forecast && forecast->secondsToRed ? &*forecast->secondsToRed : nullptr;
    using Seconds = std::chrono::duration<double>;
    if (!SettingsState::alerts) {
        m_warned = false;
        return;
    }
    if (m_warned) {
        // A clear fall is an airing; a forecast far off again is a new rise.
        if (m_analysis.isFalling() || (seconds && Seconds(*seconds) > rearmAhead))
            m_warned = false;
        return;
    }
    if (seconds && Seconds(*seconds) <= warnAhead) {
        m_warned = true;
        Notifier::instance().notify(warning(minutesToRed(*seconds)));
    }
}

VentilationMonitor::HomeLine VentilationMonitor::homeLine() const
{
    if (const std::optional<Forecast>& forecast = m_analysis.forecast()) {
        if (forecast->secondsToRed) {
            const qint64 minutes = minutesToRed(*forecast->secondsToRed);
            return { tr("red in about %1 min").arg(minutes),
                tr("CO2 will reach the red level in about %1 minutes at the current trend").arg(minutes) };
        }
        if (forecast->levelsOffPpm) {
            const long ppm = std::lround(*forecast->levelsOffPpm / 10.0) * 10;
            return { tr("levels off near %1 ppm").arg(ppm),
                tr("CO2 levels off near %1 ppm, below the red level").arg(ppm) };
        }
    }
    if (const std::optional<Decay> airing = m_analysis.lastAiring()) {
        const QString rate = rateText(airing->airChangesPerHour);
        const QString end = airing->end.toDateTime().toString(QStringLiteral("HH:mm"));
        return { tr("last airing %1 air changes per hour (%2)").arg(rate, end),
            tr("The last airing gave %1 air changes per hour, ending at %2").arg(rate, end) };
    }
    return {};
}
