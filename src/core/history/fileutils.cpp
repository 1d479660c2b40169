#include "fileutils.h"

#include "common/directory.h"
#include "common/syncwritten.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>
#include <QHash>
#include <QObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringEncoder>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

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
QCoro::Task<> nextTurn()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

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

// The file's bytes, handed out a piece at a time so that no turn converts
// or writes more than FileUtils::writeChunk.
class Content {
public:
    virtual ~Content() = default;
    // Replaces `piece` with the next piece; false once all has been given.
    virtual bool next(QByteArray& piece) = 0;
};

// Appends text as UTF-8 into the piece's own buffer: a piece is reused from
// turn to turn, so no turn waits for fresh memory. The encoder carries a
// surrogate pair split between two calls over.
void appendUtf8(QByteArray& piece, QStringEncoder& encoder, QStringView text)
{
    const qsizetype used = piece.size();
    piece.resize(used + encoder.requiredSpace(text.size()));
    char* end = encoder.appendToBuffer(piece.data() + used, text);
    piece.resize(end - piece.constData());
}

class TextContent final : public Content {
public:
    explicit TextContent(QString text)
        : m_text(std::move(text))
    {
    }

    bool next(QByteArray& piece) override
    {
        if (m_at >= m_text.size())
            return false;
        const qsizetype length = std::min(FileUtils::writeChunk, m_text.size() - m_at);
        piece.resize(0);
        appendUtf8(piece, m_encoder, QStringView(m_text).sliced(m_at, length));
        m_at += length;
        return true;
    }

private:
    QString m_text;
    qsizetype m_at = 0;
    QStringEncoder m_encoder { QStringConverter::Utf8 };
};

class LogContent;
std::vector<LogContent*>& logReaders()
{
    static std::vector<LogContent*> readers;
    return readers;
}

// fileContent() of the entries a log held when the save was pressed, built
// as it is written.
class LogContent final : public Content {
public:
    explicit LogContent(const std::deque<QString>& log)
        : m_log(&log)
        , m_count(log.size())
    {
        logReaders().push_back(this);
    }
    ~LogContent() override { std::erase(logReaders(), this); }
    Q_DISABLE_COPY_MOVE(LogContent)

    bool reads(const std::deque<QString>& log) const { return m_log == &log; }
    void readFrom(std::shared_ptr<const std::deque<QString>> list)
    {
        m_owned = std::move(list);
        m_log = m_owned.get();
    }

    bool next(QByteArray& piece) override
    {
        if (m_closed)
            return false;
        piece.resize(0);
        if (!m_opened) {
            piece += '[';
            m_opened = true;
        }
        while (m_next < m_count && piece.size() < FileUtils::writeChunk) {
            if (m_next > 0)
                piece += ", ";
            appendUtf8(piece, m_encoder, (*m_log)[m_next]);
            ++m_next;
        }
        if (m_next == m_count) {
            piece += ']';
            m_closed = true;
        }
        return true;
    }

private:
    const std::deque<QString>* m_log;
    std::shared_ptr<const std::deque<QString>> m_owned; // set once the list was handed over
    std::size_t m_count;
    std::size_t m_next = 0;
    bool m_opened = false;
    bool m_closed = false;
    QStringEncoder m_encoder { QStringConverter::Utf8 };
};

QCoro::Task<> writeInChunks(const QString& path, Content& content)
{
    // A temporary file beside the day file, renamed over it only once all of
    // it is written: a crash or a full disk never leaves a cut-off log where
    // the previous complete one was.
    // Without a configured documents folder the platform names one in the
    // home directory whether it exists or not: a first save makes it.
    const QString directory = FileUtils::directoryOf(path);
    if (const QString why = Directory::create(directory); !why.isEmpty())
        throw FileWriteError(QStringLiteral("Unable to write %1: cannot create %2: %3").arg(path, directory, why));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(QStringLiteral("Unable to write %1: %2").arg(path, file.errorString()));
    QByteArray piece;
    piece.reserve(FileUtils::writeChunk * 2);
    while (content.next(piece)) {
        if (file.write(piece) != piece.size() || !file.flush())
            throw FileWriteError(QStringLiteral("Unable to write %1: %2").arg(path, file.errorString()));
        syncWritten(file);
        co_await nextTurn();
    }
    if (!file.commit())
        throw FileWriteError(QStringLiteral("Unable to write %1: %2").arg(path, file.errorString()));
}

QCoro::Task<QString> save(std::unique_ptr<Content> content)
{
    const quint64 press = ++lastPress;
    const QString path = co_await FileUtils::getFile();

    quint64& newest = newestReady()[path];
    newest = std::max(newest, press);
    WriterSlot& slot = writerSlot();
    while (slot.busy)
        co_await qCoro(&slot, &WriterSlot::released);
    // A later press for this file is ready with a newer log: writing this
    // older one first would only delay it.
    if (newestReady().value(path) != press)
        co_return path;

    slot.busy = true;
    try {
        co_await writeInChunks(path, *content);
    } catch (...) {
        slot.release();
        throw;
    }
    slot.release();
    co_return path;
}

} // namespace

QCoro::Task<QString> FileUtils::getFilePath()
{
    // Completes on a later turn on every platform, as the lookup does where
    // it is asynchronous, so callers see one behaviour everywhere.
    co_await nextTurn();
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!isUsableDirectory(path))
        throw DocumentsDirectoryError(
            QString::fromLatin1(QT_TRANSLATE_NOOP("Screen5State", "Unable to get application documents directory")));
    co_return path;
}

QCoro::Task<QString> FileUtils::getFile()
{
    const QString directory = co_await getFilePath();
    co_return directory + QLatin1Char('/') + dayFileName(fixedDay());
}

QCoro::Task<QString> FileUtils::saveToFile(QString text)
{
    return save(std::make_unique<TextContent>(std::move(text)));
}

QCoro::Task<QString> FileUtils::saveLog(const std::deque<QString>& log)
{
    return save(std::make_unique<LogContent>(log));
}

bool FileUtils::isWriting()
{
    return writerSlot().busy;
}

void FileUtils::handOverLog(std::deque<QString>& log)
{
    std::shared_ptr<std::deque<QString>> taken;
    for (LogContent* reader : logReaders()) {
        if (!reader->reads(log))
            continue;
        if (!taken) {
            taken = std::make_shared<std::deque<QString>>(std::move(log));
            log.clear();
        }
        reader->readFrom(taken);
    }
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

QString FileUtils::directoryOf(const QString& dayFile)
{
    return dayFile.left(dayFile.lastIndexOf(QLatin1Char('/')));
}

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
