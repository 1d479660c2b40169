#pragma once

#include "dailylevels.h"

#include <QString>

#include <vector>

// The day file written next to an archive range's export: one record a
// local day, then one for the whole range (its date "total").
namespace DailyCsv {

// The whole file: header (date,hours_above_yellow,hours_above_red,
// co2_max_ppm,co2_mean_ppm), days, total; lines ended by CR LF.
QString text(const std::vector<DailyLevels::Day>& days, const DailyLevels::Day& total);
// "co2-daily-2026-03-05_1407-2026-03-06_1407.csv", the export's name with "daily".
QString fileName(qint64 fromUtcMicroseconds, qint64 toUtcMicroseconds);

} // namespace DailyCsv
