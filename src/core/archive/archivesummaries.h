#pragma once

#include "archivespan.h"

#include <QtGlobal>

#include <array>
#include <limits>
#include <vector>

// The arithmetic of the archive's summaries, apart from where they are
// stored: which minute a reading falls in, a minute's least, mean and
// greatest, buckets joined from minutes or hours, and the minutes spent above
// the CO2 levels.
namespace ArchiveSummaries {

constexpr qint64 minuteUs = 60'000'000;
constexpr qint64 hourUs = 60 * minuteUs;

qint64 minuteStart(qint64 timeUs);

// Summarises rows handed over one at a time in time order, one summary per
// minute that holds any: a month of rows is never held at once.
class MinuteFolder {
public:
    void add(const ArchiveRow& row);
    // The summaries so far, the last minute's included; the folder starts
    // afresh.
    std::vector<ArchiveMinute> take();

private:
    struct BandSum {
        double min = std::numeric_limits<double>::infinity();
        double max = -std::numeric_limits<double>::infinity();
        double sum = 0.0;

        void add(double value);
        ArchiveBand band(qint64 count) const;
    };
    void finishMinute();

    std::vector<ArchiveMinute> m_done;
    qint64 m_start = 0;
    qint64 m_count = 0;
    BandSum m_co2, m_humi, m_temp, m_far;
};

// Summaries of rows in time order, one per minute that holds any.
std::vector<ArchiveMinute> summarise(const std::vector<ArchiveRow>& rows);
// Summaries in time order joined into buckets of bucketUs aligned on
// multiples of it since the epoch; the means weighted by the number of
// readings.
std::vector<ArchiveMinute> merge(const std::vector<ArchiveMinute>& summaries, qint64 bucketUs);

// One minute as a level bucket of its own: whether its mean reaches each
// level.
ArchiveLevelBucket levelBucket(const ArchiveMinute& minute, std::array<double, 2> levels);
// The level buckets of minute summaries in time order, in buckets of bucketUs
// aligned on multiples of it since the epoch.
std::vector<ArchiveLevelBucket> levelBuckets(
    const std::vector<ArchiveMinute>& minutes, qint64 bucketUs, std::array<double, 2> levels);
// Neighbouring level buckets of the same start joined into one (a bucket
// read partly from stored summaries and partly from rows).
std::vector<ArchiveLevelBucket> joinLevelBuckets(const std::vector<ArchiveLevelBucket>& buckets);
// One bucket's figures added to another's.
void addLevels(ArchiveLevelBucket& into, const ArchiveLevelBucket& bucket);

} // namespace ArchiveSummaries
