#include "archiveworker.h"

#include "common/console.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

const QString damagedSuffix = QStringLiteral(".damaged");

} // namespace

ArchiveWorker::ArchiveWorker() = default;

ArchiveWorker::~ArchiveWorker()
{
    close();
}

void ArchiveWorker::reportFailure(const QString& text)
{
    if (m_failureReported)
        return;
    m_failureReported = true;
    Console::problem(text);
}

ArchiveState ArchiveWorker::open(const QString& path)
{
    close();
    m_path = path;
    m_state = openForWriting();
    return m_state;
}

ArchiveState ArchiveWorker::openForWriting()
{
    const QString cannotWrite
        = QStringLiteral("Archive: cannot write to %1 (%2); new readings wait in memory and are written once it works");
    if (!m_lock) {
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
            reportFailure(cannotWrite.arg(m_path, QStringLiteral("its folder cannot be created")));
            return ArchiveState::Failed;
        }
        // One writer per file. A lock is stale only when the process that
        // took it is gone: never by its age, since a run lasts for weeks.
        auto lock = std::make_unique<QLockFile>(m_path + QStringLiteral(".lock"));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError) {
                qint64 pid = 0;
                QString host, application;
                lock->getLockInfo(&pid, &host, &application);
                Console::problem(QStringLiteral("Archive: %1 is written by another running instance (process %2);"
                                                " this one reads it and does not write")
                                     .arg(m_path)
                                     .arg(pid));
                return openForReading();
            }
            reportFailure(cannotWrite.arg(m_path, QStringLiteral("its lock file cannot be created")));
            return ArchiveState::Failed;
        }
        m_lock = std::move(lock);
    }
    if (m_store.isOpen())
        return ArchiveState::Writable;

    ArchiveStore::OpenResult result = m_store.open(m_path, ArchiveStore::Mode::Write);
    if (result == ArchiveStore::OpenResult::Damaged) {
        const QString why = m_store.error();
        if (!moveAside()) {
            reportFailure(
                cannotWrite.arg(m_path, QStringLiteral("it is damaged (%1) and cannot be moved aside").arg(why)));
            return ArchiveState::Failed;
        }
        Console::problem(QStringLiteral("Archive: %1 is damaged (%2); moved aside to %3, a new archive started")
                             .arg(m_path, why, m_path + damagedSuffix));
        result = m_store.open(m_path, ArchiveStore::Mode::Write);
    }
    if (result != ArchiveStore::OpenResult::Opened) {
        reportFailure(cannotWrite.arg(m_path, m_store.error()));
        return ArchiveState::Failed;
    }
    return ArchiveState::Writable;
}

ArchiveState ArchiveWorker::openForReading()
{
    // The file may not exist yet while the other instance starts; reads try
    // again.
    m_store.open(m_path, ArchiveStore::Mode::Read);
    return ArchiveState::ReadOnly;
}

bool ArchiveWorker::moveAside()
{
    // The log and index files go along, so the damaged copy stays as it was.
    for (const QString& part : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        const QString from = m_path + part;
        if (!QFile::exists(from))
            continue;
        const QString to = m_path + damagedSuffix + part;
        QFile::remove(to);
        if (!QFile::rename(from, to) && part.isEmpty())
            return false;
    }
    return true;
}

ArchiveState ArchiveWorker::commit(std::vector<ArchiveRow> rows, qint64 nowUs)
{
    if (m_state != ArchiveState::Writable && m_state != ArchiveState::Failed)
        return m_state;
    m_held.insert(m_held.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    if (m_held.size() > maxHeldRows)
        m_held.erase(m_held.begin(), m_held.begin() + std::ptrdiff_t(m_held.size() - maxHeldRows));
    if (m_state == ArchiveState::Failed) {
        m_state = openForWriting();
        if (m_state != ArchiveState::Writable)
            return m_state;
    }
    if (!m_store.append(m_held)) {
        reportFailure(QStringLiteral("Archive: cannot write to %1 (%2); new readings wait in memory and are written "
                                     "once it works")
                          .arg(m_path, m_store.error()));
        m_state = ArchiveState::Failed;
        return m_state;
    }
    m_held.clear();
    if (m_failureReported) {
        m_failureReported = false;
        Console::problem(QStringLiteral("Archive: writing to %1 again").arg(m_path));
    }
    QElapsedTimer spent;
    spent.start();
    while (m_store.retentionStep(nowUs) && spent.elapsed() < retentionBudget.count()) { }
    return m_state;
}

void ArchiveWorker::eachCo2(qint64 fromUs, qint64 toUs, const std::function<void(qint64 timeUs, double co2)>& visit)
{
    if (m_state == ArchiveState::ReadOnly && !m_store.isOpen())
        openForReading();
    m_store.eachCo2(fromUs, toUs, visit);
}

ArchiveSpan ArchiveWorker::read(qint64 fromUs, qint64 toUs, qint64 bucketUs)
{
    if (m_state == ArchiveState::ReadOnly && !m_store.isOpen())
        openForReading();
    ArchiveSpan span;
    span.fromUs = fromUs;
    span.toUs = toUs;
    span.perMinute = bucketUs > 0;
    if (span.perMinute) {
        span.bucketUs = std::max(ArchiveStore::minuteUs, bucketUs / ArchiveStore::minuteUs * ArchiveStore::minuteUs);
        span.minutes = m_store.minutes(fromUs, toUs, span.bucketUs);
    } else {
        span.rows = m_store.rows(fromUs, toUs);
    }
    return span;
}

void ArchiveWorker::close()
{
    m_store.close();
    m_lock.reset();
    m_state = ArchiveState::Closed;
}
