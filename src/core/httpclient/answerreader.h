#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>

// Reads one HTTP/1.1 answer from the bytes a server sends, within hard
// limits, whatever the framing: Content-Length, chunked, or up to the close;
// plain or compressed (gzip, deflate). Every byte handed to it counts, as do
// the decompressed bytes, so no answer can make it hold more than about
// twice maxBody, and a chunk size such as 7fffffffffffffff is refused as
// soon as it is read instead of being waited for.
class AnswerReader {
public:
    enum class State { Head, Body, Done, Failed };

    // Room for the status line and the headers, apart from the body's limit.
    static constexpr qsizetype maxHead = 16 * 1024;

    explicit AnswerReader(qint64 maxBody);
    ~AnswerReader();
    AnswerReader(const AnswerReader&) = delete;
    AnswerReader& operator=(const AnswerReader&) = delete;

    // The next bytes from the server. Bytes after the end of the answer are
    // ignored.
    void feed(QByteArrayView data);
    // The server closed the connection: the end of a body framed by the
    // close, a cut-off answer otherwise.
    void finish();

    State state() const { return m_state; }
    // Why the answer was refused, in a few words ("the answer was cut off
    // after 10 of 20 bytes", "answered more than 1048576 bytes").
    const QString& failure() const { return m_failure; }
    // Whether the failure is the answer's size rather than its form.
    bool tooLarge() const { return m_tooLarge; }

    // Known once the head is read.
    int status() const { return m_status; }
    QByteArray header(QByteArrayView name) const;
    // The body as the program reads it: unchunked and decompressed.
    const QByteArray& body() const { return m_body; }

private:
    enum class Framing { Length, Chunked, Close };
    enum class ChunkStep { Size, Data, DataEnd, Trailer };

    void readHead();
    void readBody();
    bool readChunks();
    bool takeLine(QByteArray& line, qsizetype limit);
    void deliver(QByteArrayView data);
    void fail(const QString& reason, bool tooLarge = false);
    void done();

    const qint64 m_maxBody;
    State m_state = State::Head;
    QString m_failure;
    bool m_tooLarge = false;

    QByteArray m_pending; // received, not yet parsed
    qint64 m_received = 0; // every byte handed in
    qsizetype m_headSize = 0;

    int m_status = 0;
    QList<std::pair<QByteArray, QByteArray>> m_headers;

    Framing m_framing = Framing::Close;
    qint64 m_remaining = 0; // of the declared length or the current chunk
    qint64 m_declared = -1;
    qint64 m_bodyRaw = 0; // body bytes as sent, before decompression
    ChunkStep m_chunkStep = ChunkStep::Size;

    class Inflater;
    std::unique_ptr<Inflater> m_inflater;
    QByteArray m_body;
};
