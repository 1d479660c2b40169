#pragma once

#include "archivespan.h"
#include "archivestate.h"
#include "clock/clockwatch.h"
#include "readticket.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class ArchiveWorker;
struct WifiData;

// The durable archive of every reading, as the GUI thread sees it. Readings
// are collected here and committed once a second on the archive's own
// thread (one commit at a time, each taking all that waits), which also reads, summarises and prunes: a database call
// can take longer than a frame (a checkpoint, a year's read, the integrity check of a large file at opening), and none
// of it may hold up the window.
//
// Times are UTC microseconds since the epoch; callers show them in local
// time.
class Archive final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Archive)

public:
    using State = ArchiveState;
    static constexpr std::chrono::milliseconds commitInterval { 1000 };
    // How long quitting waits for the last commit.
    static constexpr std::chrono::milliseconds quitWait { 5000 };
    // Readings waiting here for the archive's thread at most; beyond it the
    // oldest are dropped (and counted), as the thread does with the ones it
    // cannot write.
    static constexpr std::size_t maxPendingRows = 86'400;

    // The clock stamps nothing here (readings come stamped); it says how old
    // the stored readings are and whether that can be believed. The
    // system's unless a test gives its own.
    explicit Archive(QObject* parent = nullptr, const Clock& clock = Clock::system());
    // Commits what is still pending and closes the file, waiting at most
    // quitWait; what is not written by then is counted on standard error.
    ~Archive() override;

    // $XDG_DATA_HOME/verdalis/co2-sensor/readings.sqlite on Linux, the same
    // under the application data folder elsewhere.
    static QString defaultPath();

    // The program's archive, which the poll appends to and the screens read
    // from; none in tests that do not set one.
    static Archive* shared();
    static void setShared(Archive* archive);

    // Opens (or creates) the file and starts the commit timer. Once only.
    void open(const QString& path = defaultPath());
    // For a program that opens the file only after its first frame is
    // painted: readings appended from now on wait in memory for open()
    // instead of being let go, and a quit before the open opens the file at
    // PATH to write them.
    void openLater(const QString& path = defaultPath());
    QString path() const { return m_path; }
    State state() const { return m_status.state; }
    // The state with its reason and the readings waiting and dropped.
    ArchiveStatus status() const;

    // Keeps one reading; it reaches the file at the next commit.
    void append(const WifiData& reading);
    void append(const ArchiveRow& row);

    // What the archive holds for [fromUs, toUs), answered later on the GUI
    // thread: full rows, or per-minute summaries (which cover every minute,
    // also those of the last 31 days not summarised yet, and the current
    // one). Readings appended before the call are included. Empty or short,
    // with the span's `error` telling why, when the archive is closed or a
    // read fails.
    // A read whose ticket is superseded before it ends is dropped where it
    // stands: it answers what it had, with the failure Superseded.
    QCoro::Task<ArchiveSpan> read(qint64 fromUs, qint64 toUs, bool perMinute, ReadTicket ticket = {});
    // Summaries joined into buckets of a whole number of minutes, aligned on
    // multiples of the bucket since the epoch (UTC): for long spans, where a
    // minute each would be far more than a chart can show. Buckets of whole
    // hours are read from hourly summaries: a year in hours is 8,760 rows.
    QCoro::Task<ArchiveSpan> read(qint64 fromUs, qint64 toUs, std::chrono::minutes bucket, ReadTicket ticket = {});

    // How long CO2 stayed at or above each of two levels in the minutes of
    // [fromUs, toUs), in buckets of a whole number of minutes aligned as
    // above (ArchiveStore::levelBuckets), answered later on the GUI thread:
    // the hours above the levels of a month without reading its 43,200
    // minutes. Readings appended before the call are included; failures and
    // superseded tickets as with read().
    QCoro::Task<ArchiveLevelSpan> readLevels(
        qint64 fromUs, qint64 toUs, std::chrono::minutes bucket, std::array<double, 2> levels, ReadTicket ticket = {});

    // Hands the time and CO2 of every full row in [fromUs, toUs) to `visit`
    // on the archive's thread, oldest first, and answers on the GUI thread
    // once all have been handed over: for analyses of a month of readings
    // that must not hold up the window. Whatever `visit` touches belongs to
    // the archive's thread until the answer. Readings appended before the
    // call are included.
    // A scan whose ticket is superseded ends early, as a read does.
    QCoro::Task<> scanCo2(
        qint64 fromUs, qint64 toUs, std::function<void(qint64 timeUs, double co2)> visit, ReadTicket ticket = {});

    // The commit tick: hands the pending readings to the archive's thread,
    // which writes them in one transaction and does a little retention. With
    // a commit still under way, the pending ones follow as soon as it ends.
    // Nothing is deleted for its age until the wall clock has kept pace with
    // the machine's own for an hour (see ClockWatch): a clock set forward by
    // a month, then put right, deletes nothing.
    void commit();
    bool commitInFlight() const { return m_inFlight; }
    // Readings appended and kept that are not in the file yet.
    qint64 unwritten() const;

    // Tests: a read-only or failed archive tries again at every commit.
    void setRetryInterval(std::chrono::milliseconds interval);

    // Answers once every call made before it has been carried out on the
    // archive's thread.
    QCoro::Task<> settled();

signals:
    void stateChanged(Archive::State state);
    void statusChanged(const ArchiveStatus& status);
    // A commit came back from the archive's thread.
    void committed();

private:
    struct Link;

    void post(std::function<void(ArchiveWorker&)> job);
    QCoro::Task<ArchiveSpan> readSpan(qint64 fromUs, qint64 toUs, qint64 bucketUs, ReadTicket ticket);
    // Runs a read on the archive's thread once the readings appended so far
    // are handed over; `unread`, with why, when the archive is not open.
    template <typename Answer> QCoro::Task<Answer> ask(Answer unread, std::function<Answer(ArchiveWorker&)> job);
    // Hands the readings appended so far to the archive's thread ahead of
    // whatever is posted next, so that a read includes them; false if the
    // archive went away meanwhile.
    QCoro::Task<bool> commitPending();
    void setStatus(const ArchiveStatus& status);
    void answer(const ArchiveStatus& status, bool fromCommit);

    static inline Archive* s_shared = nullptr;

    const Clock& m_clock;
    ClockWatch m_clockWatch;
    QString m_path;
    ArchiveStatus m_status;
    ArchiveStatus m_workerStatus;
    std::vector<ArchiveRow> m_pending;
    qint64 m_droppedPending = 0;
    bool m_inFlight = false;
    bool m_commitWanted = false;
    QTimer m_commitTimer;
    // Both let go, not deleted, when quitting cannot wait for the thread.
    QThread* m_thread = nullptr;
    QObject* m_threadContext = nullptr; // lives on m_thread
    std::unique_ptr<ArchiveWorker> m_worker; // used on m_thread only
    std::shared_ptr<Link> m_link;
};
