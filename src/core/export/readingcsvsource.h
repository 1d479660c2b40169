#pragma once

#include "csvsource.h"
#include "sensor/wifidata.h"

// The readings a list holds when the export starts, in list order. The list
// may grow meanwhile; readings added after the start are not exported. A list
// replaced during the export (the Charts reset) ends it with an ExportError.
// The first `madeUp` readings are not measurements (the list's seed) and are
// left out.
class ReadingCsvSource final : public CsvSource {
public:
    static constexpr std::size_t batchSize = 20'000;

    explicit ReadingCsvSource(const ReadingList& readings, std::size_t madeUp = 0);

    bool perMinute() const override { return false; }
    QCoro::Task<std::optional<ArchiveSpan>> next() override;
    double progress() const override;

private:
    const ReadingList& m_readings;
    std::size_t m_count;
    qint64 m_firstTime;
    std::size_t m_skipped;
    std::size_t m_next;
};
