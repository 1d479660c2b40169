#pragma once

#include "archive/archivespan.h"

#include <QCoroTask>

#include <optional>

// Where an export takes its rows from: the run's readings, or a span of the
// archive. Rows come a batch at a time, oldest first, so that neither the
// source nor the writer ever holds a year of them at once.
class CsvSource {
public:
    virtual ~CsvSource() = default;

    // Whether the batches hold per-minute summaries rather than readings.
    virtual bool perMinute() const = 0;
    // The next batch; none once every row has been given. Throws ExportError
    // when the rows can no longer be had.
    virtual QCoro::Task<std::optional<ArchiveSpan>> next() = 0;
    // The share of all rows given so far, 0 to 1.
    virtual double progress() const = 0;
};
