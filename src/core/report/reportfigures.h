#pragma once

#include "archive/archivespan.h"
#include "carpet/carpetgrid.h"
#include "levels/dailylevels.h"
#include "occupiedhours.h"
#include "reportperiod.h"
#include "ventilation/decayfinder.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// What a report judges the air by: the levels of the settings, the hours
// the room is in use, and the ventilation that decides which guidance
// applies.
struct ReportSettings {
    qint64 yellow = 600;
    qint64 red = 1000;
    qint64 outdoor = 420;
    OccupiedHours occupied;
    QString occupiedText;
    bool mechanical = false;

    // Building Bulletin 101 (2018): the daily occupied mean at most 1,500 ppm
    // with natural ventilation, 1,000 ppm with mechanical.
    double dailyMeanLimit() const { return mechanical ? 1000.0 : 1500.0; }
};

// The published yardsticks a report measures against.
namespace Guidance {
// Building Bulletin 101: never above 2,000 ppm for more than 20 minutes in a row.
constexpr double peakPpm = 2000.0;
constexpr qint64 peakMinutes = 20;
// EN 16798-1: CO2 above outdoor for categories I, II and III; IV beyond.
constexpr std::array<double, 3> categoryExcess { 550.0, 800.0, 1350.0 };
// A day whose occupied CO2 never rose this far above outdoor air had no one
// in the room (a holiday, a day off): it is listed, not judged.
constexpr double occupiedRise = DecayFinder::minimumStartExcess;
} // namespace Guidance

// One day of the period on which the room is in use, or the period's
// counted days together.
struct ReportDay {
    enum class Use { Counted, NoReadings, NoRise };

    QDate date; // invalid for the period's total
    Use use = Use::Counted;
    // The occupied minutes by the same count as the hours above the levels.
    DailyLevels::Day levels;
    qint64 occupiedMinutes = 0; // by the schedule
    qint64 longestPeakMinutes = 0; // the longest stretch at or above 2,000 ppm
    QDate longestPeakDate; // the day of that stretch, for the period's total
    std::array<qint64, 4> categoryMinutes {}; // EN 16798-1 I to IV
    QList<double> airingRates; // air changes per hour, one an airing

    double missingShare() const;
    std::optional<double> medianAiringRate() const;
    double categoryShare(int category) const;
    bool meanWithin(const ReportSettings& settings) const { return levels.mean() <= settings.dailyMeanLimit(); }
    bool peakWithin() const { return longestPeakMinutes <= Guidance::peakMinutes; }
};

// Everything a report shows, worked out from the archive's minutes and
// decays for one period.
struct ReportFigures {
    ReportSettings settings;
    ReportPeriod period;
    // Each day of the period the schedule marks in use, oldest first.
    std::vector<ReportDay> days;
    // The counted days together (holidays and days without readings left out).
    ReportDay total;
    int countedDays = 0;
    // Counted days with a minute at or above the daily mean limit, and with
    // a daily mean above it.
    int daysReachingLimit = 0;
    int daysMeanAboveLimit = 0;
    int daysPeakTooLong = 0;
    // The period's carpet, 15-minute cells.
    CarpetGrid carpet;

    // Worked out from the period's minute summaries (oldest first) and the
    // decays found in its readings.
    static ReportFigures compute(const ReportSettings& settings, const ReportPeriod& period,
        const std::vector<ArchiveMinute>& minutes, const QList<Decay>& decays);
};
