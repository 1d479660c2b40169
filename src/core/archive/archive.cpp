#include "archive.h"

#include "archiveworker.h"
#include "common/localtime.h"
#include "sensor/wifidata.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QStandardPaths>

Archive::Archive(QObject* parent)
    : QObject(parent)
    , m_threadContext(new QObject)
    , m_worker(std::make_unique<ArchiveWorker>())
{
    m_thread.setObjectName(QStringLiteral("archive"));
    m_commitTimer.setInterval(commitInterval);
    connect(&m_commitTimer, &QTimer::timeout, this, &Archive::commit);
}

Archive::~Archive()
{
    if (s_shared == this)
        s_shared = nullptr;
    if (m_thread.isRunning()) {
        m_commitTimer.stop();
        commit();
        post([](ArchiveWorker& worker) {
            worker.close();
            QThread::currentThread()->quit();
        });
        m_thread.wait();
    }
    delete m_threadContext;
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
    QMetaObject::invokeMethod(
        m_threadContext, [worker = m_worker.get(), job = std::move(job)] { job(*worker); }, Qt::QueuedConnection);
}

void Archive::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (m_state == State::ReadOnly)
        m_pending.clear();
    emit stateChanged(m_state);
}

void Archive::open(const QString& path)
{
    if (m_thread.isRunning())
        return;
    m_path = path;
    setState(State::Opening);
    m_threadContext->moveToThread(&m_thread);
    m_thread.start();
    post([this, path](ArchiveWorker& worker) {
        const State state = worker.open(path);
        QMetaObject::invokeMethod(
            this, [this, state] { setState(state); }, Qt::QueuedConnection);
    });
    m_commitTimer.start();
}

void Archive::append(const WifiData& reading)
{
    append(ArchiveRow { reading.czas.microsecondsSinceEpoch(), reading.co2, reading.humi, reading.temp, reading.far });
}

void Archive::append(const ArchiveRow& row)
{
    if (m_state == State::Opening || m_state == State::Writable || m_state == State::Failed)
        m_pending.push_back(row);
}

void Archive::commit()
{
    if (!m_thread.isRunning())
        return;
    const qint64 nowUs = LocalTime::now().microsecondsSinceEpoch();
    std::vector<ArchiveRow> rows;
    rows.swap(m_pending);
    post([this, rows = std::move(rows), nowUs](ArchiveWorker& worker) mutable {
        const State state = worker.commit(std::move(rows), nowUs);
        QMetaObject::invokeMethod(
            this, [this, state] { setState(state); }, Qt::QueuedConnection);
    });
}

QCoro::Task<ArchiveSpan> Archive::read(qint64 fromUs, qint64 toUs, bool perMinute)
{
    return readSpan(fromUs, toUs, perMinute ? std::chrono::microseconds(std::chrono::minutes(1)).count() : 0);
}

QCoro::Task<ArchiveSpan> Archive::read(qint64 fromUs, qint64 toUs, std::chrono::minutes bucket)
{
    return readSpan(fromUs, toUs, std::chrono::microseconds(std::max(bucket, std::chrono::minutes(1))).count());
}

QCoro::Task<ArchiveSpan> Archive::readSpan(qint64 fromUs, qint64 toUs, qint64 bucketUs)
{
    if (!m_thread.isRunning())
        co_return ArchiveSpan { fromUs, toUs, bucketUs > 0, {}, {}, bucketUs };
    if (!m_pending.empty())
        commit();
    // The span goes back by pointer: a year of minutes is tens of megabytes
    // and is never copied.
    auto promise = std::make_shared<QPromise<std::shared_ptr<ArchiveSpan>>>();
    QFuture<std::shared_ptr<ArchiveSpan>> future = promise->future();
    promise->start();
    post([promise, fromUs, toUs, bucketUs](ArchiveWorker& worker) {
        promise->addResult(std::make_shared<ArchiveSpan>(worker.read(fromUs, toUs, bucketUs)));
        promise->finish();
    });
    const std::shared_ptr<ArchiveSpan> span = co_await future;
    co_return std::move(*span);
}

QCoro::Task<> Archive::scanCo2(qint64 fromUs, qint64 toUs, std::function<void(qint64 timeUs, double co2)> visit)
{
    if (!m_thread.isRunning())
        co_return;
    if (!m_pending.empty())
        commit();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    post([promise, fromUs, toUs, visit = std::move(visit)](ArchiveWorker& worker) {
        worker.eachCo2(fromUs, toUs, visit);
        promise->finish();
    });
    co_await future;
}

QCoro::Task<> Archive::settled()
{
    if (!m_thread.isRunning())
        co_return;
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    post([promise](ArchiveWorker&) { promise->finish(); });
    co_await future;
}
