#include "fileutils.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>
#include <QHash>
#include <QObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>

namespace {

// Lets saves queue behind the one that is writing: it signals each time the
// writer's place becomes free.
class WriterSlot final : public QObject {
    Q_OBJECT

public:
    bool busy = false;

    void release()
    {
        busy = false;
        emit released();
    }

signals:
    void released();
};

WriterSlot& writerSlot()
{
    static WriterSlot slot;
    return slot;
}

// Presses are numbered in order; for each file, the newest press that has
// its path and waits for (or holds) the writer's place.
quint64 lastPress = 0;
QHash<QString, quint64>& newestReady()
{
    static QHash<QString, quint64> presses;
    return presses;
}

// A later turn of the event loop, so that queued paint events run in between.
QCoro::Task<> nextTurn() { co_await QCoro::sleepFor(std::chrono::milliseconds(0)); }

bool isUsableDirectory(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
#ifndef Q_OS_WIN
    // An unset home, or "/" as home, gives "//Documents": no user's documents.
    if (path.startsWith(QLatin1String("//")))
        return false;
#endif
    return true;
}

QCoro::Task<> writeInChunks(const QString& path, const QString& text)
{
    // A temporary file beside the day file, renamed over it only once all of
    // it is written: a crash or a full disk never leaves a cut-off log where
    // the previous complete one was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(QStringLiteral("Unable to write %1: %2").arg(path, file.errorString()));
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = std::min(FileUtils::writeChunk, text.size() - at);
        // A chunk never ends between the two halves of a surrogate pair, so
        // each piece converts to UTF-8 on its own.
        if (at + length < text.size() && text.at(at + length - 1).isHighSurrogate())
            --length;
        const QByteArray bytes = QStringView(text).sliced(at, length).toUtf8();
        if (file.write(bytes) != bytes.size())
            throw FileWriteError(QStringLiteral("Unable to write %1: %2").arg(path, file.errorString()));
        at += length;
        co_await nextTurn();
    }
    if (!file.commit())
        throw FileWriteError(QStringLiteral("Unable to write %1: %2").arg(path, file.errorString()));
}

} // namespace

QCoro::Task<QString> FileUtils::getFilePath()
{
    // Completes on a later turn on every platform, as the lookup does where
    // it is asynchronous, so callers see one behaviour everywhere.
    co_await nextTurn();
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!isUsableDirectory(path))
        throw DocumentsDirectoryError(QStringLiteral("Unable to get application documents directory"));
    co_return path;
}

QCoro::Task<QString> FileUtils::getFile()
{
    const QString directory = co_await getFilePath();
    co_return directory + QLatin1Char('/') + dayFileName(fixedDay());
}

QCoro::Task<QString> FileUtils::saveToFile(QString text)
{
    const quint64 press = ++lastPress;
    const QString path = co_await getFile();

    quint64& newest = newestReady()[path];
    newest = std::max(newest, press);
    WriterSlot& slot = writerSlot();
    while (slot.busy)
        co_await qCoro(&slot, &WriterSlot::released);
    // A later press for this file is ready with a newer log: writing this
    // older text first would only delay it.
    if (newestReady().value(path) != press)
        co_return path;

    slot.busy = true;
    try {
        co_await writeInChunks(path, text);
    } catch (...) {
        slot.release();
        throw;
    }
    slot.release();
    co_return path;
}

QString FileUtils::fileContent(const std::deque<QString>& entries)
{
    qsizetype length = 2;
    for (const QString& entry : entries)
        length += entry.size() + 2;
    QString content;
    content.reserve(length);
    content += QLatin1Char('[');
    bool first = true;
    for (const QString& entry : entries) {
        if (!first)
            content += QLatin1String(", ");
        content += entry;
        first = false;
    }
    content += QLatin1Char(']');
    return content;
}

QString FileUtils::dayFileName(const LocalTime& day)
{
    const QDate date = day.toDateTime().date();
    return QStringLiteral("%1-%2-%3-co2.json").arg(date.day()).arg(date.month()).arg(date.year());
}

QString FileUtils::directoryOf(const QString& dayFile) { return dayFile.left(dayFile.lastIndexOf(QLatin1Char('/'))); }

void FileUtils::resetForTesting()
{
    dataaa.reset();
    dataa.reset();
}

LocalTime FileUtils::fixedDay()
{
    if (!dataa) {
        const LocalTime now = LocalTime::now();
        dataaa = now.timeText();
        // Read back from its own text, so it can never fail; the clock's
        // value is the same moment to the microsecond.
        dataa = LocalTime::fromTimeText(*dataaa).value_or(now);
    }
    return *dataa;
}

#include "fileutils.moc"
