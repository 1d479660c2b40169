#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// One archived reading at full resolution. Times are UTC microseconds since
// the epoch, so a clock change or a repeated hour never reorders readings.
struct ArchiveRow {
    qint64 timeUs = 0;
    qint64 co2 = 0; // ppm
    double humi = 0.0; // %
    double temp = 0.0; // °C
    double far = 0.0; // °F
};

// The least, mean and greatest of one value over one minute.
struct ArchiveBand {
    double min = 0.0;
    double mean = 0.0;
    double max = 0.0;
};

// The readings of one minute, summarised. Kept for years after the full
// rows are gone.
struct ArchiveMinute {
    qint64 minuteUs = 0; // start of the minute
    qint64 count = 0; // readings summarised
    ArchiveBand co2;
    ArchiveBand humi;
    ArchiveBand temp;
    ArchiveBand far;
};

// How long the CO2 of a stretch of whole minutes (a bucket) stayed at or
// above two levels: the minutes whose mean reaches each, as the home screen
// would have coloured them, and what a day's figures add up from.
struct ArchiveLevelBucket {
    qint64 startUs = 0;
    qint64 minutes = 0; // minutes with readings
    std::array<qint64, 2> minutesReaching {}; // of them, those whose mean reaches each level
    double max = 0.0; // greatest CO2 reading, ppm
    double sum = 0.0; // the minutes' means times their readings, added up
    qint64 readings = 0;
};

// Why a read answered less than the archive holds.
enum class ArchiveReadFailure {
    None,
    NotOpen, // the archive is closed, or was closed meanwhile
    Query, // SQLite failed a query or a page could not be read
    Superseded, // a newer read of the same requester took its place
};

// What the archive holds for [fromUs, toUs), oldest first: full rows or
// per-minute summaries, as asked.
struct ArchiveSpan {
    qint64 fromUs = 0;
    qint64 toUs = 0;
    bool perMinute = false;
    std::vector<ArchiveRow> rows; // when !perMinute
    std::vector<ArchiveMinute> minutes; // when perMinute
    // When perMinute, the length of time each of `minutes` summarises: a
    // minute, or the longer bucket asked for (minuteUs is then its start).
    qint64 bucketUs = 0;
    // Why the span is not all the archive holds for it (a read failed, or
    // the archive is not open); empty when it is. A chart may show what it
    // got, an export must not pass a hole off as a quiet hour.
    QString error;
    ArchiveReadFailure failure = ArchiveReadFailure::None;
};

// The level buckets of [fromUs, toUs), oldest first, with why the answer is
// not complete, as in ArchiveSpan.
struct ArchiveLevelSpan {
    std::vector<ArchiveLevelBucket> buckets;
    QString error;
    ArchiveReadFailure failure = ArchiveReadFailure::None;
};
