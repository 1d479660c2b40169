/*
 * Reads the archive's SQLite tables, each read run under a ticket. The read entry points (rows,
 * eachCo2, minutes) call startRead to clear the error state and take the ticket, and a scope guard
 * calls forgetTicket on every way out. Each query goes through runRead, steps with goOn before
 * each next(), and ends with endRead, so prepare, exec and paging errors all reach readFailed.
 * minutes chooses minute or hourly summaries by bucket width, and summariseRows builds the span
 * past the watermarks from full rows.
 */
#include "archivestore.h"

#include "archivecolumns.h"
#include "archivesummaries.h"
#include "common/numbers.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

// Reading: full rows, the CO2 scan, and summaries stored or made from rows,
// each read dropped part-way once its ticket is superseded.

using ArchiveColumns::decode;

namespace {

// Both selects take the half-open span [from, to) ordered by t, which MinuteFolder and the bucket
// merges rely on to see each minute's rows together.
const QString selectRows
    = QStringLiteral("SELECT t, co2, humi, temp, far FROM readings WHERE t >= ? AND t < ? ORDER BY t");
const QString selectCo2 = QStringLiteral("SELECT t, co2 FROM readings WHERE t >= ? AND t < ? ORDER BY t");

ArchiveRow rowAt(const QSqlQuery& query)
{
    return ArchiveRow { query.value(0).toLongLong(), query.value(1).toLongLong(), decode(query.value(2)),
        decode(query.value(3)), decode(query.value(4)) };
}

} // namespace

void ArchiveStore::readFailed(ArchiveReadFailure failure, const QString& why)
{
    // The first failure is the cause; later ones follow from it.
    if (m_readFailure == ArchiveReadFailure::None) {
        m_readFailure = failure;
        m_readError = why;
    }
    fail(QStringLiteral("read"), why);
}

bool ArchiveStore::runRead(QSqlQuery& query, const QString& sql, std::initializer_list<QVariant> values)
{
    // Forward-only stepping keeps no earlier rows; values bind positionally in the order given.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        readFailed(ArchiveReadFailure::Query, query.lastError().text());
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        readFailed(ArchiveReadFailure::Query, query.lastError().text());
        return false;
    }
    return true;
}

void ArchiveStore::endRead(const QSqlQuery& query)
{
    // A page that cannot be read ends the rows early with an error.
    if (query.lastError().isValid())
        readFailed(ArchiveReadFailure::Query, query.lastError().text());
}

// Runs before any query of a read: it clears the last read's failure and restarts the count that
// goOn checks the ticket by.
void ArchiveStore::startRead(const ReadTicket& ticket)
{
    m_readError.clear();
    m_readFailure = ArchiveReadFailure::None;
    m_ticket = ticket;
    m_dropped = false;
    m_rowsVisited = 0;
}

void ArchiveStore::forgetTicket()
{
    m_ticket = {};
    m_dropped = false;
}

bool ArchiveStore::goOn()
{
    if (m_dropped)
        return false;
    // The ticket is checked at calls 0, batchRows, 2 × batchRows and so on, so a read already
    // superseded stops before its first row and a running one within batchRows rows. Once dropped,
    // every call returns false until startRead or forgetTicket.
    if (m_rowsVisited % batchRows == 0 && m_ticket.superseded()) {
        m_dropped = true;
        readFailed(ArchiveReadFailure::Superseded, QStringLiteral("a newer read took its place"));
        return false;
    }
    ++m_rowsVisited;
    return true;
}

std::vector<ArchiveRow> ArchiveStore::rows(qint64 fromUs, qint64 toUs, const ReadTicket& ticket)
{
    startRead(ticket);
    const auto forget = qScopeGuard([this] { forgetTicket(); });
    return rowsWithin(fromUs, toUs);
}

std::vector<ArchiveRow> ArchiveStore::rowsWithin(qint64 fromUs, qint64 toUs)
{
    std::vector<ArchiveRow> result;
    if (!m_db.isOpen()) {
        readFailed(ArchiveReadFailure::NotOpen, QStringLiteral("the archive is not open"));
        return result;
    }
    if (fromUs >= toUs)
        return result;
    QSqlQuery query(m_db);
    if (!runRead(query, selectRows, { fromUs, toUs }))
        return result;
    while (goOn() && query.next())
        result.push_back(rowAt(query));
    endRead(query);
    return result;
}

std::vector<ArchiveMinute> ArchiveStore::summariseRows(qint64 fromUs, qint64 toUs)
{
    // Row by row as SQLite steps through them: a minute of a sensor that
    // answers thousands of readings a poll would be tens of megabytes as rows.
    if (!m_db.isOpen() || fromUs >= toUs)
        return {};
    // A closed archive gives no summaries here and, unlike rowsWithin, records no failure.
    QSqlQuery query(m_db);
    if (!runRead(query, selectRows, { fromUs, toUs }))
        return {};
    ArchiveSummaries::MinuteFolder folder;
    while (goOn() && query.next())
        folder.add(rowAt(query));
    endRead(query);
    return folder.take();
}

// Hands each reading to visit as SQLite steps, building no list; a superseded ticket stops the
// calls part-way.
void ArchiveStore::eachCo2(
    qint64 fromUs, qint64 toUs, const std::function<void(qint64 timeUs, double co2)>& visit, const ReadTicket& ticket)
{
    startRead(ticket);
    const auto forget = qScopeGuard([this] { forgetTicket(); });
    if (!m_db.isOpen()) {
        readFailed(ArchiveReadFailure::NotOpen, QStringLiteral("the archive is not open"));
        return;
    }
    if (fromUs >= toUs)
        return;
    QSqlQuery query(m_db);
    if (!runRead(query, selectCo2, { fromUs, toUs }))
        return;
    while (goOn() && query.next())
        visit(query.value(0).toLongLong(), query.value(1).toDouble());
    endRead(query);
}

// The lowest qint64 stands for a missing key or a failed query; minuteSpan floors and clamps it,
// so summarisedEnd equals first and nothing counts as summarised.
qint64 ArchiveStore::watermark(const QString& key)
{
    QSqlQuery query(m_db);
    if (!runRead(query, QStringLiteral("SELECT v FROM meta WHERE k = ?"), { key }))
        return std::numeric_limits<qint64>::min();
    if (query.next())
        return query.value(0).toLongLong();
    return std::numeric_limits<qint64>::min();
}

// Keys count keyUs units, so hour key 5 starts at 5 × hourUs. Only the table name "hours" reads
// column h; any other table is read by m.
std::vector<ArchiveMinute> ArchiveStore::stored(const QString& table, qint64 firstKey, qint64 endKey, qint64 keyUs)
{
    std::vector<ArchiveMinute> result;
    if (firstKey >= endKey)
        return result;
    const QString key = table == QStringLiteral("hours") ? QStringLiteral("h") : QStringLiteral("m");
    QSqlQuery query(m_db);
    const QString select = QStringLiteral("SELECT %1, n, co2_min, co2_mean, co2_max, humi_min, humi_mean, humi_max,"
                                          " temp_min, temp_mean, temp_max, far_min, far_mean, far_max"
                                          " FROM %2 WHERE %1 >= ? AND %1 < ? ORDER BY %1")
                               .arg(key, table);
    if (!runRead(query, select, { firstKey, endKey }))
        return result;
    // Min, mean and max sit in adjacent columns: humi 5 to 7, temp 8 to 10, far 11 to 13. CO2 is
    // read without decode.
    const auto band = [&query](int column) {
        return ArchiveBand { decode(query.value(column)), query.value(column + 1).toDouble(),
            decode(query.value(column + 2)) };
    };
    while (goOn() && query.next()) {
        ArchiveMinute summary;
        summary.minuteUs = query.value(0).toLongLong() * keyUs;
        summary.count = query.value(1).toLongLong();
        summary.co2 = ArchiveBand { query.value(2).toDouble(), query.value(3).toDouble(), query.value(4).toDouble() };
        summary.humi = band(5);
        summary.temp = band(8);
        summary.far = band(11);
        result.push_back(summary);
    }
    endRead(query);
    return result;
}

std::vector<ArchiveMinute> ArchiveStore::minutes(qint64 fromUs, qint64 toUs, qint64 bucketUs, const ReadTicket& ticket)
{
    std::vector<ArchiveMinute> result;
    startRead(ticket);
    const auto forget = qScopeGuard([this] { forgetTicket(); });
    if (!m_db.isOpen()) {
        readFailed(ArchiveReadFailure::NotOpen, QStringLiteral("the archive is not open"));
        return result;
    }
    if (fromUs >= toUs)
        return result;
    // Rounded down to whole minutes, at least one: 90 s gives 60 s, 30 s gives 60 s.
    bucketUs = std::max(minuteUs, bucketUs / minuteUs * minuteUs);
    // One snapshot for the summaries, the watermarks and the rows after
    // them: another instance's writer may move on meanwhile.
    const bool snapshot = m_db.transaction();
    // With whole-hour buckets each hour falls inside one bucket, so the hourly table can serve;
    // other widths read minutes only.
    if (bucketUs % hourUs != 0) {
        result = bucketsWithin(fromUs, toUs, bucketUs);
    } else {
        // Whole hours come from the hourly summaries; the minutes before the
        // first whole hour and after the last summarised one from minutes.
        const qint64 firstHour = -Numbers::floorDiv(-fromUs, hourUs);
        // For 10:30 to 14:15 with hours summarised to 13:00: firstHour is 11, endHour 13, so
        // minutes give 10:30 to 11:00, hours 11:00 to 13:00, minutes again 13:00 to 14:15. For
        // 10:30 to 10:45 endHour is held at 11 and both later spans come out empty.
        const qint64 endHour = std::max(firstHour,
            std::min(
                Numbers::floorDiv(toUs, hourUs), Numbers::floorDiv(watermark(ArchiveColumns::hoursToKey), hourUs)));
        result = bucketsWithin(fromUs, std::min(toUs, firstHour * hourUs), bucketUs);
        const std::vector<ArchiveMinute> hours
            = storedBuckets(QStringLiteral("hours"), firstHour, endHour, hourUs, bucketUs);
        result.insert(result.end(), hours.cbegin(), hours.cend());
        const std::vector<ArchiveMinute> tail = bucketsWithin(std::max(fromUs, endHour * hourUs), toUs, bucketUs);
        result.insert(result.end(), tail.cbegin(), tail.cend());
        // The three parts can each end in the same bucket, so neighbours are joined again.
        result = merge(result, bucketUs);
    }
    if (snapshot)
        m_db.commit();
    return result;
}
