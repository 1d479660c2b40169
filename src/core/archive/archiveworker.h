#pragma once

#include "archivespan.h"
#include "archivestate.h"
#include "archivestore.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// The archive's side of the worker thread: the one writer's lock, opening
// (with a damaged file moved aside), committing the rows the GUI thread
// hands over, retention and reads. Every call runs on the worker thread; the
// answers go back to the GUI thread. Faults are reported on standard error,
// once each until the archive works again.
class ArchiveWorker final {
    Q_DISABLE_COPY_MOVE(ArchiveWorker)

public:
    // While the file cannot be written, readings wait in memory up to this
    // many (a day at one a second, 3.5 MB); beyond it the oldest are dropped.
    static constexpr std::size_t maxHeldRows = 86'400;
    // Retention runs after each commit for at most this long.
    static constexpr std::chrono::milliseconds retentionBudget { 20 };
    // How often a read-only instance tries to take the writer's lock, and a
    // file that cannot be written is tried again: often enough that writing
    // resumes within seconds, seldom enough to cost nothing meanwhile.
    static constexpr std::chrono::milliseconds retryInterval { 3000 };

    ArchiveWorker();
    ~ArchiveWorker();

    ArchiveStatus open(const QString& path);
    // Writes the rows (and any held back before), then a little retention.
    // A read-only or failed archive tries again here when a retry is due.
    ArchiveStatus commit(std::vector<ArchiveRow> rows, qint64 nowUs, ArchiveStore::Pruning pruning);
    // Full rows with a bucket of 0, summaries otherwise; dropped where it
    // stands once its ticket is superseded.
    ArchiveSpan read(qint64 fromUs, qint64 toUs, qint64 bucketUs, const ReadTicket& ticket = {});
    // The minutes above two levels, in buckets of bucketUs.
    ArchiveLevelSpan readLevels(
        qint64 fromUs, qint64 toUs, qint64 bucketUs, std::array<double, 2> levels, const ReadTicket& ticket = {});
    // Hands the time and CO2 of each full row in [fromUs, toUs) to `visit`,
    // oldest first.
    void eachCo2(qint64 fromUs, qint64 toUs, const std::function<void(qint64 timeUs, double co2)>& visit,
        const ReadTicket& ticket = {});
    void close();

    std::size_t heldRows() const { return m_held.size(); }
    ArchiveState state() const { return m_state; }
    // Tests try again at every commit instead of waiting.
    void setRetryInterval(std::chrono::milliseconds interval) { m_retryInterval = interval; }

private:
    ArchiveState openForWriting();
    void openForReading();
    // A read-only or failed archive reads through a connection of its own.
    void openToRead();
    // A cheap look at the files SQLite will write (no database opened):
    // a reason when one of them cannot be written.
    std::optional<QString> unwritableFile();
    bool moveAside();
    void hold(std::vector<ArchiveRow>&& rows);
    bool retryDue();
    void fail(const QString& reason, ArchiveFault fault = ArchiveFault::Other);
    // Whether the database or a file beside it may not be written to.
    bool writingForbidden() const;
    void reportFailure(const QString& text);
    ArchiveStatus status() const;

    QString m_path;
    ArchiveStore m_store;
    bool m_storeWrites = false; // m_store is open for writing, not only reading
    std::unique_ptr<QLockFile> m_lock;
    std::vector<ArchiveRow> m_held;
    ArchiveState m_state = ArchiveState::Closed;
    QString m_reason;
    ArchiveFault m_fault = ArchiveFault::None;
    QString m_damagedCopy;
    qint64 m_dropped = 0;
    qint64 m_droppedReported = 0;
    bool m_failureReported = false;
    bool m_lockReported = false;
    // The file that last passed the integrity check, as it was then: a retry
    // of the same file skips the check, which reads all of it.
    std::optional<std::pair<qint64, QDateTime>> m_checked;
    std::chrono::milliseconds m_retryInterval = retryInterval;
    std::optional<std::chrono::steady_clock::time_point> m_lastTry;
};
