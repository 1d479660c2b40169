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
    // Why an answer was refused. The link tells a sensor that closed
    // without a word, an answer cut short and a broken one apart by these.
    enum class Failure {
        None,
        NoAnswer, // closed before the first byte
        HeadCutOff, // closed in the middle of the headers
        BodyCutOff, // closed before the body's end
        TooLarge, // more than maxBody, as sent or as declared
        InflatesTooLarge, // more than maxBody once decompressed
        NotHttp, // no HTTP/1.x status line
        LongLine,
        BadHeaderLine,
        TwoLengths,
        BadLength,
        BadChunkSize,
        LongChunk, // chunk data not followed by its line end
        UnsupportedTransfer,
        UnsupportedCoding,
        BrokenCompression,
        CompressionCutOff,
    };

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
    Failure failureKind() const { return m_failure; }
    // Why the answer was refused, in a few words made from the kind ("the
    // answer was cut off after 10 of 20 bytes", "answered more than 1048576
    // bytes").
    QString failure() const;

    // Known once the head is read.
    int status() const { return m_status; }
    QByteArray header(QByteArrayView name) const;
    // Every line of a header joined into one list, as a repeated header
    // means: "gzip, chunked" for two Transfer-Encoding lines.
    QByteArray headerList(QByteArrayView name) const;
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
    bool startBody();
    void fail(Failure kind, const QString& detail = {});
    void done();

    const qint64 m_maxBody;
    State m_state = State::Head;
    Failure m_failure = Failure::None;
    QString m_failureDetail; // the value or reason the text names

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
