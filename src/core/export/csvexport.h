#pragma once

#include "common/error.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>

class CsvSource;

// An export that could not be written, or whose rows could not be had.
class ExportError : public Error {
    using Error::Error;
};

// Writes the rows of a source to a CSV file. The file is replaced
// atomically: an export that fails leaves any earlier file of that name as it
// was. It is written in pieces on later turns of the event loop, each taking
// at most about `turnBudget` of formatting, so that a year's export leaves the
// window painting; it is flushed to the disk once, at the end, on a pool
// thread.
class CsvExport {
public:
    CsvExport() = delete;

    static constexpr std::chrono::milliseconds turnBudget { 8 };
    static constexpr qsizetype pieceCharacters = 256 * 1024;

    // Completes once the file is in place; `progress` hears the share done,
    // 0 to 1, after every piece. Throws ExportError with the reason.
    static QCoro::Task<> write(QString path, CsvSource& source, std::function<void(double)> progress = {});

    // "co2-2026-03-05_1407-2026-03-06_1407.csv": the range's first and last
    // moment in local time, to the minute.
    static QString defaultFileName(qint64 fromUtcMicroseconds, qint64 toUtcMicroseconds);
    // The same with another stem in place of "co2".
    static QString fileName(const QString& stem, qint64 fromUtcMicroseconds, qint64 toUtcMicroseconds);
};
