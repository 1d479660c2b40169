/*
 * Hands out an archive range's summaries: each call reads from the newest bucket already given up
 * to now, inclusive, which the half-open read gets from nowUs + 1.
 */
#include "summaryfollower.h"

#include "common/numbers.h"

#include <algorithm>

SummaryFollower::SummaryFollower(RangeWindow::Reader reader, qint64 bucketMinutes)
    : m_reader(std::move(reader))
    , m_bucketMinutes(std::max<qint64>(bucketMinutes, 1))
{
}

QCoro::Task<std::vector<ArchiveMinute>> SummaryFollower::next(qint64 fromUs, qint64 nowUs)
{
    const qint64 bucketUs = m_bucketMinutes * 60'000'000;
    // Floored to the bucket width, so the newest bucket comes again with whatever it gained.
    const qint64 start = Numbers::floorTo(m_newestUs >= 0 ? std::max(fromUs, m_newestUs) : fromUs, bucketUs);
    ArchiveSpan span = co_await m_reader(start, nowUs + 1, m_bucketMinutes);
    if (!span.minutes.empty())
        m_newestUs = span.minutes.back().minuteUs;
    co_return std::move(span.minutes);
}
