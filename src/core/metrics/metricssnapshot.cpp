#include "metricssnapshot.h"

#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"
#include "ventilation/ventilationmonitor.h"

MetricsSnapshot MetricsSnapshot::current()
{
    const SensorStatus& status = SensorStatus::instance();
    MetricsSnapshot snapshot;
    snapshot.sensor = SettingsState::ip;
    // The list starts with a made-up seed reading, and the Charts screen's
    // reset puts another one in; neither came from the sensor. A reading of
    // an answer is made before that answer is counted good, a made-up one
    // after the last good answer (or before any).
    const std::optional<LocalTime> lastGood = status.lastGood();
    if (lastGood && !HomePageState::wwifidata.empty() && HomePageState::wwifidata.back().czas <= *lastGood)
        snapshot.newest = HomePageState::wwifidata.back();
    snapshot.up = status.isOnline();
    snapshot.lastSuccess = status.lastGood();
    snapshot.polls = status.pollsTotal();
    snapshot.pollsSkipped = status.pollsSkipped();
    for (std::size_t kind = 0; kind < snapshot.failures.size(); ++kind)
        snapshot.failures[kind] = status.failuresTotal(PollFailure(kind));
    if (const VentilationMonitor* ventilation = VentilationMonitor::shared()) {
        const VentilationAnalysis& analysis = ventilation->analysis();
        if (analysis.forecast())
            snapshot.redForecastSeconds = analysis.forecast()->secondsToRed;
        if (const std::optional<Decay> airing = analysis.lastAiring())
            snapshot.airChangesPerHour = airing->airChangesPerHour;
    }
    return snapshot;
}
