#include "archivestore.h"

#include "common/numbers.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace {

constexpr int schemaVersion = 1;

// SQLite's own result codes for a file that is no database and for one whose
// content is broken.
constexpr int sqliteCorrupt = 11;
constexpr int sqliteNotADatabase = 26;

QString uniqueConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("co2-archive-%1").arg(counter.fetchAndAddRelaxed(1));
}

qint64 microseconds(std::chrono::microseconds duration)
{
    return duration.count();
}

// Sensors send tenths, so a value is stored as whole hundredths when that
// gives it back exactly: two or three bytes on disk instead of eight.
QVariant encode(double value)
{
    const double scaled = value * 100.0;
    if (std::isfinite(scaled) && std::abs(scaled) < 1e15) {
        const qint64 hundredths = std::llround(scaled);
        if (double(hundredths) / 100.0 == value)
            return QVariant(hundredths);
    }
    return QVariant(value);
}

double decode(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::LongLong)
        return double(stored.toLongLong()) / 100.0;
    return stored.toDouble();
}

struct BandSum {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    double sum = 0.0;

    void add(double value)
    {
        min = std::min(min, value);
        max = std::max(max, value);
        sum += value;
    }
    ArchiveBand band(qint64 count) const { return { min, sum / double(count), max }; }
};

const QString summarisedToKey = QStringLiteral("summarisedTo");
const QString hoursToKey = QStringLiteral("hoursTo");

const QString selectRows
    = QStringLiteral("SELECT t, co2, humi, temp, far FROM readings WHERE t >= ? AND t < ? ORDER BY t");
const QString selectCo2 = QStringLiteral("SELECT t, co2 FROM readings WHERE t >= ? AND t < ? ORDER BY t");

} // namespace

ArchiveStore::ArchiveStore()
    : m_connection(uniqueConnectionName())
{
}

ArchiveStore::~ArchiveStore()
{
    close();
}

qint64 ArchiveStore::minuteStart(qint64 timeUs)
{
    return Numbers::floorTo(timeUs, minuteUs);
}

bool ArchiveStore::fail(const QString& what, const QString& why)
{
    m_error = what.isEmpty() ? why : what + QStringLiteral(": ") + why;
    return false;
}

bool ArchiveStore::exec(const QString& sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        return fail(sql, query.lastError().text());
    return true;
}

ArchiveStore::OpenResult ArchiveStore::checkIntegrity(const QString& path)
{
    // Through a read-only connection of its own: a writer's would fold the
    // log into a damaged file and delete it on closing, and the damaged copy
    // moved aside would no longer be as it was found.
    const QString name = m_connection + QStringLiteral("-check");
    OpenResult result = OpenResult::Opened;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            result = integrityOf(db);
        } else {
            fail({}, db.lastError().text());
            result = OpenResult::Failed;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

ArchiveStore::OpenResult ArchiveStore::integrityOf(const QSqlDatabase& db)
{
    // The first read of the file is where SQLite finds out that it is no
    // database at all; a broken page shows in the integrity check.
    QSqlQuery check(db);
    check.setForwardOnly(true);
    if (!check.exec(QStringLiteral("PRAGMA integrity_check"))) {
        const int code = check.lastError().nativeErrorCode().toInt() & 0xff;
        fail({}, check.lastError().text());
        return code == sqliteNotADatabase || code == sqliteCorrupt ? OpenResult::Damaged : OpenResult::Failed;
    }
    QStringList findings;
    while (check.next())
        findings << check.value(0).toString();
    if (findings != QStringList { QStringLiteral("ok") }) {
        // The report may run to hundreds of lines; the first says enough.
        QStringList problems = findings.join(QLatin1Char('\n')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        problems.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("***")); });
        QString summary = problems.value(0);
        if (problems.size() > 1)
            summary += QStringLiteral(" and %1 more problems").arg(problems.size() - 1);
        fail(QStringLiteral("integrity check"), summary);
        return OpenResult::Damaged;
    }
    return OpenResult::Opened;
}

ArchiveStore::OpenResult ArchiveStore::open(const QString& path, Mode mode, Check check)
{
    close();
    m_error.clear();
    m_integrityPassed = false;
    if (mode == Mode::Write && check == Check::Full) {
        if (QFileInfo::exists(path)) {
            const OpenResult checked = checkIntegrity(path);
            if (checked != OpenResult::Opened)
                return checked;
        }
        m_integrityPassed = true;
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(path);
    if (mode == Mode::Read)
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_db.open()) {
        fail({}, m_db.lastError().text());
        close();
        return OpenResult::Failed;
    }
    if (mode == Mode::Write) {
        // WAL: a commit is one append to the log, readers never block the
        // writer, and a process killed mid-write leaves the file sound. With
        // synchronous=NORMAL a commit is not flushed to the device, so it
        // survives a killed process but possibly not a power cut.
        QSqlQuery wal(m_db);
        if (!wal.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !wal.next()
            || wal.value(0).toString() != QStringLiteral("wal")) {
            fail(QStringLiteral("journal mode"), wal.lastError().text());
            close();
            return OpenResult::Failed;
        }
        wal.finish();
        if (!exec(QStringLiteral("PRAGMA synchronous=NORMAL")) || !createSchema()) {
            close();
            return OpenResult::Failed;
        }
    }
    m_summarisedTo = watermark(summarisedToKey);
    m_hoursTo = watermark(hoursToKey);
    return OpenResult::Opened;
}

bool ArchiveStore::createSchema()
{
    // Columns without a declared type keep what they are given: an integer
    // of hundredths or a real.
    const QStringList statements {
        QStringLiteral("CREATE TABLE IF NOT EXISTS readings(t INTEGER PRIMARY KEY, co2 INTEGER, humi, temp, far)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS minutes(m INTEGER PRIMARY KEY, n INTEGER,"
                       " co2_min, co2_mean, co2_max, humi_min, humi_mean, humi_max,"
                       " temp_min, temp_mean, temp_max, far_min, far_mean, far_max)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS hours(h INTEGER PRIMARY KEY, n INTEGER,"
                       " co2_min, co2_mean, co2_max, humi_min, humi_mean, humi_max,"
                       " temp_min, temp_mean, temp_max, far_min, far_mean, far_max)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS meta(k TEXT PRIMARY KEY, v)"),
        QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion),
    };
    for (const QString& sql : statements)
        if (!exec(sql))
            return false;
    return true;
}

void ArchiveStore::close()
{
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

QString ArchiveStore::integrityCheck()
{
    QSqlQuery check(m_db);
    if (!check.exec(QStringLiteral("PRAGMA integrity_check")))
        return check.lastError().text();
    QStringList findings;
    while (check.next())
        findings << check.value(0).toString();
    return findings.join(QStringLiteral("; "));
}

bool ArchiveStore::append(const std::vector<ArchiveRow>& rows)
{
    if (rows.empty())
        return true;
    if (!m_db.transaction())
        return fail(QStringLiteral("begin"), m_db.lastError().text());
    QSqlQuery insert(m_db);
    bool ok = insert.prepare(QStringLiteral(
        "INSERT INTO readings(t, co2, humi, temp, far) VALUES(?, ?, ?, ?, ?) ON CONFLICT(t) DO NOTHING"));
    // The end of the run of taken keys that starts at a given one: one index
    // walk in SQLite, where trying each next microsecond took a statement each.
    QSqlQuery nextFree(m_db);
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
        if (time >= previousTime && time <= previousKey && previousKey < std::numeric_limits<qint64>::max())
            time = previousKey + 1;
        insert.bindValue(0, time);
        ok = insert.exec();
        if (ok && insert.numRowsAffected() != 1) {
            nextFree.bindValue(0, time);
            ok = nextFree.exec() && nextFree.next();
            if (ok) {
                time = nextFree.value(0).toLongLong();
                nextFree.finish();
                insert.bindValue(0, time);
                ok = insert.exec() && insert.numRowsAffected() == 1;
            } else if (nextFree.lastError().type() == QSqlError::NoError) {
                fail(insertWhat, QStringLiteral("no free time left after %1").arg(time));
                m_db.rollback();
                return false;
            } else {
                fail(insertWhat, nextFree.lastError().text());
                m_db.rollback();
                return false;
            }
        }
        previousTime = row.timeUs;
        previousKey = time;
        // A reading older than the summaries (the clock went back) changes
        // a minute already summarised.
        if (time < m_summarisedTo)
            lateMinutes.push_back(minuteStart(time));
    }
    if (!ok) {
        fail(QStringLiteral("insert"), insert.lastError().text());
        m_db.rollback();
        return false;
    }
    std::sort(lateMinutes.begin(), lateMinutes.end());
    lateMinutes.erase(std::unique(lateMinutes.begin(), lateMinutes.end()), lateMinutes.end());
    for (qint64 minute : lateMinutes) {
        const qint64 hour = Numbers::floorTo(minute, hourUs);
        if (!summariseRange(minute, minute + minuteUs, m_summarisedTo)
            || (hour < m_hoursTo && !summariseHours(hour, hour + hourUs, m_hoursTo))) {
            m_db.rollback();
            return false;
        }
    }
    if (!m_db.commit()) {
        fail(QStringLiteral("commit"), m_db.lastError().text());
        m_db.rollback();
        return false;
    }
    return true;
}

std::vector<ArchiveMinute> ArchiveStore::summariseRows(qint64 fromUs, qint64 toUs)
{
    // Row by row as SQLite steps through them: a minute of a sensor that
    // answers thousands of readings a poll would be tens of megabytes as rows.
    std::vector<ArchiveMinute> result;
    if (!m_db.isOpen() || fromUs >= toUs)
        return result;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(selectRows);
    query.addBindValue(fromUs);
    query.addBindValue(toUs);
    if (!query.exec()) {
        readFailed(query.lastError().text());
        return result;
    }
    BandSum co2, humi, temp, far;
    qint64 count = 0;
    qint64 start = 0;
    const auto finish = [&] {
        if (count > 0)
            result.push_back(
                ArchiveMinute { start, count, co2.band(count), humi.band(count), temp.band(count), far.band(count) });
        co2 = humi = temp = far = BandSum();
        count = 0;
    };
    while (query.next()) {
        const qint64 minute = minuteStart(query.value(0).toLongLong());
        if (count > 0 && minute != start)
            finish();
        start = minute;
        co2.add(double(query.value(1).toLongLong()));
        humi.add(decode(query.value(2)));
        temp.add(decode(query.value(3)));
        far.add(decode(query.value(4)));
        ++count;
    }
    finish();
    return result;
}

void ArchiveStore::readFailed(const QString& why)
{
    // The first failure is the cause; later ones follow from it.
    if (m_readError.isEmpty())
        m_readError = why;
    fail(QStringLiteral("read"), why);
}

std::vector<ArchiveRow> ArchiveStore::rows(qint64 fromUs, qint64 toUs)
{
    m_readError.clear();
    return rowsWithin(fromUs, toUs);
}

std::vector<ArchiveRow> ArchiveStore::rowsWithin(qint64 fromUs, qint64 toUs)
{
    std::vector<ArchiveRow> result;
    if (!m_db.isOpen()) {
        readFailed(QStringLiteral("the archive is not open"));
        return result;
    }
    if (fromUs >= toUs)
        return result;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(selectRows)) {
        readFailed(query.lastError().text());
        return result;
    }
    query.addBindValue(fromUs);
    query.addBindValue(toUs);
    if (!query.exec()) {
        readFailed(query.lastError().text());
        return result;
    }
    while (query.next()) {
        result.push_back(ArchiveRow { query.value(0).toLongLong(), query.value(1).toLongLong(), decode(query.value(2)),
            decode(query.value(3)), decode(query.value(4)) });
    }
    // A page that cannot be read ends the rows early with an error.
    if (query.lastError().isValid())
        readFailed(query.lastError().text());
    return result;
}

void ArchiveStore::eachCo2(qint64 fromUs, qint64 toUs, const std::function<void(qint64 timeUs, double co2)>& visit)
{
    m_readError.clear();
    if (!m_db.isOpen()) {
        readFailed(QStringLiteral("the archive is not open"));
        return;
    }
    if (fromUs >= toUs)
        return;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(selectCo2)) {
        readFailed(query.lastError().text());
        return;
    }
    query.addBindValue(fromUs);
    query.addBindValue(toUs);
    if (!query.exec()) {
        readFailed(query.lastError().text());
        return;
    }
    while (query.next())
        visit(query.value(0).toLongLong(), query.value(1).toDouble());
    // A page that cannot be read ends the rows early with an error.
    if (query.lastError().isValid())
        readFailed(query.lastError().text());
}

qint64 ArchiveStore::watermark(const QString& key)
{
    QSqlQuery query(m_db);
    if (!query.prepare(QStringLiteral("SELECT v FROM meta WHERE k = ?"))) {
        readFailed(query.lastError().text());
        return std::numeric_limits<qint64>::min();
    }
    query.addBindValue(key);
    if (!query.exec()) {
        readFailed(query.lastError().text());
        return std::numeric_limits<qint64>::min();
    }
    if (query.next())
        return query.value(0).toLongLong();
    return std::numeric_limits<qint64>::min();
}

std::vector<ArchiveMinute> ArchiveStore::stored(const QString& table, qint64 firstKey, qint64 endKey, qint64 keyUs)
{
    std::vector<ArchiveMinute> result;
    if (firstKey >= endKey)
        return result;
    const QString key = table == QStringLiteral("hours") ? QStringLiteral("h") : QStringLiteral("m");
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    const bool prepared
        = query.prepare(QStringLiteral("SELECT %1, n, co2_min, co2_mean, co2_max, humi_min, humi_mean, humi_max,"
                                       " temp_min, temp_mean, temp_max, far_min, far_mean, far_max"
                                       " FROM %2 WHERE %1 >= ? AND %1 < ? ORDER BY %1")
                            .arg(key, table));
    if (!prepared) {
        readFailed(query.lastError().text());
        return result;
    }
    query.addBindValue(firstKey);
    query.addBindValue(endKey);
    if (!query.exec()) {
        readFailed(query.lastError().text());
        return result;
    }
    const auto band = [&query](int column) {
        return ArchiveBand { decode(query.value(column)), query.value(column + 1).toDouble(),
            decode(query.value(column + 2)) };
    };
    while (query.next()) {
        ArchiveMinute summary;
        summary.minuteUs = query.value(0).toLongLong() * keyUs;
        summary.count = query.value(1).toLongLong();
        summary.co2 = ArchiveBand { query.value(2).toDouble(), query.value(3).toDouble(), query.value(4).toDouble() };
        summary.humi = band(5);
        summary.temp = band(8);
        summary.far = band(11);
        result.push_back(summary);
    }
    if (query.lastError().isValid())
        readFailed(query.lastError().text());
    return result;
}

std::vector<ArchiveMinute> ArchiveStore::minutesWithin(qint64 fromUs, qint64 toUs)
{
    if (fromUs >= toUs)
        return {};
    // Minutes that start within the span.
    const qint64 firstMinute = -Numbers::floorDiv(-fromUs, minuteUs);
    const qint64 endMinute = -Numbers::floorDiv(-toUs, minuteUs);
    const qint64 summarisedEnd
        = std::clamp(Numbers::floorDiv(watermark(summarisedToKey), minuteUs), firstMinute, endMinute);
    std::vector<ArchiveMinute> result = stored(QStringLiteral("minutes"), firstMinute, summarisedEnd, minuteUs);
    if (summarisedEnd < endMinute) {
        const std::vector<ArchiveMinute> recent = summariseRows(summarisedEnd * minuteUs, endMinute * minuteUs);
        result.insert(result.end(), recent.cbegin(), recent.cend());
    }
    return result;
}

std::vector<ArchiveMinute> ArchiveStore::minutes(qint64 fromUs, qint64 toUs, qint64 bucketUs)
{
    std::vector<ArchiveMinute> result;
    m_readError.clear();
    if (!m_db.isOpen()) {
        readFailed(QStringLiteral("the archive is not open"));
        return result;
    }
    if (fromUs >= toUs)
        return result;
    bucketUs = std::max(minuteUs, bucketUs / minuteUs * minuteUs);
    // One snapshot for the summaries, the watermarks and the rows after
    // them: another instance's writer may move on meanwhile.
    const bool snapshot = m_db.transaction();
    if (bucketUs % hourUs != 0) {
        result = merge(minutesWithin(fromUs, toUs), bucketUs);
    } else {
        // Whole hours come from the hourly summaries; the minutes before the
        // first whole hour and after the last summarised one from minutes.
        const qint64 firstHour = -Numbers::floorDiv(-fromUs, hourUs);
        const qint64 endHour = std::max(
            firstHour, std::min(Numbers::floorDiv(toUs, hourUs), Numbers::floorDiv(watermark(hoursToKey), hourUs)));
        result = minutesWithin(fromUs, std::min(toUs, firstHour * hourUs));
        const std::vector<ArchiveMinute> hours = stored(QStringLiteral("hours"), firstHour, endHour, hourUs);
        result.insert(result.end(), hours.cbegin(), hours.cend());
        const std::vector<ArchiveMinute> tail = minutesWithin(std::max(fromUs, endHour * hourUs), toUs);
        result.insert(result.end(), tail.cbegin(), tail.cend());
        result = merge(result, bucketUs);
    }
    if (snapshot)
        m_db.commit();
    return result;
}

std::vector<ArchiveMinute> ArchiveStore::merge(const std::vector<ArchiveMinute>& summaries, qint64 bucketUs)
{
    if (bucketUs <= minuteUs)
        return summaries;
    std::vector<ArchiveMinute> result;
    for (const ArchiveMinute& summary : summaries) {
        const qint64 start = Numbers::floorTo(summary.minuteUs, bucketUs);
        if (result.empty() || result.back().minuteUs != start) {
            result.push_back(summary);
            result.back().minuteUs = start;
            continue;
        }
        ArchiveMinute& bucket = result.back();
        const double total = double(bucket.count + summary.count);
        const auto join = [&](ArchiveBand& into, const ArchiveBand& band) {
            into.min = std::min(into.min, band.min);
            into.max = std::max(into.max, band.max);
            into.mean = (into.mean * double(bucket.count) + band.mean * double(summary.count)) / total;
        };
        join(bucket.co2, summary.co2);
        join(bucket.humi, summary.humi);
        join(bucket.temp, summary.temp);
        join(bucket.far, summary.far);
        bucket.count += summary.count;
    }
    return result;
}

std::vector<ArchiveMinute> ArchiveStore::summarise(const std::vector<ArchiveRow>& rows)
{
    std::vector<ArchiveMinute> result;
    auto row = rows.cbegin();
    while (row != rows.cend()) {
        const qint64 start = minuteStart(row->timeUs);
        BandSum co2, humi, temp, far;
        qint64 count = 0;
        for (; row != rows.cend() && minuteStart(row->timeUs) == start; ++row) {
            co2.add(double(row->co2));
            humi.add(row->humi);
            temp.add(row->temp);
            far.add(row->far);
            ++count;
        }
        result.push_back(
            ArchiveMinute { start, count, co2.band(count), humi.band(count), temp.band(count), far.band(count) });
    }
    return result;
}

bool ArchiveStore::storeSummaries(const QString& table, qint64 keyUs, const std::vector<ArchiveMinute>& summaries)
{
    QSqlQuery insert(m_db);
    if (!insert.prepare(
            QStringLiteral("INSERT OR REPLACE INTO %1 VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(table)))
        return fail(QStringLiteral("summarise"), insert.lastError().text());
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
            return fail(QStringLiteral("summarise"), insert.lastError().text());
    }
    return true;
}

bool ArchiveStore::importSummaries(const std::vector<ArchiveMinute>& minutes)
{
    if (!m_db.isOpen())
        return false;
    if (minutes.empty())
        return true;
    const qint64 end = std::max(m_summarisedTo, minuteStart(minutes.back().minuteUs) + minuteUs);
    // Only whole hours: the last, partial one is joined by retention later.
    const qint64 hoursEnd = std::max(m_hoursTo, Numbers::floorTo(end, hourUs));
    std::vector<ArchiveMinute> whole;
    for (const ArchiveMinute& minute : minutes) {
        if (minute.minuteUs < hoursEnd)
            whole.push_back(minute);
    }
    if (!m_db.transaction())
        return fail(QStringLiteral("import"), m_db.lastError().text());
    if (storeSummaries(QStringLiteral("minutes"), minuteUs, minutes)
        && storeSummaries(QStringLiteral("hours"), hourUs, merge(whole, hourUs)) && setWatermark(summarisedToKey, end)
        && setWatermark(hoursToKey, hoursEnd) && m_db.commit()) {
        m_summarisedTo = end;
        m_hoursTo = hoursEnd;
        return true;
    }
    m_db.rollback();
    return false;
}

bool ArchiveStore::summariseRange(qint64 fromUs, qint64 toUs, qint64 newWatermark)
{
    if (!storeSummaries(QStringLiteral("minutes"), minuteUs, summariseRows(fromUs, toUs)))
        return false;
    if (newWatermark == m_summarisedTo)
        return true;
    if (!setWatermark(summarisedToKey, newWatermark))
        return false;
    m_summarisedTo = newWatermark;
    return true;
}

bool ArchiveStore::summariseHours(qint64 fromUs, qint64 toUs, qint64 newWatermark)
{
    const std::vector<ArchiveMinute> found = stored(
        QStringLiteral("minutes"), Numbers::floorDiv(fromUs, minuteUs), Numbers::floorDiv(toUs, minuteUs), minuteUs);
    if (!storeSummaries(QStringLiteral("hours"), hourUs, merge(found, hourUs)))
        return false;
    if (newWatermark == m_hoursTo)
        return true;
    if (!setWatermark(hoursToKey, newWatermark))
        return false;
    m_hoursTo = newWatermark;
    return true;
}

bool ArchiveStore::setWatermark(const QString& key, qint64 value)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO meta(k, v) VALUES(?, ?)"));
    query.addBindValue(key);
    query.addBindValue(value);
    if (!query.exec())
        return fail(QStringLiteral("summarise"), query.lastError().text());
    return true;
}

bool ArchiveStore::retentionStep(qint64 nowUs, Pruning pruning)
{
    if (!m_db.isOpen())
        return false;
    bool more = false;
    const auto firstAtOrAfter = [this](const QString& sql, qint64 bound) -> std::optional<qint64> {
        QSqlQuery query(m_db);
        query.prepare(sql);
        query.addBindValue(bound);
        if (query.exec() && query.next() && !query.value(0).isNull())
            return query.value(0).toLongLong();
        return std::nullopt;
    };
    const auto inTransaction = [this](const std::function<bool()>& work) {
        if (!m_db.transaction())
            return fail(QStringLiteral("retention"), m_db.lastError().text());
        const qint64 summarisedTo = m_summarisedTo;
        const qint64 hoursTo = m_hoursTo;
        if (work() && m_db.commit())
            return true;
        if (m_error.isEmpty())
            fail(QStringLiteral("retention"), m_db.lastError().text());
        m_db.rollback();
        m_summarisedTo = summarisedTo;
        m_hoursTo = hoursTo;
        return false;
    };

    // Summaries of finished minutes, an hour of readings at a time; a gap in
    // the readings is skipped at once.
    const qint64 limit = minuteStart(nowUs);
    if (m_summarisedTo < limit) {
        const std::optional<qint64> first
            = firstAtOrAfter(QStringLiteral("SELECT min(t) FROM readings WHERE t >= ?"), m_summarisedTo);
        const qint64 start = first ? std::min(minuteStart(*first), limit) : limit;
        const qint64 end = std::min(start + microseconds(summaryStep), limit);
        if (!inTransaction([&] { return summariseRange(start, end, end); }))
            return false;
        more = end < limit;
    }

    // Hours whose minutes are all summarised, a day of them at a time.
    const qint64 hourLimit = Numbers::floorTo(m_summarisedTo, hourUs);
    if (m_hoursTo < hourLimit) {
        const std::optional<qint64> first = firstAtOrAfter(
            QStringLiteral("SELECT min(m) FROM minutes WHERE m >= ?"), Numbers::floorDiv(m_hoursTo, minuteUs));
        const qint64 start = first ? std::min(Numbers::floorTo(*first * minuteUs, hourUs), hourLimit) : hourLimit;
        const qint64 end = std::min(start + microseconds(hourStep), hourLimit);
        if (!inTransaction([&] { return summariseHours(start, end, end); }))
            return false;
        more = more || end < hourLimit;
    }

    if (pruning == Pruning::Paused)
        return more;

    // Full rows older than 31 days, once their minutes are summarised.
    const qint64 rowCutoff = std::min(nowUs - microseconds(fullResolutionKept), m_summarisedTo);
    const std::optional<qint64> oldestRow = firstAtOrAfter(
        QStringLiteral("SELECT min(t) FROM readings WHERE t >= ?"), std::numeric_limits<qint64>::min());
    if (oldestRow && *oldestRow < rowCutoff) {
        const qint64 bound = std::min(rowCutoff, *oldestRow + microseconds(pruneStep));
        if (!inTransaction([&] {
                QSqlQuery remove(m_db);
                remove.prepare(QStringLiteral("DELETE FROM readings WHERE t < ?"));
                remove.addBindValue(bound);
                return remove.exec() || fail(QStringLiteral("retention"), remove.lastError().text());
            }))
            return false;
        more = more || bound < rowCutoff;
    }

    // Minutes older than five years.
    const qint64 minuteCutoff = Numbers::floorDiv(nowUs - microseconds(minutesKept), minuteUs);
    const std::optional<qint64> oldestMinute
        = firstAtOrAfter(QStringLiteral("SELECT min(m) FROM minutes WHERE m >= ?"), std::numeric_limits<qint64>::min());
    if (oldestMinute && *oldestMinute < minuteCutoff) {
        const qint64 bound = std::min(minuteCutoff, *oldestMinute + minutePruneStep.count());
        if (!inTransaction([&] {
                QSqlQuery remove(m_db);
                remove.prepare(QStringLiteral("DELETE FROM minutes WHERE m < ?"));
                remove.addBindValue(bound);
                return remove.exec() || fail(QStringLiteral("retention"), remove.lastError().text());
            }))
            return false;
        more = more || bound < minuteCutoff;
    }

    // Hours as old as that.
    const qint64 hourCutoff = Numbers::floorDiv(nowUs - microseconds(minutesKept), hourUs);
    const std::optional<qint64> oldestHour
        = firstAtOrAfter(QStringLiteral("SELECT min(h) FROM hours WHERE h >= ?"), std::numeric_limits<qint64>::min());
    if (oldestHour && *oldestHour < hourCutoff) {
        const qint64 bound = std::min(hourCutoff, *oldestHour + 24 * 30);
        if (!inTransaction([&] {
                QSqlQuery remove(m_db);
                remove.prepare(QStringLiteral("DELETE FROM hours WHERE h < ?"));
                remove.addBindValue(bound);
                return remove.exec() || fail(QStringLiteral("retention"), remove.lastError().text());
            }))
            return false;
        more = more || bound < hourCutoff;
    }
    return more;
}
