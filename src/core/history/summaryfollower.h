#pragma once

#include "rangewindow.h"

#include <QCoroTask>

#include <vector>

// Reads an archive range's summaries a bucket width at a time, and after
// the first read only what came since: the newest bucket again (it may have
// grown) and anything newer. What it hands out replaces or follows what it
// handed out before, as CarpetGrid and DailyLevels take it.
class SummaryFollower {
public:
    SummaryFollower(RangeWindow::Reader reader, qint64 bucketMinutes);

    // The buckets of [fromUs, nowUs] not yet handed out, the newest one
    // handed out again. The reader's failures pass through.
    QCoro::Task<std::vector<ArchiveMinute>> next(qint64 fromUs, qint64 nowUs);

private:
    RangeWindow::Reader m_reader;
    qint64 m_bucketMinutes;
    qint64 m_newestUs = -1; // start of the newest bucket handed out; -1 before the first read
};
