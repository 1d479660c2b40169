/*
 * Feeds each answer's sensor readings into a VentilationAnalysis, then turns its forecast into the
 * home screen's line and into at most one warning per rise. readings() takes the outdoor and red
 * levels from the settings, adds each reading in order, checks whether a warning is due and emits
 * changed(). m_warned is the state that warnIfDue() and clear() share: it holds back further
 * warnings until CO2 falls clearly or the forecast moves past rearmAhead.
 */
#include "ventilationmonitor.h"

#include "common/numbers.h"
#include "sensor/wifidata.h"
#include "settings/settingsstate.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include <cmath>

namespace {

// A function-local static, made on first use; a QPointer turns null when its monitor is destroyed,
// so shared() then returns null rather than a dangling pointer.
QPointer<VentilationMonitor>& sharedMonitor()
{
    static QPointer<VentilationMonitor> monitor;
    return monitor;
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
    // An empty answer changes nothing: no levels, no warning check, no changed signal.
    if (readings.isEmpty())
        return;
    // Set before every batch, so a changed setting counts from the next answer; a new outdoor
    // level restarts the rise being forecast.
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

// Rounded to the nearest minute with a floor of 1: 20 s is 0.33, rounded to 0, shown as 1; 150 s
// is 2.5, rounded to 3.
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
    // With alerts off the flag is cleared as well, so turning them back on can warn at once in a
    // rise already warned about.
    if (!SettingsState::alerts) {
        m_warned = false;
        return;
    }
    if (m_warned) {
        // A clear fall of the robust level is an airing; a forecast far off
        // again is a new rise.
        if (m_analysis.isFalling() || (seconds && Seconds(*seconds) > rearmAhead))
            m_warned = false;
        return;
    }
    // For example, 540 s is within the 10-minute warnAhead, so one notification says about 9 min.
    if (seconds && Seconds(*seconds) <= warnAhead) {
        m_warned = true;
        Notifier::instance().notify(warning(minutesToRed(*seconds)));
    }
}

VentilationMonitor::HomeLine VentilationMonitor::homeLine() const
{
    // A forecast takes precedence over the last decay; a forecast with neither field set falls
    // through to the decay.
    if (const std::optional<Forecast>& forecast = m_analysis.forecast()) {
        if (forecast->secondsToRed) {
            const qint64 minutes = minutesToRed(*forecast->secondsToRed);
            return { tr("red in about %1 min").arg(minutes),
                tr("CO2 will reach the red level in about %1 minutes at the current trend").arg(minutes) };
        }
        if (forecast->levelsOffPpm) {
            // Rounded to the nearest 10 ppm: 873 gives 87.3, rounded to 87, shown as 870.
            const long ppm = std::lround(*forecast->levelsOffPpm / 10.0) * 10;
            return { tr("levels off near %1 ppm").arg(ppm),
                tr("CO2 levels off near %1 ppm, below the red level").arg(ppm) };
        }
    }
    if (const std::optional<Decay> decay = m_analysis.lastDecay()) {
        const QString end = decay->end.toDateTime().toString(QStringLiteral("HH:mm"));
        const int times = int(std::lround(decay->airChangesPerHour));
        // An airing is 2 an hour or more, so English needs no singular; the
        // translations have their plural forms.
        switch (Decay::verdict(decay->airChangesPerHour)) {
        case Decay::Verdict::Good:
            return { tr("last airing (%1): good - fresh air %n times an hour", nullptr, times).arg(end),
                tr("The last airing, ending at %1, was good: the air was replaced %n times an hour", nullptr, times)
                    .arg(end) };
        case Decay::Verdict::Weak:
            return { tr("last airing (%1): weak - fresh air %n times an hour", nullptr, times).arg(end),
                tr("The last airing, ending at %1, was weak: the air was replaced only %n times an hour. Open "
                   "the windows wide",
                    nullptr, times)
                    .arg(end) };
        case Decay::Verdict::WindowsShut:
            return { tr("CO2 fell slowly (%1): windows shut?").arg(end),
                tr("CO2 fell slowly until %1, as it does with the windows shut").arg(end) };
        }
    }
    // Both strings empty: there is nothing to show.
    return {};
}
