#pragma once

#include "reportfigures.h"

#include <QCoroTask>

#include <vector>

class Archive;

// A report's figures and the curve of its chart, as read from the archive.
struct ReportData {
    ReportFigures figures;
    // Buckets of chartBucketMinutes for the period's CO2 chart.
    std::vector<ArchiveMinute> chart;
    int chartBucketMinutes = 10;
    QString sensor; // the address polled, named in the report
};

namespace ReportReader {

// The settings in force now, as a report judges by them.
ReportSettings currentSettings();

// The figures for `period`: its minute summaries, the decays in its
// readings (kept 31 days at full resolution: older months have minutes but
// no airings) and a bucketed curve. A read that fails throws an Error: a
// report must not pass a hole off as hours without readings.
QCoro::Task<ReportData> read(Archive& archive, ReportSettings settings, ReportPeriod period);

} // namespace ReportReader
