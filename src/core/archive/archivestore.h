#pragma once

#include "archivespan.h"
#include "archivestate.h"
#include "archivesummaries.h"
#include "readticket.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// The archive database itself: connection and schema (archivestore.cpp),
// writing (archivestorewriter.cpp), reading (archivestorereader.cpp, and
// archivestorebuckets.cpp for buckets and the minutes above the levels) and retention
// (archiveretention.cpp), all synchronous; the summaries'
// arithmetic is in ArchiveSummaries. It is used by one thread only, the one that opened it (the
// archive's worker thread in the program, the test's own thread in tests),
// because a Qt SQL connection belongs to the thread that made it.
//
// Layout: `readings` holds every reading of the last 31 days keyed by its
// UTC microsecond time; `minutes` holds the least, mean and greatest of each
// value per minute for five years, and `hours` the same per hour; `meta`
// remembers up to where minutes and hours have been summarised. Humidity and
// temperatures are kept as whole hundredths when that is exact (sensors send
// tenths), which halves a row.
class QSqlError;
class QSqlQuery;

class ArchiveStore final {
    Q_DISABLE_COPY_MOVE(ArchiveStore)

public:
    using Days = std::chrono::duration<qint64, std::ratio<86400>>;
    static constexpr Days fullResolutionKept { 31 };
    static constexpr Days minutesKept { 5 * 365 + 2 }; // five years, leap days included

    enum class Mode { Write, Read };
    enum class OpenResult {
        Opened,
        Damaged, // not a database, or it failed its integrity check
        Failed, // could not be opened or created at all
    };

    ArchiveStore();
    ~ArchiveStore();

    enum class Check {
        Full, // the whole file is read through SQLite's integrity check
        None, // the file passed the check before and has not changed since
    };

    // Opens the file, creating it and its schema when writing. A writer checks
    // the whole file first (unless told it passed already) and answers Damaged
    // without touching it when it is no sound database. error() tells why
    // when the answer is not Opened; integrityPassed() whether the check ran
    // and found the file sound, also when opening failed after it.
    OpenResult open(const QString& path, Mode mode, Check check = Check::Full);
    bool integrityPassed() const { return m_integrityPassed; }
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    QString error() const { return m_error; }
    // The kind of the fault error() tells of.
    ArchiveFault fault() const { return m_fault; }

    // Appends the rows in one transaction. A row whose time is already taken
    // goes to the first free microsecond after it, so no reading replaces
    // another. False (and nothing written) when the write fails.
    bool append(const std::vector<ArchiveRow>& rows);

    // Full rows with fromUs <= time < toUs, oldest first. A read whose
    // ticket is superseded ends early with readFailure() Superseded; so does
    // minutes().
    std::vector<ArchiveRow> rows(qint64 fromUs, qint64 toUs, const ReadTicket& ticket = {});
    // The time and CO2 of each full row with fromUs <= time < toUs, oldest
    // first, handed over one at a time: a month of rows is never held at
    // once. A read that fails ends the visits early, with readError() saying
    // why; a later scan from the last row visited takes up the rest.
    void eachCo2(qint64 fromUs, qint64 toUs, const std::function<void(qint64 timeUs, double co2)>& visit,
        const ReadTicket& ticket = {});
    // Summaries of the minutes that start in [fromUs, toUs), oldest first:
    // the stored ones, and for minutes not summarised yet (the last few, or
    // all of them before retention has run) ones made from the full rows.
    // With a bucket of more than a minute, the minutes are joined into
    // buckets aligned on multiples of it since the epoch (UTC); whole hours
    // come from the hourly summaries then, so a year reads 8,760 of them
    // instead of 525,600 minutes.
    std::vector<ArchiveMinute> minutes(
        qint64 fromUs, qint64 toUs, qint64 bucketUs = minuteUs, const ReadTicket& ticket = {});

    // How long CO2 stayed at or above each of two levels in the minutes
    // that start in [fromUs, toUs), in buckets of bucketUs aligned on
    // multiples of it since the epoch, oldest first: a minute counts for a
    // level when its mean reaches it. SQLite adds the stored minutes up, so
    // a month in hours is 720 rows read, not 43,200 minutes.
    std::vector<ArchiveLevelBucket> levelBuckets(
        qint64 fromUs, qint64 toUs, qint64 bucketUs, std::array<double, 2> levels, const ReadTicket& ticket = {});

    // Why the latest rows() or minutes() answer is not complete (a query
    // failed, or the file is not open); empty when it is.
    QString readError() const { return m_readError; }
    ArchiveReadFailure readFailure() const { return m_readFailure; }
    // Rows the latest read stepped through, summaries and full rows alike.
    qint64 rowsRead() const { return m_rowsVisited; }
    // Rows read between two looks at the ticket.
    static constexpr qint64 batchRows = 1024;

    // One small piece of retention: summarises at most summaryStep of
    // finished minutes and hourStep of hours whose minutes are summarised,
    // and deletes at most pruneStep of full rows older than 31 days (only
    // once summarised) and a little of the summaries older than five years.
    // Answers whether work is left, so a caller can go on at its own pace.
    // While pruning is paused (the wall clock is not trusted to tell a
    // reading's age) it only summarises: summaries never lose anything.
    enum class Pruning { Allowed, Paused };
    bool retentionStep(qint64 nowUs, Pruning pruning = Pruning::Allowed);
    static constexpr std::chrono::minutes summaryStep { 60 };
    static constexpr std::chrono::minutes hourStep { 24 * 60 };
    static constexpr std::chrono::minutes pruneStep { 60 };
    static constexpr std::chrono::minutes minutePruneStep { 24 * 60 };

    // Stores per-minute summaries of a past with no full rows (a simulated
    // year for benchmarks and screenshots, in minutes' time order) with their
    // hours, in one transaction, and moves the summarised marks past them.
    // Full rows appended afterwards must be newer.
    bool importSummaries(const std::vector<ArchiveMinute>& minutes);

    // Where minutes and hours have been summarised up to (exclusive).
    qint64 summarisedToUs() const { return m_summarisedTo; }
    qint64 hoursSummarisedToUs() const { return m_hoursTo; }

    // "ok", or SQLite's findings.
    QString integrityCheck();

    static constexpr qint64 minuteUs = ArchiveSummaries::minuteUs;
    static constexpr qint64 hourUs = ArchiveSummaries::hourUs;
    // ArchiveSummaries' arithmetic, under the names its callers know.
    static qint64 minuteStart(qint64 timeUs);
    static std::vector<ArchiveMinute> summarise(const std::vector<ArchiveRow>& rows);
    static std::vector<ArchiveMinute> merge(const std::vector<ArchiveMinute>& summaries, qint64 bucketUs);

private:
    // summarise(rows(fromUs, toUs)) without holding the rows.
    std::vector<ArchiveMinute> summariseRows(qint64 fromUs, qint64 toUs);
    OpenResult checkIntegrity(const QString& path);
    OpenResult integrityOf(const QSqlDatabase& db);
    bool exec(const QString& sql);
    bool createSchema();
    bool summariseRange(qint64 fromUs, qint64 toUs, qint64 newWatermark);
    bool summariseHours(qint64 fromUs, qint64 toUs, qint64 newWatermark);
    bool storeSummaries(const QString& table, qint64 keyUs, const std::vector<ArchiveMinute>& summaries);
    std::vector<ArchiveMinute> stored(const QString& table, qint64 firstKey, qint64 endKey, qint64 keyUs);
    // The stored summaries of keys [firstKey, endKey) joined into buckets of
    // bucketUs.
    std::vector<ArchiveMinute> storedBuckets(
        const QString& table, qint64 firstKey, qint64 endKey, qint64 keyUs, qint64 bucketUs);
    // The minutes that start in a span, and up to which of them summaries
    // are stored; the rest are made from full rows.
    struct MinuteSpan {
        qint64 first = 0;
        qint64 end = 0;
        qint64 summarisedEnd = 0;
    };
    MinuteSpan minuteSpan(qint64 fromUs, qint64 toUs);
    // The summaries of the minutes that start in [fromUs, toUs), joined into
    // buckets of bucketUs.
    std::vector<ArchiveMinute> bucketsWithin(qint64 fromUs, qint64 toUs, qint64 bucketUs);
    qint64 watermark(const QString& key);
    bool setWatermark(const QString& key, qint64 value);
    // Stores `value` as the mark `key` and in `mark`, when it moved.
    bool moveWatermark(const QString& key, qint64& mark, qint64 value);
    bool fail(const QString& what, const QString& why);
    bool fail(const QString& what, const QSqlError& error);
    std::vector<ArchiveRow> rowsWithin(qint64 fromUs, qint64 toUs);
    // The least key of `table` at or above `bound`; none when there is none.
    std::optional<qint64> firstKeyFrom(const QString& table, const QString& key, qint64 bound);
    // Runs `work` in a transaction, rolled back (with the marks) when it fails.
    bool inTransaction(const std::function<bool()>& work);
    // Deletes the oldest keys of `table` below `cutoff`, at most `step` keys'
    // worth: whether more are left, none when the delete failed.
    std::optional<bool> pruneOlderThan(const QString& table, const QString& key, qint64 cutoff, qint64 step);
    void readFailed(ArchiveReadFailure failure, const QString& why);
    // Prepares, binds and runs a read; false, with the failure noted, when
    // one of them fails.
    bool runRead(QSqlQuery& query, const QString& sql, std::initializer_list<QVariant> values);
    // Notes a read that ended early on a page that could not be read.
    void endRead(const QSqlQuery& query);
    void startRead(const ReadTicket& ticket);
    // Forgets the read's ticket: retention reads through the same steps
    // and must never stop short.
    void forgetTicket();
    // Counts a row read; false when the read is to end here because its
    // ticket was superseded.
    bool goOn();

    QString m_connection;
    QSqlDatabase m_db;
    QString m_error;
    ArchiveFault m_fault = ArchiveFault::None;
    QString m_readError;
    ArchiveReadFailure m_readFailure = ArchiveReadFailure::None;
    ReadTicket m_ticket;
    bool m_dropped = false; // the read under way saw its ticket superseded
    qint64 m_rowsVisited = 0;
    qint64 m_summarisedTo = 0;
    qint64 m_hoursTo = 0;
    bool m_integrityPassed = false;
};
