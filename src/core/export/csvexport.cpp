#include "csvexport.h"

#include "csvrows.h"
#include "csvsource.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFuture>
#include <QPromise>
#include <QSaveFile>
#include <QThreadPool>

#include <memory>

namespace {

// A later turn of the event loop, so that queued paint events run in between.
QCoro::Task<> nextTurn()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

[[noreturn]] void fail(const QSaveFile& file)
{
    throw ExportError(QStringLiteral("Unable to write %1: %2").arg(file.fileName(), file.errorString()));
}

void writePiece(QSaveFile& file, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.flush())
        fail(file);
}

// The commit flushes the whole file to the disk and then renames it into
// place: on a slow disk or a network folder that takes seconds, so it runs on
// a pool thread while the window goes on painting. The file is shared with
// the job, which may outlive an export given up meanwhile.
QCoro::Task<> commitAside(std::shared_ptr<QSaveFile> file)
{
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([file, promise] {
        promise->addResult(file->commit());
        promise->finish();
    });
    const bool committed = co_await future;
    if (!committed)
        fail(*file);
}

} // namespace

QCoro::Task<> CsvExport::write(QString path, CsvSource& source, std::function<void(double)> progress)
{
    const auto shared = std::make_shared<QSaveFile>(path);
    QSaveFile& file = *shared;
    if (!file.open(QIODevice::WriteOnly))
        fail(file);
    CsvRows rows;
    QString text = source.perMinute() ? CsvRows::minuteHeader() : CsvRows::fullHeader();
    text.reserve(pieceCharacters + 1024);
    double done = 0.0;
    QElapsedTimer turn;
    turn.start();
    const auto hand = [&](double share) {
        writePiece(file, text);
        text.resize(0);
        if (progress)
            progress(share);
    };

    while (true) {
        const std::optional<ArchiveSpan> batch = co_await source.next();
        if (!batch)
            break;
        const double batchEnd = source.progress();
        const std::size_t count = batch->perMinute ? batch->minutes.size() : batch->rows.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (batch->perMinute)
                rows.appendRow(text, batch->minutes[i]);
            else
                rows.appendRow(text, batch->rows[i]);
            // The clock is read every few rows only: reading it costs about
            // as much as a row.
            if ((i % 64 == 63 && turn.elapsed() >= turnBudget.count()) || text.size() >= pieceCharacters) {
                hand(done + (batchEnd - done) * double(i + 1) / double(count));
                co_await nextTurn();
                turn.restart();
            }
        }
        done = batchEnd;
        // Reading the next batch may take a turn of its own.
        if (!text.isEmpty()) {
            hand(done);
            co_await nextTurn();
            turn.restart();
        }
    }
    writePiece(file, text);
    QCoro::Task<> committing = commitAside(shared);
    co_await std::move(committing);
    if (progress)
        progress(1.0);
}

QString CsvExport::defaultFileName(qint64 fromUtcMicroseconds, qint64 toUtcMicroseconds)
{
    return fileName(QStringLiteral("co2"), fromUtcMicroseconds, toUtcMicroseconds);
}

QString CsvExport::fileName(const QString& stem, qint64 fromUtcMicroseconds, qint64 toUtcMicroseconds)
{
    const auto local = [](qint64 us) {
        return QDateTime::fromMSecsSinceEpoch(us / 1000, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd_HHmm"));
    };
    return QStringLiteral("%1-%2-%3.csv").arg(stem, local(fromUtcMicroseconds), local(toUtcMicroseconds));
}
