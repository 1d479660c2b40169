#include "archivestore.h"

#include "archivesummaries.h"
#include "common/numbers.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

// Retention: minutes and hours summarised as they finish, and what is older
// than it is kept for deleted, a little at a time.

namespace {

qint64 microseconds(std::chrono::microseconds duration)
{
    return duration.count();
}

} // namespace

std::optional<qint64> ArchiveStore::firstKeyFrom(const QString& table, const QString& key, qint64 bound)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT min(%1) FROM %2 WHERE %1 >= ?").arg(key, table));
    query.addBindValue(bound);
    if (query.exec() && query.next() && !query.value(0).isNull())
        return query.value(0).toLongLong();
    return std::nullopt;
}

bool ArchiveStore::inTransaction(const std::function<bool()>& work)
{
    if (!m_db.transaction())
        return fail(QStringLiteral("retention"), m_db.lastError());
    const qint64 summarisedTo = m_summarisedTo;
    const qint64 hoursTo = m_hoursTo;
    if (work() && m_db.commit())
        return true;
    if (m_error.isEmpty())
        fail(QStringLiteral("retention"), m_db.lastError());
    m_db.rollback();
    m_summarisedTo = summarisedTo;
    m_hoursTo = hoursTo;
    return false;
}

std::optional<bool> ArchiveStore::pruneOlderThan(const QString& table, const QString& key, qint64 cutoff, qint64 step)
{
    const std::optional<qint64> oldest = firstKeyFrom(table, key, std::numeric_limits<qint64>::min());
    if (!oldest || *oldest >= cutoff)
        return false;
    const qint64 bound = std::min(cutoff, *oldest + step);
    const bool deleted = inTransaction([&] {
        QSqlQuery remove(m_db);
        remove.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 < ?").arg(table, key));
        remove.addBindValue(bound);
        return remove.exec() || fail(QStringLiteral("retention"), remove.lastError());
    });
    if (!deleted)
        return std::nullopt;
    return bound < cutoff;
}

bool ArchiveStore::retentionStep(qint64 nowUs, Pruning pruning)
{
    if (!m_db.isOpen())
        return false;
    bool more = false;

    // Summaries of finished minutes, an hour of readings at a time; a gap in
    // the readings is skipped at once.
    const qint64 limit = minuteStart(nowUs);
    if (m_summarisedTo < limit) {
        const std::optional<qint64> first
            = firstKeyFrom(QStringLiteral("readings"), QStringLiteral("t"), m_summarisedTo);
        const qint64 start = first ? std::min(minuteStart(*first), limit) : limit;
        const qint64 end = std::min(start + microseconds(summaryStep), limit);
        if (!inTransaction([&] { return summariseRange(start, end, end); }))
            return false;
        more = end < limit;
    }

    // Hours whose minutes are all summarised, a day of them at a time.
    const qint64 hourLimit = Numbers::floorTo(m_summarisedTo, hourUs);
    if (m_hoursTo < hourLimit) {
        const std::optional<qint64> first
            = firstKeyFrom(QStringLiteral("minutes"), QStringLiteral("m"), Numbers::floorDiv(m_hoursTo, minuteUs));
        const qint64 start = first ? std::min(Numbers::floorTo(*first * minuteUs, hourUs), hourLimit) : hourLimit;
        const qint64 end = std::min(start + microseconds(hourStep), hourLimit);
        if (!inTransaction([&] { return summariseHours(start, end, end); }))
            return false;
        more = more || end < hourLimit;
    }

    if (pruning == Pruning::Paused)
        return more;

    // Full rows older than 31 days, once their minutes are summarised;
    // minutes and hours older than five years.
    const qint64 oldestKeptUs = nowUs - microseconds(minutesKept);
    struct Pruned {
        QString table;
        QString key;
        qint64 cutoff; // in the table's keys
        qint64 step; // at most this many keys' worth at a time
    };
    const Pruned pruned[] {
        { QStringLiteral("readings"), QStringLiteral("t"),
            std::min(nowUs - microseconds(fullResolutionKept), m_summarisedTo), microseconds(pruneStep) },
        { QStringLiteral("minutes"), QStringLiteral("m"), Numbers::floorDiv(oldestKeptUs, minuteUs),
            minutePruneStep.count() },
        { QStringLiteral("hours"), QStringLiteral("h"), Numbers::floorDiv(oldestKeptUs, hourUs), 24 * 30 },
    };
    for (const Pruned& p : pruned) {
        const std::optional<bool> left = pruneOlderThan(p.table, p.key, p.cutoff, p.step);
        if (!left)
            return false;
        more = more || *left;
    }
    return more;
}
