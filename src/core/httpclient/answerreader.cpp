#include "answerreader.h"

#include <zlib.h>

#include <algorithm>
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

} // namespace

// zlib's inflate with both a gzip and a zlib header, its output capped.
class AnswerReader::Inflater {
public:
    Inflater() { m_ok = inflateInit2(&m_stream, 15 + 32) == Z_OK; }
    ~Inflater() { inflateEnd(&m_stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Appends what data inflates to, at most room bytes. An empty text when
    // fine; else the reason.
    QString inflate(QByteArrayView data, QByteArray& out, qint64 room)
    {
        if (!m_ok)
            return QStringLiteral("the decompressor could not start");
        m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        m_stream.avail_in = uInt(data.size());
        char buffer[16 * 1024];
        while (m_stream.avail_in > 0 && !m_ended) {
            m_stream.next_out = reinterpret_cast<Bytef*>(buffer);
            m_stream.avail_out = sizeof buffer;
            const int result = ::inflate(&m_stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return QStringLiteral("the compressed answer is broken: %1")
                    .arg(QString::fromLatin1(m_stream.msg ? m_stream.msg : zError(result)));
            const qsizetype produced = qsizetype(sizeof buffer - m_stream.avail_out);
            if (out.size() + produced > room)
                return QStringLiteral("the answer decompresses to more than %1 bytes").arg(room);
            out.append(buffer, produced);
            m_ended = result == Z_STREAM_END;
            if (result == Z_BUF_ERROR && produced == 0)
                break;
        }
        return {};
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

QByteArray AnswerReader::header(QByteArrayView name) const
{
    for (const auto& [key, value] : m_headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

void AnswerReader::feed(QByteArrayView data)
{
    if (m_state == State::Done || m_state == State::Failed)
        return;
    m_received += data.size();
    if (m_received > maxHead + m_maxBody + 64 * 1024)
        return fail(QStringLiteral("answered more than %1 bytes").arg(m_maxBody), true);
    m_pending.append(data);
    if (m_state == State::Head)
        readHead();
    if (m_state == State::Body)
        readBody();
}

void AnswerReader::finish()
{
    if (m_state == State::Done || m_state == State::Failed)
        return;
    if (m_state == State::Body && m_framing == Framing::Close) {
        if (m_inflater && !m_inflater->ended())
            return fail(QStringLiteral("the compressed answer ends too early"));
        return done();
    }
    if (m_state == State::Head)
        return fail(m_received == 0 ? QStringLiteral("the connection was closed without an answer")
                                    : QStringLiteral("the connection was closed in the middle of the headers"));
    if (m_framing == Framing::Length)
        return fail(QStringLiteral("the answer was cut off after %1 of %2 bytes").arg(m_bodyRaw).arg(m_declared));
    fail(QStringLiteral("the answer was cut off after %1 bytes").arg(m_bodyRaw));
}

bool AnswerReader::takeLine(QByteArray& line, qsizetype limit)
{
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0) {
        if (m_pending.size() > limit)
            fail(QStringLiteral("a line of the answer is longer than %1 bytes").arg(limit));
        return false;
    }
    if (end > limit) {
        fail(QStringLiteral("a line of the answer is longer than %1 bytes").arg(limit));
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
        if (!takeLine(line, maxHead - m_headSize))
            return;
        m_headSize += before - m_pending.size();
        if (m_status == 0) {
            // "HTTP/1.1 200 OK": only the two versions a sensor speaks.
            if (!(line.startsWith("HTTP/1.1 ") || line.startsWith("HTTP/1.0 ")) || line.size() < 12
                || (line.size() > 12 && line[12] != ' '))
                return fail(QStringLiteral("not an HTTP/1.1 answer"));
            const std::optional<qint64> status = decimal(QByteArrayView(line).sliced(9, 3));
            if (!status || *status < 100)
                return fail(QStringLiteral("not an HTTP/1.1 answer"));
            m_status = int(*status);
            continue;
        }
        if (!line.isEmpty()) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || line[0] == ' ' || line[0] == '\t')
                return fail(QStringLiteral("a header line of the answer is malformed"));
            m_headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
            continue;
        }
        // The end of the head. An interim answer (100 Continue) is followed
        // by the real one.
        if (m_status < 200) {
            m_status = 0;
            m_headers.clear();
            continue;
        }
        const QByteArray transfer = lowered(header("Transfer-Encoding"));
        const QByteArray length = header("Content-Length");
        if (!transfer.isEmpty()) {
            if (transfer != "chunked")
                return fail(QStringLiteral("the answer's transfer encoding \"%1\" is not supported")
                                .arg(QString::fromLatin1(transfer)));
            m_framing = Framing::Chunked;
        } else if (!length.isNull()) {
            const std::optional<qint64> declared = decimal(length);
            for (const auto& [key, value] : m_headers)
                if (key.compare("Content-Length", Qt::CaseInsensitive) == 0 && value != length)
                    return fail(QStringLiteral("the answer declares two lengths"));
            if (!declared)
                return fail(QStringLiteral("the answer's Content-Length \"%1\" is no length")
                                .arg(QString::fromLatin1(length.left(40))));
            if (*declared > m_maxBody)
                return fail(QStringLiteral("answered more than %1 bytes").arg(m_maxBody), true);
            m_framing = Framing::Length;
            m_declared = m_remaining = *declared;
        }
        const QByteArray coding = lowered(header("Content-Encoding"));
        if (coding == "gzip" || coding == "x-gzip" || coding == "deflate")
            m_inflater = std::make_unique<Inflater>();
        else if (!coding.isEmpty() && coding != "identity")
            return fail(QStringLiteral("the answer's content encoding \"%1\" is not supported")
                            .arg(QString::fromLatin1(coding.left(40))));
        m_state = State::Body;
        if (m_status == 204 || m_status == 304 || (m_framing == Framing::Length && m_declared == 0))
            return done();
    }
}

void AnswerReader::readBody()
{
    switch (m_framing) {
    case Framing::Close:
        deliver(m_pending);
        m_pending.clear();
        return;
    case Framing::Length: {
        const qsizetype take = qsizetype(std::min<qint64>(m_remaining, m_pending.size()));
        deliver(QByteArrayView(m_pending).first(take));
        m_pending.remove(0, take);
        m_remaining -= take;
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
        const qsizetype extension = line.indexOf(';');
        const QByteArray digits = (extension < 0 ? line : line.left(extension)).trimmed();
        bool ok = !digits.isEmpty() && digits.size() <= 16;
        const qint64 size = ok ? digits.toLongLong(&ok, 16) : 0;
        if (!ok || size < 0 || digits.startsWith('+') || digits.startsWith('-'))
            return fail(QStringLiteral("a chunk size of the answer is malformed")), false;
        // Refused as announced: waiting for it would let the sender decide
        // how long and how much is read.
        if (size > m_maxBody - m_bodyRaw)
            return fail(QStringLiteral("answered more than %1 bytes").arg(m_maxBody), true), false;
        m_remaining = size;
        m_chunkStep = size == 0 ? ChunkStep::Trailer : ChunkStep::Data;
        return true;
    }
    case ChunkStep::Data: {
        const qsizetype take = qsizetype(std::min<qint64>(m_remaining, m_pending.size()));
        deliver(QByteArrayView(m_pending).first(take));
        m_pending.remove(0, take);
        m_remaining -= take;
        if (m_remaining > 0)
            return false;
        m_chunkStep = ChunkStep::DataEnd;
        return m_state == State::Body;
    }
    case ChunkStep::DataEnd:
        if (m_pending.size() < 2)
            return false;
        if (!m_pending.startsWith("\r\n"))
            return fail(QStringLiteral("a chunk of the answer is longer than its size")), false;
        m_pending.remove(0, 2);
        m_chunkStep = ChunkStep::Size;
        return true;
    case ChunkStep::Trailer:
        if (!takeLine(line, maxHead))
            return false;
        if (line.isEmpty()) {
            if (m_inflater && !m_inflater->ended())
                return fail(QStringLiteral("the compressed answer ends too early")), false;
            done();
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
    if (m_bodyRaw > m_maxBody)
        return fail(QStringLiteral("answered more than %1 bytes").arg(m_maxBody), true);
    if (!m_inflater)
        return m_body.append(data), void();
    const QString failure = m_inflater->inflate(data, m_body, m_maxBody);
    if (!failure.isEmpty())
        fail(failure, failure.contains(QLatin1String("more than")));
}

void AnswerReader::fail(const QString& reason, bool tooLarge)
{
    m_state = State::Failed;
    m_failure = reason;
    m_tooLarge = tooLarge;
    m_pending.clear();
    m_body.clear();
}

void AnswerReader::done()
{
    m_state = State::Done;
    m_pending.clear();
}
