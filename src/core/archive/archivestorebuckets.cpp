#include "archivestore.h"

#include "archivecolumns.h"
#include "archivesummaries.h"
#include "common/numbers.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <algorithm>

// Reading buckets wider than the stored summaries: SQLite joins the stored
// minutes or hours itself, so a range reads as many rows as it has buckets
// (a month's chart 4,320 of them rather than 43,200 minutes), and only the
// minutes not summarised yet are made from full rows here.

namespace {

// The start, in the table's keys, of the bucket of `k` keys a key falls in,
// also below zero.
QString bucketOf(const QString& key, qint64 k)
{
    return QStringLiteral("(%1 - ((%1 % %2) + %2) % %2)").arg(key).arg(k);
}

// A band column as decode() reads it: whole hundredths or a real.
QString decoded(const QString& column)
{
    return QStringLiteral("(CASE WHEN typeof(%1) = 'integer' THEN %1 / 100.0 ELSE %1 END)").arg(column);
}

QString keyOf(const QString& table)
{
    return table == QStringLiteral("hours") ? QStringLiteral("h") : QStringLiteral("m");
}

} // namespace

std::vector<ArchiveMinute> ArchiveStore::storedBuckets(
    const QString& table, qint64 firstKey, qint64 endKey, qint64 keyUs, qint64 bucketUs)
{
    const qint64 k = bucketUs / keyUs;
    if (k <= 1)
        return stored(table, firstKey, endKey, keyUs);
    std::vector<ArchiveMinute> result;
    if (firstKey >= endKey)
        return result;
    const QString key = keyOf(table);
    QStringList columns { bucketOf(key, k), QStringLiteral("sum(n)"), QStringLiteral("min(co2_min)"),
        QStringLiteral("sum(co2_mean * n)"), QStringLiteral("max(co2_max)") };
    for (const QString& quantity : { QStringLiteral("humi"), QStringLiteral("temp"), QStringLiteral("far") })
        columns << QStringLiteral("min(%1)").arg(decoded(quantity + QStringLiteral("_min")))
                << QStringLiteral("sum(%1_mean * n)").arg(quantity)
                << QStringLiteral("max(%1)").arg(decoded(quantity + QStringLiteral("_max")));
    const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 < ? GROUP BY 1 ORDER BY 1")
                               .arg(columns.join(QStringLiteral(", ")), table, key);
    QSqlQuery query(m_db);
    if (!runRead(query, select, { firstKey, endKey }))
        return result;
    while (goOn() && query.next()) {
        ArchiveMinute bucket;
        bucket.minuteUs = query.value(0).toLongLong() * keyUs;
        bucket.count = query.value(1).toLongLong();
        const double count = double(std::max<qint64>(bucket.count, 1));
        const auto band = [&](int column) {
            return ArchiveBand { query.value(column).toDouble(), query.value(column + 1).toDouble() / count,
                query.value(column + 2).toDouble() };
        };
        bucket.co2 = band(2);
        bucket.humi = band(5);
        bucket.temp = band(8);
        bucket.far = band(11);
        result.push_back(bucket);
    }
    endRead(query);
    return result;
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
