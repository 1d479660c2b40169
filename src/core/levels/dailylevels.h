#pragma once

#include "archive/archivespan.h"
#include "common/localdays.h"

#include <QDate>
#include <QtGlobal>

#include <map>
#include <vector>

// How long each local day spent at or above the CO2 levels, from the
// archive's per-minute summaries: a minute counts for a level when its mean
// reaches it, as the home screen would have coloured it. Days are local
// calendar days, so a day of a clock change has 23 or 25 hours. The minutes
// may come one by one or already counted in buckets that each lie within one
// local day.
class DailyLevels {
public:
    struct Day {
        QDate date;
        qint64 minutesAboveYellow = 0;
        qint64 minutesAboveRed = 0;
        qint64 minutesRecorded = 0;
        double max = 0.0; // greatest reading, ppm
        double sum = 0.0; // mean times readings, so that minutes add up
        qint64 readings = 0;

        double hoursAboveYellow() const { return double(minutesAboveYellow) / 60.0; }
        double hoursAboveRed() const { return double(minutesAboveRed) / 60.0; }
        double mean() const { return readings > 0 ? sum / double(readings) : 0.0; }
    };

    DailyLevels(qint64 yellow, qint64 red);

    // Whether a minute counts for a level: its mean reaches it.
    static bool reaches(const ArchiveMinute& minute, double level) { return minute.co2.mean >= level; }
    // The figures of several days together (its date is invalid).
    static Day sum(const std::vector<Day>& days);

    // Adds minutes in time order. A minute at or before the last one added
    // is taken as the newest minute read again, grown since: it replaces
    // the last one.
    void add(const ArchiveMinute& minute);
    // The same for buckets of minutes counted against this object's levels
    // (ArchiveStore::levelBuckets): a bucket at or before the last one
    // added replaces it. A bucket counts for the day its start falls in.
    void add(const ArchiveLevelBucket& bucket); // Forgets the days before this one.
    void dropBefore(QDate date);

    // The days with at least one recorded minute, oldest first.
    std::vector<Day> days() const;
    // The same figures for all of them together (its date is invalid).
    Day total() const { return sum(days()); }
    qint64 lastMinuteUs() const { return m_lastMinuteUs; }
    std::array<double, 2> levels() const { return { double(m_yellow), double(m_red) }; }

private:
    void apply(const ArchiveLevelBucket& bucket, int sign);

    qint64 m_yellow;
    qint64 m_red;
    std::map<QDate, Day> m_days;
    qint64 m_lastMinuteUs = -1;
    ArchiveLevelBucket m_last;
    LocalDays m_localDays;
};
