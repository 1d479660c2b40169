#pragma once

#include "archivespan.h"
#include "archivestate.h"
#include "archivestore.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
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
    // many (a day at one a second); beyond it the oldest are dropped.
    static constexpr std::size_t maxHeldRows = 86'400;
    // Retention runs after each commit for at most this long.
    static constexpr std::chrono::milliseconds retentionBudget { 20 };

    ArchiveWorker();
    ~ArchiveWorker();

    ArchiveState open(const QString& path);
    // Writes the rows (and any held back before), then a little retention.
    ArchiveState commit(std::vector<ArchiveRow> rows, qint64 nowUs);
    // Full rows with a bucket of 0, summaries otherwise.
    ArchiveSpan read(qint64 fromUs, qint64 toUs, qint64 bucketUs);
    // Hands the time and CO2 of each full row in [fromUs, toUs) to `visit`,
    // oldest first.
    void eachCo2(qint64 fromUs, qint64 toUs, const std::function<void(qint64 timeUs, double co2)>& visit);
    void close();

    std::size_t heldRows() const { return m_held.size(); }

private:
    ArchiveState openForWriting();
    ArchiveState openForReading();
    bool moveAside();
    void reportFailure(const QString& text);

    QString m_path;
    ArchiveStore m_store;
    std::unique_ptr<QLockFile> m_lock;
    std::vector<ArchiveRow> m_held;
    ArchiveState m_state = ArchiveState::Closed;
    bool m_failureReported = false;
};
