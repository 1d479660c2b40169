/*
 * Writes readings and summaries inside SQLite transactions. append gives each reading a time key
 * of its own, moving collisions to the next free microsecond. It then re-summarises every minute,
 * and hour, that a reading lands in below the watermarks, in the same transaction, so a failure
 * undoes the readings too. importSummaries stores given minute summaries, folds the whole hours
 * among them into the hourly table and moves both watermarks, changing m_summarisedTo and
 * m_hoursTo only after commit. The helpers report through fail and return false.
 */
#include "archivestore.h"

#include "archivecolumns.h"
#include "common/numbers.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

// Writing: readings (each to a key of its own), the summaries of minutes that
// came late, imported summaries, and the marks of how far summaries go.

using ArchiveColumns::encode;

bool ArchiveStore::append(const std::vector<ArchiveRow>& rows)
{
    if (rows.empty())
        return true;
    if (!m_db.transaction())
        return fail(QStringLiteral("begin"), m_db.lastError());
    QSqlQuery insert(m_db);
    bool ok = insert.prepare(QStringLiteral(
        "INSERT INTO readings(t, co2, humi, temp, far) VALUES(?, ?, ?, ?, ?) ON CONFLICT(t) DO NOTHING"));
    // The end of the run of taken keys that starts at a given one: one index
    // walk in SQLite, where trying each next microsecond took a statement each.
    QSqlQuery nextFree(m_db);
    // Finds the lowest taken key at or above the given time whose successor is free and returns
    // that successor: with 1000 to 1002 taken, 1000 gives 1003.
    ok = ok
        && nextFree.prepare(QStringLiteral("SELECT r.t + 1 FROM readings r WHERE r.t >= ?"
                                           " AND NOT EXISTS (SELECT 1 FROM readings s WHERE s.t = r.t + 1)"
                                           " ORDER BY r.t LIMIT 1"));
    std::vector<qint64> lateMinutes;
    // The readings of one answer carry almost the same time: each goes right
    // after the one before it rather than colliding with it first.
    qint64 previousTime = std::numeric_limits<qint64>::min();
    qint64 previousKey = std::numeric_limits<qint64>::min();
    const QString insertWhat = QStringLiteral("insert");
    for (const ArchiveRow& row : rows) {
        if (!ok)
            break;
        insert.bindValue(1, row.co2);
        insert.bindValue(2, encode(row.humi));
        insert.bindValue(3, encode(row.temp));
        insert.bindValue(4, encode(row.far));
        qint64 time = row.timeUs;
        // Three readings at 1000 get keys 1000, 1001 and 1002; a reading later than the last key
        // keeps its own time. The max check keeps previousKey + 1 from overflowing.
        if (time >= previousTime && time <= previousKey && previousKey < std::numeric_limits<qint64>::max())
            time = previousKey + 1;
        insert.bindValue(0, time);
        ok = insert.exec();
        // DO NOTHING changes no row when the key is taken, so anything but one row means a
        // collision and the key moves to the first free one after it.
        if (ok && insert.numRowsAffected() != 1) {
            nextFree.bindValue(0, time);
            ok = nextFree.exec() && nextFree.next();
            if (ok) {
                time = nextFree.value(0).toLongLong();
                // Releases the lookup's result so the statement can run again at a later
                // collision.
                nextFree.finish();
                insert.bindValue(0, time);
                ok = insert.exec() && insert.numRowsAffected() == 1;
            } else if (nextFree.lastError().type() == QSqlError::NoError) {
                fail(insertWhat, QStringLiteral("no free time left after %1").arg(time));
                m_db.rollback();
                return false;
            } else {
                fail(insertWhat, nextFree.lastError());
                m_db.rollback();
                return false;
            }
        }
        // The next reading is compared with both this reading's own time and the key it got.
        previousTime = row.timeUs;
        previousKey = time;
        // A reading older than the summaries (the clock went back) changes
        // a minute already summarised.
        if (time < m_summarisedTo)
            lateMinutes.push_back(minuteStart(time));
    }
    // ok is also false when a prepare failed, which stopped the loop before its first row.
    if (!ok) {
        fail(QStringLiteral("insert"), insert.lastError());
        m_db.rollback();
        return false;
    }
    // Each late minute is summarised once, however many readings fell in it.
    std::sort(lateMinutes.begin(), lateMinutes.end());
    lateMinutes.erase(std::unique(lateMinutes.begin(), lateMinutes.end()), lateMinutes.end());
    for (qint64 minute : lateMinutes) {
        const qint64 hour = Numbers::floorTo(minute, hourUs);
        // The current marks are passed, so moveWatermark writes nothing. The minute is rebuilt
        // from all its rows, including those inserted in this transaction, and its hour from
        // stored minutes when hours already cover it.
        if (!summariseRange(minute, minute + minuteUs, m_summarisedTo)
            || (hour < m_hoursTo && !summariseHours(hour, hour + hourUs, m_hoursTo))) {
            m_db.rollback();
            return false;
        }
    }
    if (!m_db.commit()) {
        fail(QStringLiteral("commit"), m_db.lastError());
        m_db.rollback();
        return false;
    }
    return true;
}

// INSERT OR REPLACE overwrites a key already present. The key is the start divided by keyUs,
// rounded down: a start of 90 minutes with keyUs an hour gives key 1. Values bind in the table's
// column order: key, n, then min, mean and max of CO2, humi, temp and far.
bool ArchiveStore::storeSummaries(const QString& table, qint64 keyUs, const std::vector<ArchiveMinute>& summaries)
{
    QSqlQuery insert(m_db);
    if (!insert.prepare(
            QStringLiteral("INSERT OR REPLACE INTO %1 VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(table)))
        return fail(QStringLiteral("summarise"), insert.lastError());
    for (const ArchiveMinute& minute : summaries) {
        insert.bindValue(0, Numbers::floorDiv(minute.minuteUs, keyUs));
        insert.bindValue(1, minute.count);
        // Whole ppm, as the readings; a reading near the 64-bit limit went
        // through a real on its way here and may have passed it.
        insert.bindValue(2, Numbers::clampedInteger(minute.co2.min));
        insert.bindValue(3, minute.co2.mean);
        insert.bindValue(4, Numbers::clampedInteger(minute.co2.max));
        int column = 5;
        for (const ArchiveBand* band : { &minute.humi, &minute.temp, &minute.far }) {
            insert.bindValue(column++, encode(band->min));
            insert.bindValue(column++, band->mean);
            insert.bindValue(column++, encode(band->max));
        }
        if (!insert.exec())
            return fail(QStringLiteral("summarise"), insert.lastError());
    }
    return true;
}

bool ArchiveStore::importSummaries(const std::vector<ArchiveMinute>& minutes)
{
    if (!m_db.isOpen())
        return false;
    if (minutes.empty())
        return true;
    // The last summary is taken as the latest: a last minute at 10:42 makes end 10:43, unless the
    // minute mark is already further.
    const qint64 end = std::max(m_summarisedTo, minuteStart(minutes.back().minuteUs) + minuteUs);
    // Only whole hours: the last, partial one is joined by retention later.
    const qint64 hoursEnd = std::max(m_hoursTo, Numbers::floorTo(end, hourUs));
    // With end 10:43 and hours previously to 9:00, hoursEnd is 10:00, so only minutes before 10:00
    // reach the hourly table.
    std::vector<ArchiveMinute> whole;
    for (const ArchiveMinute& minute : minutes) {
        if (minute.minuteUs < hoursEnd)
            whole.push_back(minute);
    }
    if (!m_db.transaction())
        return fail(QStringLiteral("import"), m_db.lastError());
    // Both tables and both marks go in one transaction, and the in-memory marks change only after
    // commit, so a failure leaves them matching the database.
    if (storeSummaries(QStringLiteral("minutes"), minuteUs, minutes)
        && storeSummaries(QStringLiteral("hours"), hourUs, merge(whole, hourUs))
        && setWatermark(ArchiveColumns::summarisedToKey, end) && setWatermark(ArchiveColumns::hoursToKey, hoursEnd)
        && m_db.commit()) {
        m_summarisedTo = end;
        m_hoursTo = hoursEnd;
        return true;
    }
    m_db.rollback();
    return false;
}

// A failed store leaves the minute mark unmoved.
bool ArchiveStore::summariseRange(qint64 fromUs, qint64 toUs, qint64 newWatermark)
{
    return storeSummaries(QStringLiteral("minutes"), minuteUs, summariseRows(fromUs, toUs))
        && moveWatermark(ArchiveColumns::summarisedToKey, m_summarisedTo, newWatermark);
}

// Hours are rebuilt from stored minute summaries, not rows; the span becomes minute keys by
// rounding down.
bool ArchiveStore::summariseHours(qint64 fromUs, qint64 toUs, qint64 newWatermark)
{
    const std::vector<ArchiveMinute> found = stored(
        QStringLiteral("minutes"), Numbers::floorDiv(fromUs, minuteUs), Numbers::floorDiv(toUs, minuteUs), minuteUs);
    return storeSummaries(QStringLiteral("hours"), hourUs, merge(found, hourUs))
        && moveWatermark(ArchiveColumns::hoursToKey, m_hoursTo, newWatermark);
}

// The database is written first and mark only after that succeeds; an unchanged value writes
// nothing.
bool ArchiveStore::moveWatermark(const QString& key, qint64& mark, qint64 value)
{
    if (value == mark)
        return true;
    if (!setWatermark(key, value))
        return false;
    mark = value;
    return true;
}

bool ArchiveStore::setWatermark(const QString& key, qint64 value)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta(k, v) VALUES(?, ?)"));
    query.addBindValue(key);
    query.addBindValue(value);
    if (!query.exec())
        return fail(QStringLiteral("summarise"), query.lastError());
    return true;
}
