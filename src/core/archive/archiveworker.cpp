/*
 * Runs the archive on the worker thread. It opens the file for writing under a lock file, and
 * falls back to a read-only connection when another process holds the lock or the file cannot be
 * written. open() clears all state through close() and then calls openForWriting(). commit() holds
 * incoming rows in m_held, retries opening whenever retryDue() allows, and trims the oldest held
 * rows beyond maxHeldRows. Problems go through fail() and reportFailure(), which print once until
 * a successful commit announces recovery. Reads call openToRead() first, so a read-only or failed
 * archive still answers from a connection of its own.
 */
#include "archiveworker.h"

#include "common/console.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const QString cannotWrite
    = QStringLiteral("Archive: cannot write to %1 (%2); new readings wait in memory and are written once it works");

// The files SQLite writes besides the database in WAL mode.
const QStringList sideSuffixes { QStringLiteral("-wal"), QStringLiteral("-shm") };

// Whether the system forbids writing to a file, or making it in its folder:
// its mode, its owner, an immutable flag or a read-only mount.
bool forbidden(const QString& file)
{
    const QFileInfo info(file);
    // An existing file must itself be writable; a missing one needs a writable folder, where
    // SQLite will create it.
    return info.exists() ? !info.isWritable() : !QFileInfo(info.absolutePath()).isWritable();
}

} // namespace

ArchiveWorker::ArchiveWorker() = default;

ArchiveWorker::~ArchiveWorker()
{
    close();
}

void ArchiveWorker::reportFailure(const QString& text)
{
    // Only the first report since the last successful commit is printed; commit() clears the flag
    // once writing works again.
    if (m_failureReported)
        return;
    m_failureReported = true;
    Console::problem(text);
}

void ArchiveWorker::fail(const QString& reason, ArchiveFault fault)
{
    m_reason = reason;
    m_fault = fault;
    reportFailure(cannotWrite.arg(m_path, reason));
}

ArchiveStatus ArchiveWorker::status() const
{
    ArchiveStatus status;
    status.state = m_state;
    // A reason or fault left over from an earlier failure is not shown unless the state is still
    // Failed.
    status.reason = m_state == ArchiveState::Failed ? m_reason : QString();
    status.fault = m_state == ArchiveState::Failed ? m_fault : ArchiveFault::None;
    status.readable = m_store.isOpen();
    status.damagedCopy = m_damagedCopy;
    status.waiting = qint64(m_held.size());
    status.dropped = m_dropped;
    return status;
}

ArchiveStatus ArchiveWorker::open(const QString& path)
{
    // Closing first releases any lock and connection held for an earlier path. Setting m_lastTry
    // here makes a failed or read-only open wait a full retry interval before commit() tries
    // again.
    close();
    m_path = path;
    m_lastTry = std::chrono::steady_clock::now();
    m_state = openForWriting();
    return status();
}

std::optional<QString> ArchiveWorker::unwritableFile()
{
    // With no database yet there is nothing to check; SQLite creates all three files itself.
    if (!QFileInfo::exists(m_path))
        return std::nullopt;
    for (const QString& suffix : sideSuffixes) {
        // SQLite makes a missing one with the database's own mode, so a
        // read-only copy put back from a backup would leave it read-only
        // after the copy itself is made writable: made here first, it gets
        // the folder's usual mode instead.
        QFile side(m_path + suffix);
        if (!side.open(QIODevice::ReadWrite))
            return QStringLiteral("%1 cannot be written: %2").arg(side.fileName(), side.errorString());
    }
    QFile main(m_path);
    // ReadWrite neither truncates nor changes the database; it only proves that it can be opened
    // for writing.
    if (!main.open(QIODevice::ReadWrite))
        return main.errorString();
    return std::nullopt;
}

bool ArchiveWorker::writingForbidden() const
{
    // Called only after unwritableFile() has found a problem, to tell a permission refusal
    // (NotPermitted) from any other cause.
    return forbidden(m_path) || std::any_of(sideSuffixes.cbegin(), sideSuffixes.cend(), [this](const QString& suffix) {
        return forbidden(m_path + suffix);
    });
}

ArchiveState ArchiveWorker::openForWriting()
{
    // The lock is taken once and then kept, so later retries go straight to opening the store.
    if (!m_lock) {
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
            fail(QString::fromLatin1(QT_TRANSLATE_NOOP("ArchiveStatusLine", "its folder cannot be created")));
            return ArchiveState::Failed;
        }
        // One writer per file. A lock is stale only when the process that
        // took it is gone: never by its age, since a run lasts for weeks.
        auto lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        // A timeout of 0 means a single attempt that returns at once.
        if (!lock->tryLock(0)) {
            // LockFailedError means another process holds the lock, and this instance reads as
            // ReadOnly. Any other lock error, such as a folder without write permission, is
            // Failed, though reading still works.
            if (lock->error() == QLockFile::LockFailedError) {
                // The flag stays set, so the takeover message below is printed once this instance
                // gets the lock.
                if (!m_lockReported) {
                    m_lockReported = true;
                    qint64 pid = 0;
                    QString host, application;
                    lock->getLockInfo(&pid, &host, &application);
                    Console::problem(QStringLiteral("Archive: %1 is written by another running instance (process %2);"
                                                    " this one reads it and takes over when that one ends")
                                         .arg(m_path)
                                         .arg(pid));
                }
                openForReading();
                return ArchiveState::ReadOnly;
            }
            fail(QString::fromLatin1(QT_TRANSLATE_NOOP("ArchiveStatusLine", "its lock file cannot be created")));
            openForReading();
            return ArchiveState::Failed;
        }
        m_lock = std::move(lock);
        if (m_lockReported)
            Console::problem(QStringLiteral("Archive: the other instance ended; this one writes %1 now").arg(m_path));
    }
    // A read-only connection left by openForReading() is closed here, because m_storeWrites is
    // false, and is then reopened for writing.
    if (m_store.isOpen() && m_storeWrites)
        return ArchiveState::Writable;
    m_store.close();
    m_storeWrites = false;

    // This cheap look comes before the open, so an unwritable file costs no integrity check.
    if (const std::optional<QString> why = unwritableFile()) {
        fail(*why, writingForbidden() ? ArchiveFault::NotPermitted : ArchiveFault::Other);
        openForReading();
        return ArchiveState::Failed;
    }
    const QFileInfo before(m_path);
    // The full check is skipped only when size and modification time still match the file that
    // last passed it. Any write in between changes the time and forces a full check.
    const bool checked = m_checked && before.exists() && m_checked->first == before.size()
        && m_checked->second == before.lastModified();
    ArchiveStore::OpenResult result = m_store.open(
        m_path, ArchiveStore::Mode::Write, checked ? ArchiveStore::Check::None : ArchiveStore::Check::Full);
    // A damaged file that cannot be moved aside leaves the state Failed without a read connection.
    // Once it is moved aside, a fresh archive is opened in its place.
    if (result == ArchiveStore::OpenResult::Damaged) {
        const QString why = m_store.error();
        if (!moveAside()) {
            fail(QStringLiteral("it is damaged (%1) and cannot be moved aside").arg(why));
            return ArchiveState::Failed;
        }
        Console::problem(QStringLiteral("Archive: %1 is damaged (%2); moved aside to %3, a new archive started")
                             .arg(m_path, why, m_damagedCopy));
        result = m_store.open(m_path, ArchiveStore::Mode::Write);
    }
    // This records the file as it stands after the check, so the next retry can skip it.
    if (m_store.integrityPassed()) {
        const QFileInfo after(m_path);
        m_checked = std::make_pair(after.size(), after.lastModified());
    }
    if (result != ArchiveStore::OpenResult::Opened) {
        fail(m_store.error(), m_store.fault());
        openForReading();
        return ArchiveState::Failed;
    }
    m_storeWrites = true;
    return ArchiveState::Writable;
}

void ArchiveWorker::openForReading()
{
    // Clearing the flag makes the next openForWriting() close this connection instead of keeping
    // it.
    m_storeWrites = false;
    // The file may not exist yet while the other instance starts; reads try
    // again.
    if (QFileInfo::exists(m_path))
        m_store.open(m_path, ArchiveStore::Mode::Read);
    else
        m_store.close();
}

bool ArchiveWorker::moveAside()
{
    // Each damaged copy is kept: a name of its own, by the time it was found.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QStringLiteral(".damaged-") + stamp;
    // The loop adds -2, -3 and so on until neither the name nor its -wal or -shm neighbours exist.
    // For example, a second damaged file found in the same second gets ".damaged-STAMP-2".
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + sideSuffixes[0])
         || QFileInfo::exists(aside + sideSuffixes[1]);
         ++n)
        aside = m_path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    // The log and index files go along, so the damaged copy stays as it was.
    for (const QString& part : { QString(), sideSuffixes[0], sideSuffixes[1] }) {
        const QString from = m_path + part;
        if (!QFile::exists(from))
            continue;
        // A side file that will not move is left behind; only failing to move the database itself
        // aborts.
        if (!QFile::rename(from, aside + part) && part.isEmpty())
            return false;
    }
    m_damagedCopy = aside;
    // The checked file is gone, so its size and time no longer describe the file at m_path.
    m_checked.reset();
    return true;
}

void ArchiveWorker::hold(std::vector<ArchiveRow>&& rows)
{
    // Swapping takes over the caller's buffer without copying when nothing is held yet.
    if (m_held.empty())
        m_held.swap(rows);
    else
        m_held.insert(m_held.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    if (m_held.size() <= maxHeldRows)
        return;
    // For example, 86,400 rows held plus 10 new ones erases the 10 oldest and adds 10 to
    // m_dropped.
    const std::size_t excess = m_held.size() - maxHeldRows;
    m_held.erase(m_held.begin(), m_held.begin() + std::ptrdiff_t(excess));
    // The message prints only when no drops are waiting to be reported, so once per stretch of
    // drops until a commit reports their total.
    if (m_dropped == m_droppedReported)
        Console::problem(QStringLiteral("Archive: the oldest waiting readings are dropped: at most %1 wait in memory")
                             .arg(maxHeldRows));
    m_dropped += qint64(excess);
}

bool ArchiveWorker::retryDue()
{
    const auto now = std::chrono::steady_clock::now();
    // With no earlier try on record, a retry is due at once.
    if (m_lastTry && now - *m_lastTry < m_retryInterval)
        return false;
    m_lastTry = now;
    return true;
}

ArchiveStatus ArchiveWorker::commit(std::vector<ArchiveRow> rows, qint64 nowUs, ArchiveStore::Pruning pruning)
{
    if (m_state == ArchiveState::ReadOnly) {
        // Only the lock is tried: while another instance holds it, this one
        // keeps no readings of its own.
        if (!retryDue())
            return status();
        m_state = openForWriting();
        if (m_state == ArchiveState::ReadOnly)
            return status();
        rows.clear();
    }
    // A Closed archive ignores the rows.
    if (m_state != ArchiveState::Writable && m_state != ArchiveState::Failed)
        return status();
    // Rows are held before any retry, so they survive another failed open.
    hold(std::move(rows));
    if (m_state == ArchiveState::Failed) {
        if (!retryDue())
            return status();
        m_state = openForWriting();
        if (m_state != ArchiveState::Writable)
            return status();
    }
    // Everything held is appended together. On failure the rows stay held, and m_lastTry restarts
    // the wait for the next retry.
    if (!m_store.append(m_held)) {
        fail(m_store.error(), m_store.fault());
        m_state = ArchiveState::Failed;
        m_lastTry = std::chrono::steady_clock::now();
        return status();
    }
    m_held.clear();
    // The buffer keeps its capacity unless it grew past a third above the limit; with 86,400 that
    // is 115,200 rows.
    if (m_held.capacity() > 4 * maxHeldRows / 3)
        m_held.shrink_to_fit();
    m_reason.clear();
    m_fault = ArchiveFault::None;
    // The recovery line is printed only if a failure or unreported drops were announced before.
    if (m_failureReported || m_dropped != m_droppedReported) {
        m_failureReported = false;
        QString text = QStringLiteral("Archive: writing to %1 again").arg(m_path);
        if (m_dropped != m_droppedReported)
            text += QStringLiteral("; %1 readings could not be kept").arg(m_dropped - m_droppedReported);
        m_droppedReported = m_dropped;
        Console::problem(text);
    }
    QElapsedTimer spent;
    spent.start();
    // retentionStep runs before the time is checked, so each commit gets at least one step. The
    // loop stops when the store reports no more work or after 20 ms.
    while (m_store.retentionStep(nowUs, pruning) && spent.elapsed() < retentionBudget.count()) { }
#ifdef __GLIBC__
    // A commit's rows and statements are freed, but glibc keeps the pages of
    // this thread's heap: given back, the memory stays that of the readings.
    malloc_trim(0);
#endif
    return status();
}

void ArchiveWorker::eachCo2(
    qint64 fromUs, qint64 toUs, const std::function<void(qint64 timeUs, double co2)>& visit, const ReadTicket& ticket)
{
    // A read-only archive may have found no file at open; this retries now that the other instance
    // may have made it.
    if (m_state == ArchiveState::ReadOnly && !m_store.isOpen())
        openForReading();
    m_store.eachCo2(fromUs, toUs, visit, ticket);
}

void ArchiveWorker::openToRead()
{
    if ((m_state == ArchiveState::ReadOnly || m_state == ArchiveState::Failed) && !m_store.isOpen())
        openForReading();
}

ArchiveLevelSpan ArchiveWorker::readLevels(
    qint64 fromUs, qint64 toUs, qint64 bucketUs, std::array<double, 2> levels, const ReadTicket& ticket)
{
    openToRead();
    ArchiveLevelSpan span;
    span.buckets = m_store.levelBuckets(fromUs, toUs, bucketUs, levels, ticket);
    span.error = m_store.readError();
    span.failure = m_store.readFailure();
    return span;
}

ArchiveSpan ArchiveWorker::read(qint64 fromUs, qint64 toUs, qint64 bucketUs, const ReadTicket& ticket)
{
    openToRead();
    ArchiveSpan span;
    span.fromUs = fromUs;
    span.toUs = toUs;
    span.perMinute = bucketUs > 0;
    if (span.perMinute) {
        // The bucket is rounded down to whole minutes, with a floor of one minute: 90 s becomes 60
        // s and 30 s becomes 60 s.
        span.bucketUs = std::max(ArchiveStore::minuteUs, bucketUs / ArchiveStore::minuteUs * ArchiveStore::minuteUs);
        span.minutes = m_store.minutes(fromUs, toUs, span.bucketUs, ticket);
    } else {
        span.rows = m_store.rows(fromUs, toUs, ticket);
    }
    span.error = m_store.readError();
    span.failure = m_store.readFailure();
    return span;
}

void ArchiveWorker::close()
{
    m_store.close();
    m_storeWrites = false;
    // The lock is released only after the store is closed, so another instance cannot take over
    // while this connection is still open.
    m_lock.reset();
    m_state = ArchiveState::Closed;
}
