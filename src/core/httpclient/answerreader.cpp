/*
 * Parses one HTTP/1.x answer from bytes as they arrive, holding what is not yet parsed in
 * m_pending. feed drives readHead, which takes lines up to the blank one, then startBody, which
 * picks the framing and whether to inflate. readBody then passes body bytes to deliver, either
 * directly or chunk by chunk through readChunks, and deliver counts the raw bytes and appends them
 * to the body or decompresses them into it. Every path ends in fail or done, after which feed and
 * finish do nothing; fail also empties the body.
 */
#include "answerreader.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

QByteArray lowered(QByteArrayView text)
{
    return text.trimmed().toByteArray().toLower();
}

// A decimal number of digits alone; none for anything else ("-1", "1e3", an
// overflow).
std::optional<qint64> decimal(QByteArrayView text)
{
    // At most 18 digits, so value * 10 + digit stays below qint64's maximum: 999999999999999999 is
    // the largest accepted, and anything longer is refused before it can overflow.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isCompression(const QByteArray& coding)
{
    // Only these three are inflated; x-gzip is read as gzip, since zlib detects the header itself.
    return coding == "gzip" || coding == "x-gzip" || coding == "deflate";
}

// A chunk size: hexadecimal digits alone, at most 16 of them ("0x5", "+5",
// " 5" are none).
std::optional<qint64> hexadecimal(QByteArrayView text)
{
    // Sixteen hex digits fit in quint64 without wrapping; the check below then refuses what qint64
    // cannot hold, such as 8000000000000000.
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
    quint64 value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * 16 + quint64(digit);
    }
    if (value > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(value);
}

} // namespace

// zlib's inflate with both a gzip and a zlib header, its output capped.
class AnswerReader::Inflater {
public:
    using Failure = AnswerReader::Failure;

    // A window of 15 plus 32 lets zlib detect a gzip or a zlib header on its own; a failed start
    // is kept in m_ok and reported by the first inflate.
    Inflater() { m_ok = inflateInit2(&m_stream, 15 + 32) == Z_OK; }
    ~Inflater() { inflateEnd(&m_stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Appends what data inflates to, at most room bytes. None when fine;
    // else the kind, with zlib's reason in detail.
    Failure inflate(QByteArrayView data, QByteArray& out, qint64 room, QString& detail)
    {
        if (!m_ok) {
            detail = QStringLiteral("the decompressor could not start");
            return Failure::BrokenCompression;
        }
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        m_stream.avail_in = uInt(data.size());
        char buffer[16 * 1024];
        // Works in 16 KiB pieces while input remains; once the stream has ended, further input is
        // left unread, so bytes after the compressed data are ignored.
        while (m_stream.avail_in > 0 && !m_ended) {
            m_stream.next_out = reinterpret_cast<Bytef*>(buffer);
            m_stream.avail_out = sizeof buffer;
            const int result = ::inflate(&m_stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress was possible with this input, not a broken
            // stream.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                detail = QString::fromLatin1(m_stream.msg ? m_stream.msg : zError(result));
                return Failure::BrokenCompression;
            }
            const qsizetype produced = qsizetype(sizeof buffer - m_stream.avail_out);
            // Checked before appending, so the body never exceeds room: with room 1000 and 990
            // bytes already out, a piece of 20 is refused.
            if (out.size() + produced > room)
                return Failure::InflatesTooLarge;
            out.append(buffer, produced);
            m_ended = result == Z_STREAM_END;
            // No progress and no output: without this break, the loop would spin forever on input
            // zlib cannot use yet.
            if (result == Z_BUF_ERROR && produced == 0)
                break;
        }
        return Failure::None;
    }
    bool ended() const { return m_ended; }

private:
    z_stream m_stream {};
    bool m_ok = false;
    bool m_ended = false;
};

AnswerReader::AnswerReader(qint64 maxBody)
    : m_maxBody(maxBody)
{
}

AnswerReader::~AnswerReader() = default;

// The first header of that name, in any case; absent, a null array, which startBody tests with
// isNull for Content-Length.
QByteArray AnswerReader::header(QByteArrayView name) const
{
    for (const auto& [key, value] : m_headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QByteArray AnswerReader::headerList(QByteArrayView name) const
{
    QByteArrayList values;
    for (const auto& [key, value] : m_headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    return values.join(", ");
}

QString AnswerReader::failure() const
{
    switch (m_failure) {
    case Failure::None:
        return {};
    case Failure::NoAnswer:
        return QStringLiteral("the connection was closed without an answer");
    case Failure::HeadCutOff:
        return QStringLiteral("the connection was closed in the middle of the headers");
    case Failure::BodyCutOff:
        // For a Content-Length body, the bytes received out of those declared; both count the body
        // as sent, before decompression.
        return m_framing == Framing::Length
            ? QStringLiteral("the answer was cut off after %1 of %2 bytes").arg(m_bodyRaw).arg(m_declared)
            : QStringLiteral("the answer was cut off after %1 bytes").arg(m_bodyRaw);
    case Failure::TooLarge:
        return QStringLiteral("answered more than %1 bytes").arg(m_maxBody);
    case Failure::InflatesTooLarge:
        return QStringLiteral("the answer decompresses to more than %1 bytes").arg(m_maxBody);
    case Failure::NotHttp:
        return QStringLiteral("not an HTTP/1.1 answer");
    case Failure::LongLine:
        return QStringLiteral("a line of the answer is longer than %1 bytes").arg(m_failureDetail);
    case Failure::BadHeaderLine:
        return QStringLiteral("a header line of the answer is malformed");
    case Failure::TwoLengths:
        return QStringLiteral("the answer declares two lengths");
    case Failure::BadLength:
        return QStringLiteral("the answer's Content-Length \"%1\" is no length").arg(m_failureDetail);
    case Failure::BadChunkSize:
        return QStringLiteral("a chunk size of the answer is malformed");
    case Failure::LongChunk:
        return QStringLiteral("a chunk of the answer is longer than its size");
    case Failure::UnsupportedTransfer:
        return QStringLiteral("the answer's transfer encoding \"%1\" is not supported").arg(m_failureDetail);
    case Failure::UnsupportedCoding:
        return QStringLiteral("the answer's content encoding \"%1\" is not supported").arg(m_failureDetail);
    case Failure::BrokenCompression:
        return QStringLiteral("the compressed answer is broken: %1").arg(m_failureDetail);
    case Failure::CompressionCutOff:
        return QStringLiteral("the compressed answer ends too early");
    }
    return {};
}

void AnswerReader::feed(QByteArrayView data)
{
    // After done or fail, every later byte is ignored, including any sent after the answer's end.
    if (m_state == State::Done || m_state == State::Failed)
        return;
    m_received += data.size();
    // Counts every byte handed in, even bytes that will be dropped: with maxBody 1 MiB, the
    // exchange is cut at 16 KiB + 1 MiB + 64 KiB, which leaves room for chunk lines and trailers.
    if (m_received > maxHead + m_maxBody + 64 * 1024)
        return fail(Failure::TooLarge);
    m_pending.append(data);
    // Head, then body, in one call, so body bytes that arrived with the last header line are read
    // at once.
    if (m_state == State::Head)
        readHead();
    if (m_state == State::Body)
        readBody();
}

void AnswerReader::finish()
{
    if (m_state == State::Done || m_state == State::Failed)
        return;
    // Only a close-framed body ends at the close, and only if any compressed stream inside it
    // reached its end.
    if (m_state == State::Body && m_framing == Framing::Close) {
        if (m_inflater && !m_inflater->ended())
            return fail(Failure::CompressionCutOff);
        return done();
    }
    // Nothing received at all means the server closed without answering; some bytes mean a cut-off
    // head.
    if (m_state == State::Head)
        return fail(m_received == 0 ? Failure::NoAnswer : Failure::HeadCutOff);
    // A Content-Length or chunked body still unfinished.
    fail(Failure::BodyCutOff);
}

bool AnswerReader::takeLine(QByteArray& line, qsizetype limit)
{
    // Lines end at LF, and a CR before it is dropped below, so a bare LF is accepted too.
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0) {
        // No line end yet: more than limit bytes already buffered means the line is too long;
        // otherwise, wait for more.
        if (m_pending.size() > limit)
            fail(Failure::LongLine, QString::number(limit));
        return false;
    }
    if (end > limit) {
        fail(Failure::LongLine, QString::number(limit));
        return false;
    }
    line = m_pending.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    m_pending.remove(0, end + 1);
    return true;
}

void AnswerReader::readHead()
{
    QByteArray line;
    while (m_state == State::Head) {
        const qsizetype before = m_pending.size();
        // The limit shrinks by what the head has used, so the whole head stays within maxHead:
        // after 16,000 bytes, the next line may have at most 384.
        if (!takeLine(line, maxHead - m_headSize))
            return;
        // Counts the bytes consumed, line ends included.
        m_headSize += before - m_pending.size();
        if (m_status == 0) {
            // "HTTP/1.1 200 OK": only the two versions a sensor speaks.
            if (!(line.startsWith("HTTP/1.1 ") || line.startsWith("HTTP/1.0 ")) || line.size() < 12
                || (line.size() > 12 && line[12] != ' '))
                return fail(Failure::NotHttp);
            const std::optional<qint64> status = decimal(QByteArrayView(line).sliced(9, 3));
            // Below 100 is no status; 1xx statuses are interim and are dropped at the head's end.
            if (!status || *status < 100)
                return fail(Failure::NotHttp);
            m_status = int(*status);
            continue;
        }
        if (!line.isEmpty()) {
            // An obsolete line folding continues the header above; a
            // client may read it as one space (RFC 9112, 5.2).
            if (line[0] == ' ' || line[0] == '\t') {
                if (m_headers.isEmpty())
                    return fail(Failure::BadHeaderLine);
                QByteArray& value = m_headers.last().second;
                value = (value + ' ' + line.trimmed()).trimmed();
                continue;
            }
            const qsizetype colon = line.indexOf(':');
            // A colon at position 0 means an empty name; none at all means no header.
            if (colon <= 0)
                return fail(Failure::BadHeaderLine);
            m_headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
            continue;
        }
        // The end of the head. An interim answer (100 Continue) is followed
        // by the real one.
        if (m_status < 200) {
            // The interim answer's headers go, and a status of 0 makes the next line a status line
            // again.
            m_status = 0;
            m_headers.clear();
            continue;
        }
        if (!startBody())
            return;
        m_state = State::Body;
        // No body to wait for: 204 and 304 carry none, and a declared length of 0 is complete
        // here.
        if (m_status == 204 || m_status == 304 || (m_framing == Framing::Length && m_declared == 0))
            return done();
    }
}

// How the body is framed and coded, from the head; false when refused.
bool AnswerReader::startBody()
{
    // Several Transfer-Encoding lines are one list; chunked must come last
    // (and once), a compression before it is read like a Content-Encoding.
    QByteArrayList transfer;
    // "gzip, chunked" gives two names; empty items and identity are dropped.
    for (const QByteArray& coding : headerList("Transfer-Encoding").split(','))
        if (const QByteArray name = lowered(coding); !name.isEmpty() && name != "identity")
            transfer.append(name);
    QByteArray coding = lowered(header("Content-Encoding"));
    const QByteArray length = header("Content-Length");
    if (!transfer.isEmpty()) {
        // chunked must be last and appear once: "gzip, chunked" passes, while "chunked, gzip" and
        // "chunked, chunked" are refused.
        const bool chunkedLast = transfer.constLast() == "chunked" && transfer.count("chunked") == 1;
        // A compression in the transfer list is taken only when no Content-Encoding comes with it.
        const bool oneCompression = transfer.size() == 2 && coding.isEmpty() && isCompression(transfer.constFirst());
        if (!chunkedLast || (transfer.size() > 1 && !oneCompression))
            return fail(Failure::UnsupportedTransfer, QString::fromLatin1(transfer.join(", ").left(40))), false;
        if (oneCompression)
            coding = transfer.constFirst();
        m_framing = Framing::Chunked;
    } else if (!length.isNull()) {
        const std::optional<qint64> declared = decimal(length);
        // Repeated Content-Length lines must carry the same value: "10" and "10" pass, "10" and
        // "12" fail.
        for (const auto& [key, value] : m_headers)
            if (key.compare("Content-Length", Qt::CaseInsensitive) == 0 && value != length)
                return fail(Failure::TwoLengths), false;
        if (!declared)
            return fail(Failure::BadLength, QString::fromLatin1(length.left(40))), false;
        // A declared length over the limit is refused before any of the body is read.
        if (*declared > m_maxBody)
            return fail(Failure::TooLarge), false;
        m_framing = Framing::Length;
        // m_declared stays for the failure text; m_remaining counts down as the body comes.
        m_declared = m_remaining = *declared;
    }
    // With neither header, the framing stays Close: the body ends when the server closes.
    if (isCompression(coding))
        m_inflater = std::make_unique<Inflater>();
    else if (!coding.isEmpty() && coding != "identity")
        return fail(Failure::UnsupportedCoding, QString::fromLatin1(coding.left(40))), false;
    return true;
}

void AnswerReader::readBody()
{
    switch (m_framing) {
    case Framing::Close:
        // Framed by the close, every byte received is body.
        deliver(m_pending);
        m_pending.clear();
        return;
    case Framing::Length: {
        // Takes at most what remains, so bytes past the declared end stay in m_pending until done
        // clears them.
        const qsizetype take = qsizetype(std::min<qint64>(m_remaining, m_pending.size()));
        deliver(QByteArrayView(m_pending).first(take));
        m_pending.remove(0, take);
        m_remaining -= take;
        // deliver may have failed the answer, which must not then be marked done.
        if (m_state == State::Body && m_remaining == 0)
            done();
        return;
    }
    case Framing::Chunked:
        while (m_state == State::Body && readChunks()) { }
        return;
    }
}

// One step of a chunked body; false when more bytes are needed or the
// reading ended.
bool AnswerReader::readChunks()
{
    QByteArray line;
    switch (m_chunkStep) {
    case ChunkStep::Size: {
        if (!takeLine(line, 256))
            return false;
        // Digits alone; white space only before an extension (RFC 9112's
        // BWS before ";").
        const qsizetype extension = line.indexOf(';');
        // "1a ; name=x" gives "1a"; a "1a " without an extension keeps its space, and hexadecimal
        // refuses it.
        QByteArrayView digits = extension < 0 ? QByteArrayView(line) : QByteArrayView(line).first(extension);
        if (extension >= 0)
            while (!digits.isEmpty() && (digits.back() == ' ' || digits.back() == '\t'))
                digits.chop(1);
        const std::optional<qint64> size = hexadecimal(digits);
        if (!size)
            return fail(Failure::BadChunkSize), false;
        // Refused as announced: waiting for it would let the sender decide
        // how long and how much is read.
        if (*size > m_maxBody - m_bodyRaw)
            return fail(Failure::TooLarge), false;
        m_remaining = *size;
        // A size of 0 ends the data; only trailer lines follow.
        m_chunkStep = *size == 0 ? ChunkStep::Trailer : ChunkStep::Data;
        return true;
    }
    case ChunkStep::Data: {
        const qsizetype take = qsizetype(std::min<qint64>(m_remaining, m_pending.size()));
        deliver(QByteArrayView(m_pending).first(take));
        m_pending.remove(0, take);
        m_remaining -= take;
        // The chunk continues in bytes not yet received.
        if (m_remaining > 0)
            return false;
        m_chunkStep = ChunkStep::DataEnd;
        // Stops the loop when deliver failed the answer.
        return m_state == State::Body;
    }
    case ChunkStep::DataEnd:
        // CRLF or a bare LF, as everywhere else in the answer.
        if (m_pending.startsWith('\n')) {
            m_pending.remove(0, 1);
        } else if (m_pending.startsWith("\r\n")) {
            m_pending.remove(0, 2);
        } else {
            // An empty buffer or a lone CR may still be followed by the line end; anything else
            // means the chunk ran past its size.
            if (m_pending.isEmpty() || m_pending == "\r")
                return false;
            return fail(Failure::LongChunk), false;
        }
        m_chunkStep = ChunkStep::Size;
        return true;
    case ChunkStep::Trailer:
        // Trailer lines are read and discarded up to the empty one.
        if (!takeLine(line, maxHead))
            return false;
        if (line.isEmpty()) {
            if (m_inflater && !m_inflater->ended())
                return fail(Failure::CompressionCutOff), false;
            done();
            // false stops readBody's loop, since the answer is complete.
            return false;
        }
        return true;
    }
    return false;
}

void AnswerReader::deliver(QByteArrayView data)
{
    if (data.isEmpty())
        return;
    m_bodyRaw += data.size();
    // This count is the only limit on a close-framed body.
    if (m_bodyRaw > m_maxBody)
        return fail(Failure::TooLarge);
    if (!m_inflater)
        return m_body.append(data), void();
    QString detail;
    // Decompressed output is held to maxBody as well, so raw and inflated bytes together stay near
    // twice that.
    if (const Failure failure = m_inflater->inflate(data, m_body, m_maxBody, detail); failure != Failure::None)
        fail(failure, detail);
}

void AnswerReader::fail(Failure kind, const QString& detail)
{
    m_state = State::Failed;
    m_failure = kind;
    m_failureDetail = detail;
    // With the buffers emptied, a refused answer keeps no body, and later bytes are ignored.
    m_pending.clear();
    m_body.clear();
}

void AnswerReader::done()
{
    m_state = State::Done;
    // Bytes after the answer's end are discarded.
    m_pending.clear();
    // A byte-order mark some servers write before UTF-8 text: no part of
    // the JSON.
    if (m_body.startsWith("\xEF\xBB\xBF"))
        m_body.remove(0, 3);
}
