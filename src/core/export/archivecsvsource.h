#pragma once

#include "csvsource.h"

#include <functional>

// The archive's rows or per-minute summaries of [fromUs, toUs), read a slice
// at a time through the archive's own asynchronous read.
class ArchiveCsvSource final : public CsvSource {
public:
    using Reader = std::function<QCoro::Task<ArchiveSpan>(qint64 fromUs, qint64 toUs, bool perMinute)>;

    // A slice is at most about 20,000 rows: six hours of readings, two
    // weeks of minutes.
    static constexpr qint64 rowSliceUs = 6LL * 3600 * 1'000'000;
    static constexpr qint64 minuteSliceUs = 14LL * 86'400 * 1'000'000;

    ArchiveCsvSource(Reader reader, qint64 fromUs, qint64 toUs, bool perMinute);

    bool perMinute() const override { return m_perMinute; }
    QCoro::Task<std::optional<ArchiveSpan>> next() override;
    double progress() const override;

private:
    Reader m_reader;
    qint64 m_fromUs;
    qint64 m_toUs;
    bool m_perMinute;
    qint64 m_next;
};
