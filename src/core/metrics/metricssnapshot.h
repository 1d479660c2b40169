#pragma once

#include "common/localtime.h"
#include "sensor/wifidata.h"

#include <QString>

#include <array>
#include <optional>

// What one scrape of the metrics endpoint reports, taken in one go so that
// the exposition text is a plain function of it.
struct MetricsSnapshot {
    QString sensor; // the polled address, as the settings hold it
    std::optional<WifiData> newest; // the sensor's newest reading; none while the newest one is made up
    bool up = true;
    std::optional<LocalTime> lastSuccess;
    quint64 polls = 0;
    quint64 pollsSkipped = 0; // ticks that found the previous poll still waiting
    std::array<quint64, 5> failures {}; // indexed by PollFailure
    std::optional<double> redForecastSeconds; // while CO2 rises toward red at a known pace
    std::optional<double> airChangesPerHour; // the last airing's, once there has been one

    // The program's values now: the sensor status, the newest reading and the
    // address setting.
    static MetricsSnapshot current();
};
