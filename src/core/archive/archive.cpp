/*
 * Holds readings on the GUI thread and hands them to an ArchiveWorker on a thread of its own,
 * which writes them to the SQLite file and answers queries. Every job goes through post() as a
 * queued call on a context object that lives on that thread, so jobs run one at a time in the
 * order they were posted. A timer swaps out the pending rows and posts them as a commit. The
 * worker's status comes back through the shared Link, which the destructor cuts before the Archive
 * goes away. Reads first get pending rows committed, so that they see every reading given so far,
 * then post the query and await its answer.
 */
#include "archive.h"

#include "archiveworker.h"
#include "common/localtime.h"
#include "sensor/wifidata.h"

#include "common/console.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QStandardPaths>

#include <atomic>
#include <mutex>

// What the archive's thread shares with the GUI thread's side: where the
// answers go (nowhere once quitting gave up waiting) and how many readings
// it was given that are not in the file yet.
struct Archive::Link {
    std::mutex mutex;
    Archive* archive = nullptr;
    // Raised on the GUI side when rows are posted and lowered by the worker once they are written,
    // dropped or let go. It is atomic because both threads change it.
    std::atomic<qint64> unwritten { 0 };

    // The mutex keeps the destructor from clearing archive between the check and the queued call.
    // The call has archive as its context, so Qt drops it if the Archive is deleted before it
    // runs.
    void answer(const ArchiveStatus& status, bool fromCommit)
    {
        const std::lock_guard lock(mutex);
        if (archive)
            QMetaObject::invokeMethod(
                archive, [archive = archive, status, fromCommit] { archive->answer(status, fromCommit); },
                Qt::QueuedConnection);
    }
};

// The thread is not started here; no job is posted until open().
Archive::Archive(QObject* parent, const Clock& clock)
    : QObject(parent)
    , m_clock(clock)
    , m_thread(new QThread)
    , m_threadContext(new QObject)
    , m_worker(std::make_unique<ArchiveWorker>())
    , m_link(std::make_shared<Link>())
{
    m_link->archive = this;
    m_thread->setObjectName(QStringLiteral("archive"));
    m_commitTimer.setInterval(commitInterval);
    connect(&m_commitTimer, &QTimer::timeout, this, &Archive::commit);
}

Archive::~Archive()
{
    if (s_shared == this)
        s_shared = nullptr;
    // Readings that came before the file was opened are written now.
    if (!m_thread->isRunning() && !m_pending.empty() && m_status.state == State::Opening)
        open(m_path);
    // Only an archive that was never opened gets here without a running thread, so nothing needs
    // waiting for.
    if (!m_thread->isRunning()) {
        delete m_threadContext;
        delete m_thread;
        return;
    }
    // Stopped first, so no commit from the timer can follow the final one.
    m_commitTimer.stop();
    // The last commit goes whether or not one is under way.
    std::vector<ArchiveRow> rows;
    rows.swap(m_pending);
    // Counted before posting, so the figure reported below includes these rows until the worker
    // accounts for them.
    m_link->unwritten += qint64(rows.size());
    const qint64 nowUs = m_clock.now().wall.microsecondsSinceEpoch();
    post([link = m_link, rows = std::move(rows), nowUs](ArchiveWorker& worker) mutable {
        // A read-only instance has nothing of its own to write; a failed
        // archive gets one more try at once.
        if (worker.state() == ArchiveState::ReadOnly) {
            worker.close();
            QThread::currentThread()->quit();
            return;
        }
        worker.setRetryInterval(std::chrono::milliseconds(0));
        // given also counts rows the worker still holds from earlier commits. For example, 10 new
        // rows plus 4 held, with 4 still waiting afterwards, lowers unwritten by 10.
        const qint64 given = qint64(rows.size()) + qint64(worker.heldRows());
        // Quitting is no time to delete: retention waits for the next run.
        const ArchiveStatus status = worker.commit(std::move(rows), nowUs, ArchiveStore::Pruning::Paused);
        link->unwritten -= given - status.waiting;
        worker.close();
        QThread::currentThread()->quit();
    });
    // The wait is bounded by quitWait, so quitting never hangs on a slow disk.
    const bool finished = m_thread->wait(QDeadlineTimer(quitWait));
    {
        // After this, no answer from the worker can be queued to this object.
        const std::lock_guard lock(m_link->mutex);
        m_link->archive = nullptr;
    }
    const qint64 unwritten = m_link->unwritten;
    if (!finished) {
        // The thread may be in the middle of a long write: it is left to it,
        // with everything it uses, as the process ends. WAL keeps the file
        // sound whenever the process stops.
        Console::problem(QStringLiteral("Archive: %1 readings were not written: the archive did not finish within %2 s")
                             .arg(unwritten)
                             .arg(std::chrono::duration_cast<std::chrono::seconds>(quitWait).count()));
        (void)m_worker.release();
        return;
    }
    if (unwritten > 0)
        Console::problem(QStringLiteral("Archive: %1 readings were not written: %2 could not be written")
                             .arg(unwritten)
                             .arg(m_path));
    delete m_threadContext;
    delete m_thread;
}

QString Archive::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/readings.sqlite");
}

Archive* Archive::shared()
{
    return s_shared;
}

void Archive::setShared(Archive* archive)
{
    s_shared = archive;
}

void Archive::post(std::function<void(ArchiveWorker&)> job)
{
    // The worker is passed as a raw pointer; it stays valid while m_worker owns it.
    QMetaObject::invokeMethod(
        m_threadContext, [worker = m_worker.get(), job = std::move(job)] { job(*worker); }, Qt::QueuedConnection);
}

ArchiveStatus Archive::status() const
{
    // The figure shown adds the GUI side's rows to the worker's. For example, 3 waiting in the
    // worker and 5 pending here shows 8 waiting.
    ArchiveStatus status = m_workerStatus;
    status.waiting += qint64(m_pending.size());
    status.dropped += m_droppedPending;
    return status;
}

qint64 Archive::unwritten() const
{
    return m_link->unwritten + qint64(m_pending.size());
}

void Archive::setStatus(const ArchiveStatus& status)
{
    const State before = m_workerStatus.state;
    m_workerStatus = status;
    // A read-only instance writes none of its own readings, so the rows held here are let go.
    if (status.state == State::ReadOnly)
        m_pending.clear();
    if (status.state != before)
        emit stateChanged(status.state);
    const ArchiveStatus shown = this->status();
    // statusChanged fires only when the combined figure differs from the last one shown.
    if (shown != m_status) {
        m_status = shown;
        emit statusChanged(m_status);
    }
}

void Archive::answer(const ArchiveStatus& status, bool fromCommit)
{
    if (fromCommit)
        m_inFlight = false;
    setStatus(status);
    if (fromCommit)
        emit committed();
    // A commit that was asked for while another was in flight runs now that the earlier one has
    // answered.
    if (!m_inFlight && m_commitWanted) {
        m_commitWanted = false;
        commit();
    }
}

void Archive::open(const QString& path)
{
    // Only the first open() takes effect; the path cannot be changed while the thread runs.
    if (m_thread->isRunning())
        return;
    m_path = path;
    ArchiveStatus opening;
    opening.state = State::Opening;
    setStatus(opening);
    // Moved before the thread starts, so the first posted job already runs on the archive's
    // thread.
    m_threadContext->moveToThread(m_thread);
    m_thread->start();
    post([link = m_link, path](ArchiveWorker& worker) { link->answer(worker.open(path), false); });
    m_commitTimer.start();
}

void Archive::openLater(const QString& path)
{
    // Marks the archive as Opening without starting the thread, so append() keeps readings. If the
    // Archive is destroyed still in that state with readings pending, the destructor opens the
    // file and writes them.
    if (m_thread->isRunning() || m_workerStatus.state != State::Closed)
        return;
    m_path = path;
    ArchiveStatus opening;
    opening.state = State::Opening;
    setStatus(opening);
}

void Archive::setRetryInterval(std::chrono::milliseconds interval)
{
    // While the thread runs, the worker is changed only through a posted job; before that, no
    // other thread touches it.
    if (m_thread->isRunning())
        post([interval](ArchiveWorker& worker) { worker.setRetryInterval(interval); });
    else
        m_worker->setRetryInterval(interval);
}

void Archive::append(const WifiData& reading)
{
    append(ArchiveRow { reading.czas.microsecondsSinceEpoch(), reading.co2, reading.humi, reading.temp, reading.far });
}

void Archive::append(const ArchiveRow& row)
{
    const State state = m_workerStatus.state;
    // Readings given while Closed or ReadOnly are dropped without being counted.
    if (state != State::Opening && state != State::Writable && state != State::Failed)
        return;
    m_pending.push_back(row);
    // With maxPendingRows of 800, for example, trimming starts at 901 rows and drops the 101
    // oldest, leaving 800.
    if (m_pending.size() > maxPendingRows + maxPendingRows / 8) {
        // Dropped a slice at a time, so a flood costs no shift per reading.
        const std::size_t excess = m_pending.size() - maxPendingRows;
        m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(excess));
        // Only the first drop is reported; later ones only add to the dropped count.
        if (m_droppedPending == 0)
            Console::problem(
                QStringLiteral("Archive: the oldest waiting readings are dropped: the archive does not keep up"));
        m_droppedPending += qint64(excess);
    }
}

void Archive::commit()
{
    if (!m_thread->isRunning())
        return;
    // Only one commit is in flight at a time. A commit asked for meanwhile is remembered and run
    // by answer().
    if (m_inFlight) {
        m_commitWanted = true;
        return;
    }
    m_inFlight = true;
    const Instant now = m_clock.now();
    m_clockWatch.observe(now);
    const qint64 nowUs = now.wall.microsecondsSinceEpoch();
    // The archive prunes old rows only while the clock watch trusts the wall time.
    const ArchiveStore::Pruning pruning
        = m_clockWatch.wallTrusted(now) ? ArchiveStore::Pruning::Allowed : ArchiveStore::Pruning::Paused;
    std::vector<ArchiveRow> rows;
    rows.swap(m_pending);
    // The next second brings about as many: room for them at once.
    m_pending.reserve(rows.size());
    m_link->unwritten += qint64(rows.size());
    post([link = m_link, rows = std::move(rows), nowUs, pruning](ArchiveWorker& worker) mutable {
        const qint64 given = qint64(rows.size()) + qint64(worker.heldRows());
        const ArchiveStatus status = worker.commit(std::move(rows), nowUs, pruning);
        // Written, dropped, or let go by a read-only instance: no longer
        // waiting to be written.
        link->unwritten -= given - status.waiting;
        link->answer(status, true);
    });
}

QCoro::Task<ArchiveSpan> Archive::read(qint64 fromUs, qint64 toUs, bool perMinute, ReadTicket ticket)
{
    // A per-minute read uses a bucket of 60,000,000 µs; otherwise the bucket is 0.
    return readSpan(
        fromUs, toUs, perMinute ? std::chrono::microseconds(std::chrono::minutes(1)).count() : 0, std::move(ticket));
}

QCoro::Task<ArchiveSpan> Archive::read(qint64 fromUs, qint64 toUs, std::chrono::minutes bucket, ReadTicket ticket)
{
    // Buckets shorter than a minute are raised to one minute.
    return readSpan(
        fromUs, toUs, std::chrono::microseconds(std::max(bucket, std::chrono::minutes(1))).count(), std::move(ticket));
}

template <typename Answer> QCoro::Task<Answer> Archive::ask(Answer unread, std::function<Answer(ArchiveWorker&)> job)
{
    const auto notOpen = [&unread](const QString& why) {
        unread.error = why;
        unread.failure = ArchiveReadFailure::NotOpen;
        return std::move(unread);
    };
    if (!m_thread->isRunning())
        co_return notOpen(QStringLiteral("the archive is not open"));
    // The commit is posted before the read, and jobs run in order, so the read sees every reading
    // given so far.
    QCoro::Task<bool> flushing = commitPending();
    const bool open = co_await std::move(flushing);
    // A false result means the Archive was destroyed while waiting for a commit.
    if (!open)
        co_return notOpen(QStringLiteral("the archive was closed"));
    // The answer goes back by pointer: a year of minutes is tens of
    // megabytes and is never copied.
    auto promise = std::make_shared<QPromise<std::shared_ptr<Answer>>>();
    QFuture<std::shared_ptr<Answer>> future = promise->future();
    promise->start();
    post([promise, job = std::move(job)](ArchiveWorker& worker) {
        promise->addResult(std::make_shared<Answer>(job(worker)));
        promise->finish();
    });
    const std::shared_ptr<Answer> answer = co_await future;
    co_return std::move(*answer);
}

QCoro::Task<ArchiveSpan> Archive::readSpan(qint64 fromUs, qint64 toUs, qint64 bucketUs, ReadTicket ticket)
{
    // The first argument is the answer returned when the archive is not open; it carries the
    // requested span and bucket.
    return ask<ArchiveSpan>(ArchiveSpan { fromUs, toUs, bucketUs > 0, {}, {}, bucketUs, {}, ArchiveReadFailure::None },
        [fromUs, toUs, bucketUs, ticket](
            ArchiveWorker& worker) { return worker.read(fromUs, toUs, bucketUs, ticket); });
}

QCoro::Task<ArchiveLevelSpan> Archive::readLevels(
    qint64 fromUs, qint64 toUs, std::chrono::minutes bucket, std::array<double, 2> levels, ReadTicket ticket)
{
    const qint64 bucketUs = std::chrono::microseconds(std::max(bucket, std::chrono::minutes(1))).count();
    return ask<ArchiveLevelSpan>({}, [fromUs, toUs, bucketUs, levels, ticket](ArchiveWorker& worker) {
        return worker.readLevels(fromUs, toUs, bucketUs, levels, ticket);
    });
}

QCoro::Task<> Archive::scanCo2(
    qint64 fromUs, qint64 toUs, std::function<void(qint64 timeUs, double co2)> visit, ReadTicket ticket)
{
    if (!m_thread->isRunning())
        co_return;
    QCoro::Task<bool> flushing = commitPending();
    const bool open = co_await std::move(flushing);
    if (!open)
        co_return;
    // visit is called on the archive's thread, not on the caller's.
    post([fromUs, toUs, visit = std::move(visit), ticket](
             ArchiveWorker& worker) { worker.eachCo2(fromUs, toUs, visit, ticket); });
    // The archive's thread takes its jobs in order: once it is settled, the scan is done.
    QCoro::Task<> done = settled();
    co_await std::move(done);
}

QCoro::Task<bool> Archive::commitPending()
{
    // With nothing pending, there is nothing to wait for or send.
    if (m_pending.empty())
        co_return true;
    // They go with the next commit, after the one under way.
    QPointer<Archive> self(this);
    // The loop runs again because the committed signal may itself have started a commit that was
    // wanted.
    while (self && m_inFlight)
        co_await qCoro(this, &Archive::committed);
    if (!self)
        co_return false;
    // The wanted commit run by answer() may already have taken every pending row.
    if (!m_pending.empty())
        commit();
    co_return true;
}

QCoro::Task<> Archive::settled()
{
    if (!m_thread->isRunning())
        co_return;
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    // The no-op job finishes only after every job posted before it, which makes this a barrier.
    post([promise](ArchiveWorker&) { promise->finish(); });
    co_await future;
}
