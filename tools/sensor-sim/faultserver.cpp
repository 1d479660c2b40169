#include "faultserver.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace sensorsim {

namespace {

// A request whose headers do not end within this is not from an HTTP
// client worth waiting for.
constexpr qsizetype maxRequestHeadBytes = 64 * 1024;

// Upper bound of data queued in the socket while streaming, so a slow or
// stalled reader cannot make the simulator hold the whole body.
constexpr qint64 maxQueuedBytes = 1024 * 1024;

constexpr qint64 resetAdvertisedBytes = 64 * 1024;

// Time for the client to take in the partial body before the reset, so
// what it sees is a reset during a transfer, not before one.
constexpr int resetAfterMs = 200;

QByteArray responseHead(qint64 contentLength)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(contentLength) + "\r\nConnection: close\r\n\r\n";
}

// ", {...}, {...}" for readings at successive steps: the tail of an array
// that reads like a long recorded history.
QByteArray readingUnits(const ReadingGenerator& generator, quint64 firstStep, qsizetype minBytes)
{
    QByteArray units;
    for (quint64 step = firstStep; units.size() < minBytes; ++step)
        units += ", " + readingJson(generator.reading(step, 0));
    return units;
}

void resetConnection(QTcpSocket* socket)
{
#ifdef Q_OS_UNIX
    // With a zero linger time close() sends RST instead of FIN, which is
    // what a crashing or power-cut sensor looks like from the client.
    const linger hard { 1, 0 };
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
#endif
    socket->abort();
}

} // namespace

FaultServer::FaultServer(const SimConfig& config, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_generator(config.seed)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FaultServer::onNewConnection);
}

quint16 FaultServer::listen(quint16 port)
{
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return 0;
    return m_server.serverPort();
}

void FaultServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);

        auto head = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head, answered] {
            // Anything after the first request head is ignored: one fault per
            // connection.
            const QByteArray data = socket->readAll();
            if (*answered)
                return;
            head->append(data);
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0) {
                if (head->size() > maxRequestHeadBytes)
                    socket->abort();
                return;
            }
            *answered = true;
            // "GET / HTTP/1.1" logged as "GET /", like the HTTP side does.
            const QList<QByteArray> words = head->left(head->indexOf("\r\n")).simplified().split(' ');
            const QByteArray requestLine = words.mid(0, 2).join(' ');
            head->clear();
            if (m_config.delayMs > 0) {
                QTimer::singleShot(m_config.delayMs, Qt::PreciseTimer, socket,
                    [this, socket, requestLine] { onRequest(socket, requestLine); });
            } else {
                onRequest(socket, requestLine);
            }
        });
    }
}

void FaultServer::onRequest(QTcpSocket* socket, const QByteArray& requestLine)
{
    if (m_config.hang) {
        if (m_config.verbose)
            logLine(QString::fromLatin1(requestLine) + QStringLiteral(" -> hang, never answered"));
        return;
    }
    if (m_config.reset) {
        startReset(socket, requestLine);
        return;
    }
    startHuge(socket, requestLine);
}

void FaultServer::startReset(QTcpSocket* socket, const QByteArray& requestLine)
{
    const QByteArray body
        = ("[" + readingJson(m_generator.reading(0, 0)) + readingUnits(m_generator, 1, resetAdvertisedBytes))
              .left(resetAdvertisedBytes / 2);
    socket->write(responseHead(resetAdvertisedBytes) + body);

    const bool verbose = m_config.verbose;
    const QString logText = QString::fromLatin1(requestLine)
        + QStringLiteral(" -> 200 with %1 of %2 bytes, then reset").arg(body.size()).arg(resetAdvertisedBytes);
    auto scheduled = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket, scheduled, verbose, logText] {
        if (*scheduled || socket->bytesToWrite() > 0)
            return;
        *scheduled = true;
        QTimer::singleShot(resetAfterMs, socket, [socket, verbose, logText] {
            resetConnection(socket);
            if (verbose)
                logLine(logText);
        });
    });
}

void FaultServer::startHuge(QTcpSocket* socket, const QByteArray& requestLine)
{
    const qint64 total = qint64(m_config.hugeMb) * 1024 * 1024;

    // The body is "[" + first + block* + unit* + spaces + "]", exactly
    // `total` bytes so Content-Length is honest. Only the block and one unit
    // are ever held; spaces are valid JSON whitespace and absorb the rest.
    struct Stream {
        QByteArray prefix;
        QByteArray block;
        QByteArray unit;
        qint64 total = 0;
        qint64 remaining = 0;
        bool prefixSent = false;
    };
    auto stream = std::make_shared<Stream>();
    stream->prefix = "[" + readingJson(m_generator.reading(0, 0));
    stream->block = readingUnits(m_generator, 1, 64 * 1024);
    stream->unit = ", " + readingJson(m_generator.reading(0, 1));
    stream->total = total;
    stream->remaining = total;

    socket->write(responseHead(total));

    const bool verbose = m_config.verbose;
    const QString logText = QString::fromLatin1(requestLine) + QStringLiteral(" -> 200, %1 MiB").arg(m_config.hugeMb);

    auto pump = [socket, stream, verbose, logText] {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        while (stream->remaining > 0 && socket->bytesToWrite() < maxQueuedBytes) {
            QByteArray piece;
            // Everything but the closing bracket.
            const qint64 room = stream->remaining - 1;
            if (!stream->prefixSent) {
                piece = stream->prefix;
                stream->prefixSent = true;
            } else if (room >= stream->block.size()) {
                piece = stream->block;
            } else if (room >= stream->unit.size()) {
                piece = stream->unit.repeated(room / stream->unit.size());
            } else if (room > 0) {
                piece = QByteArray(room, ' ');
            } else {
                piece = "]";
            }
            socket->write(piece);
            stream->remaining -= piece.size();
        }
        if (stream->remaining == 0) {
            stream->remaining = -1;
            if (verbose)
                logLine(logText);
            // Waits for the queued data before closing.
            socket->disconnectFromHost();
        }
    };

    connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    connect(socket, &QTcpSocket::disconnected, socket, [stream, verbose, logText] {
        if (verbose && stream->remaining > 0) {
            logLine(logText
                + QStringLiteral(", stopped: the client left with %1 of %2 body bytes queued")
                      .arg(stream->total - stream->remaining)
                      .arg(stream->total));
        }
    });
    pump();
}

} // namespace sensorsim
