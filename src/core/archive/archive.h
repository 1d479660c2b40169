#pragma once

#include "archivespan.h"
#include "archivestate.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class ArchiveWorker;
struct WifiData;

// The durable archive of every reading, as the GUI thread sees it. Readings
// are collected here and committed once a second on the archive's own
// thread, which also reads, summarises and prunes: a database call can take
// longer than a frame (a checkpoint, a year's read, the integrity check of a
// large file at opening), and none of it may hold up the window.
//
// Times are UTC microseconds since the epoch; callers show them in local
// time.
class Archive final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Archive)

public:
    using State = ArchiveState;
    static constexpr std::chrono::milliseconds commitInterval { 1000 };

    explicit Archive(QObject* parent = nullptr);
    // Commits what is still pending and closes the file.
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
    QString path() const { return m_path; }
    State state() const { return m_state; }

    // Keeps one reading; it reaches the file at the next commit.
    void append(const WifiData& reading);
    void append(const ArchiveRow& row);

    // What the archive holds for [fromUs, toUs), answered later on the GUI
    // thread: full rows, or per-minute summaries (which cover every minute,
    // also those of the last 31 days not summarised yet, and the current
    // one). Readings appended before the call are included. Empty when the
    // archive is closed or cannot be read.
    QCoro::Task<ArchiveSpan> read(qint64 fromUs, qint64 toUs, bool perMinute);
    // Summaries joined into buckets of a whole number of minutes, aligned on
    // multiples of the bucket since the epoch (UTC): for long spans, where a
    // minute each would be far more than a chart can show. Buckets of whole
    // hours are read from hourly summaries: a year in hours is 8,760 rows.
    QCoro::Task<ArchiveSpan> read(qint64 fromUs, qint64 toUs, std::chrono::minutes bucket);

    // Hands the time and CO2 of every full row in [fromUs, toUs) to `visit`
    // on the archive's thread, oldest first, and answers on the GUI thread
    // once all have been handed over: for analyses of a month of readings
    // that must not hold up the window. Whatever `visit` touches belongs to
    // the archive's thread until the answer. Readings appended before the
    // call are included.
    QCoro::Task<> scanCo2(qint64 fromUs, qint64 toUs, std::function<void(qint64 timeUs, double co2)> visit);

    // The commit tick: hands the pending readings to the archive's thread,
    // which writes them in one transaction and does a little retention.
    void commit();

    // Answers once every call made before it has been carried out on the
    // archive's thread.
    QCoro::Task<> settled();

signals:
    void stateChanged(Archive::State state);

private:
    void post(std::function<void(ArchiveWorker&)> job);
    QCoro::Task<ArchiveSpan> readSpan(qint64 fromUs, qint64 toUs, qint64 bucketUs);
    void setState(State state);

    static inline Archive* s_shared = nullptr;

    QString m_path;
    State m_state = State::Closed;
    std::vector<ArchiveRow> m_pending;
    QTimer m_commitTimer;
    QThread m_thread;
    QObject* m_threadContext = nullptr; // lives on m_thread
    std::unique_ptr<ArchiveWorker> m_worker; // used on m_thread only
};
