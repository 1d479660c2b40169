/*
 * Hands out a ReadingList's readings as batches of ArchiveRow, in list order, beginning after the
 * first madeUp readings. It keeps a reference to the list and records its size and first reading's
 * time when it is made. Each call checks that the list is not shorter and still starts with the
 * same reading, so readings added later are not exported and a replaced list stops the export with
 * an error.
 */
#include "readingcsvsource.h"

#include "csvexport.h"

#include <algorithm>

ReadingCsvSource::ReadingCsvSource(const ReadingList& readings, std::size_t madeUp)
    : m_readings(readings)
    , m_count(readings.size())
    , m_firstTime(readings.empty() ? 0 : readings.front().czas.microsecondsSinceEpoch())
    , m_skipped(std::min(madeUp, readings.size()))
    , m_next(m_skipped)
{
}

QCoro::Task<std::optional<ArchiveSpan>> ReadingCsvSource::next()
{
    if (m_next >= m_count)
        co_return std::nullopt;
    // The list only grows at its end unless it is replaced; then its first
    // reading is another one, or it got shorter.
    if (m_readings.size() < m_count || m_readings.front().czas.microsecondsSinceEpoch() != m_firstTime)
        throw ExportError(
            QString::fromLatin1(QT_TRANSLATE_NOOP("Screen5State", "the history was reset during the export")));
    ArchiveSpan span;
    const std::size_t end = std::min(m_count, m_next + batchSize);
    span.rows.reserve(end - m_next);
    for (std::size_t i = m_next; i < end; ++i) {
        const WifiData& r = m_readings[i];
        span.rows.push_back({ r.czas.microsecondsSinceEpoch(), r.co2, r.humi, r.temp, r.far });
    }
    // rows is never empty here, because end is greater than m_next; toUs is one past the last
    // reading's time.
    span.fromUs = span.rows.front().timeUs;
    span.toUs = span.rows.back().timeUs + 1;
    m_next = end;
    co_return span;
}

double ReadingCsvSource::progress() const
{
    return m_count == m_skipped ? 1.0 : double(m_next - m_skipped) / double(m_count - m_skipped);
}
