#include "archivestore.h"

#include "archivecolumns.h"
#include "archivesummaries.h"
#include "common/numbers.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <algorithm>

// Reading buckets wider than the stored summaries, and the minutes above the
// CO2 levels, which SQLite counts itself: a month's hours above the levels
// read 720 rows rather than 43,200 minutes. Only the minutes not summarised
// yet are made from full rows here.

namespace {

// The start, in the table's keys, of the bucket of `k` keys a key falls in,
// also below zero.
QString bucketOf(const QString& key, qint64 k)
{
    return QStringLiteral("(%1 - ((%1 % %2) + %2) % %2)").arg(key).arg(k);
}

} // namespace

std::vector<ArchiveMinute> ArchiveStore::storedBuckets(
    const QString& table, qint64 firstKey, qint64 endKey, qint64 keyUs, qint64 bucketUs)
{
    // Read row by row and joined here: SQLite's GROUP BY on a bucket sorts
    // every row first, which cost twice the reading (a year's two-hour
    // buckets 27 ms against 12.5, a week's 29 against 15; a month's 91
    // against 77 on a busy machine).
    return merge(stored(table, firstKey, endKey, keyUs), bucketUs);
}

ArchiveStore::MinuteSpan ArchiveStore::minuteSpan(qint64 fromUs, qint64 toUs)
{
    MinuteSpan span;
    span.first = -Numbers::floorDiv(-fromUs, minuteUs);
    span.end = -Numbers::floorDiv(-toUs, minuteUs);
    span.summarisedEnd
        = std::clamp(Numbers::floorDiv(watermark(ArchiveColumns::summarisedToKey), minuteUs), span.first, span.end);
    return span;
}

std::vector<ArchiveMinute> ArchiveStore::bucketsWithin(qint64 fromUs, qint64 toUs, qint64 bucketUs)
{
    if (fromUs >= toUs)
        return {};
    // Minutes that start within the span.
    const MinuteSpan span = minuteSpan(fromUs, toUs);
    std::vector<ArchiveMinute> result
        = storedBuckets(QStringLiteral("minutes"), span.first, span.summarisedEnd, minuteUs, bucketUs);
    if (span.summarisedEnd < span.end) {
        const std::vector<ArchiveMinute> recent
            = merge(summariseRows(span.summarisedEnd * minuteUs, span.end * minuteUs), bucketUs);
        result.insert(result.end(), recent.cbegin(), recent.cend());
    }
    // A bucket the summarised mark cuts through came in two parts.
    return merge(result, bucketUs);
}

std::vector<ArchiveLevelBucket> ArchiveStore::levelBuckets(
    qint64 fromUs, qint64 toUs, qint64 bucketUs, std::array<double, 2> levels, const ReadTicket& ticket)
{
    std::vector<ArchiveLevelBucket> result;
    startRead(ticket);
    const auto forget = qScopeGuard([this] { forgetTicket(); });
    if (!m_db.isOpen()) {
        readFailed(ArchiveReadFailure::NotOpen, QStringLiteral("the archive is not open"));
        return result;
    }
    if (fromUs >= toUs)
        return result;
    bucketUs = std::max(minuteUs, bucketUs / minuteUs * minuteUs);
    // One snapshot for the summaries, the mark and the rows after it, as
    // minutes() takes.
    const bool snapshot = m_db.transaction();
    const MinuteSpan span = minuteSpan(fromUs, toUs);
    const QString select = QStringLiteral("SELECT %1, count(*), sum(co2_mean >= ?), sum(co2_mean >= ?), max(co2_max),"
                                          " sum(co2_mean * max(n, 1)), sum(max(n, 1))"
                                          " FROM minutes WHERE m >= ? AND m < ? GROUP BY 1 ORDER BY 1")
                               .arg(bucketOf(QStringLiteral("m"), bucketUs / minuteUs));
    QSqlQuery query(m_db);
    if (span.first < span.summarisedEnd
        && runRead(query, select, { levels[0], levels[1], span.first, span.summarisedEnd })) {
        while (goOn() && query.next())
            result.push_back(ArchiveLevelBucket { query.value(0).toLongLong() * minuteUs, query.value(1).toLongLong(),
                { query.value(2).toLongLong(), query.value(3).toLongLong() }, query.value(4).toDouble(),
                query.value(5).toDouble(), query.value(6).toLongLong() });
        endRead(query);
    }
    if (span.summarisedEnd < span.end) {
        const std::vector<ArchiveLevelBucket> recent = ArchiveSummaries::levelBuckets(
            summariseRows(span.summarisedEnd * minuteUs, span.end * minuteUs), bucketUs, levels);
        result.insert(result.end(), recent.cbegin(), recent.cend());
    }
    if (snapshot)
        m_db.commit();
    return ArchiveSummaries::joinLevelBuckets(result);
}
