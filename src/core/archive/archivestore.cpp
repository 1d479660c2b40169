#include "archivestore.h"

#include "archivecolumns.h"
#include "archivesummaries.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

// The connection and the schema; writing, reading and retention have files
// of their own.

namespace {

constexpr int schemaVersion = 1;

// SQLite's own result codes for a file that is no database and for one whose
// content is broken.
constexpr int sqliteCorrupt = 11;
// ... and for a file it may not write to.
constexpr int sqlitePermission = 3;
constexpr int sqliteReadOnly = 8;
constexpr int sqliteNotADatabase = 26;

QString uniqueConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("co2-archive-%1").arg(counter.fetchAndAddRelaxed(1));
}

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
    return ArchiveSummaries::minuteStart(timeUs);
}

std::vector<ArchiveMinute> ArchiveStore::summarise(const std::vector<ArchiveRow>& rows)
{
    return ArchiveSummaries::summarise(rows);
}

std::vector<ArchiveMinute> ArchiveStore::merge(const std::vector<ArchiveMinute>& summaries, qint64 bucketUs)
{
    return ArchiveSummaries::merge(summaries, bucketUs);
}

bool ArchiveStore::fail(const QString& what, const QString& why)
{
    m_error = what.isEmpty() ? why : what + QStringLiteral(": ") + why;
    m_fault = ArchiveFault::Other;
    return false;
}

bool ArchiveStore::fail(const QString& what, const QSqlError& error)
{
    fail(what, error.text());
    const int code = error.nativeErrorCode().toInt() & 0xff;
    if (code == sqlitePermission || code == sqliteReadOnly)
        m_fault = ArchiveFault::NotPermitted;
    return false;
}

bool ArchiveStore::exec(const QString& sql)
{
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        return fail(sql, query.lastError());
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
            fail({}, db.lastError());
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
        fail({}, check.lastError());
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
    m_fault = ArchiveFault::None;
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
        fail({}, m_db.lastError());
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
            fail(QStringLiteral("journal mode"), wal.lastError());
            close();
            return OpenResult::Failed;
        }
        wal.finish();
        if (!exec(QStringLiteral("PRAGMA synchronous=NORMAL")) || !createSchema()) {
            close();
            return OpenResult::Failed;
        }
    }
    m_summarisedTo = watermark(ArchiveColumns::summarisedToKey);
    m_hoursTo = watermark(ArchiveColumns::hoursToKey);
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
