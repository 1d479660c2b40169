/*
 * Makes one HTTP GET over a TCP socket without a proxy, and turns its outcome into an HttpAnswer
 * or a thrown error. httpGet creates a Get, starts it and waits for its finished signal; Get feeds
 * each piece it reads into an AnswerReader. The reader's end, a socket error, the deadline or the
 * program quitting each lead to end, which records the outcome once, stops the timer, aborts the
 * socket and emits finished. A refusal, a timeout or a cut-off answer becomes a FetchError with
 * its PollFailure kind; any other malformed answer becomes a FormatError.
 */
#include "httpget.h"

#include "answerreader.h"
#include "common/error.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// How much the socket may hold before this thread takes it: the reader sees
// every piece at once, so nothing piles up unread.
constexpr qint64 socketBuffer = 64 * 1024;

// Set by httpGetOnlyToLoopback and never cleared; from then on, start refuses any host other than
// localhost or a loopback address.
bool onlyToLoopback = false;

bool isLoopback(const QString& host)
{
    // A host name that is no address parses to a null QHostAddress, which is not loopback.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

// One GET in flight; finished() once it has an answer or a failure.
class Get final : public QObject {
    Q_OBJECT

public:
    Get(const QUrl& url, HttpLimits limits)
        : m_url(url)
        , m_limits(limits)
        , m_reader(limits.maxBody)
    {
        m_socket.setReadBufferSize(socketBuffer);
        m_socket.setProxy(QNetworkProxy::NoProxy);
        connect(&m_socket, &QTcpSocket::connected, this, &Get::send);
        connect(&m_socket, &QTcpSocket::readyRead, this, &Get::take);
        connect(&m_socket, &QTcpSocket::errorOccurred, this, &Get::socketFailed);
        m_deadline.setSingleShot(true);
        // One deadline for the whole exchange, from start to a complete answer, not a limit per
        // read.
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            end(std::make_exception_ptr(FetchError(QStringLiteral("%1 gave no complete answer within %2 s")
                                                       .arg(where())
                                                       .arg(m_limits.deadline.count() / 1000),
                PollFailure::Timeout)));
        });
        // A GET still waiting when the program quits ends there, so that its
        // socket is closed and its coroutine can finish.
        if (QCoreApplication* application = QCoreApplication::instance())
            connect(application, &QCoreApplication::aboutToQuit, this,
                [this] { end(std::make_exception_ptr(Abandoned {})); });
    }

    void start()
    {
        // Refused before any connection; end then emits finished before httpGet could wait for it.
        if (onlyToLoopback && !isLoopback(m_url.host()))
            return end(std::make_exception_ptr(FetchError(
                QStringLiteral("%1: not a loopback address, refused in tests").arg(where()), PollFailure::Refused)));
        m_deadline.start(m_limits.deadline);
        // Port 80 when the URL names none.
        m_socket.connectToHost(m_url.host(), quint16(m_url.port(80)));
    }

    bool isFinished() const { return m_finished; }
    HttpAnswer answer;
    std::exception_ptr failure;

signals:
    void finished();

private:
    QString where() const { return m_url.toString(QUrl::RemovePath | QUrl::StripTrailingSlash); }

    void send()
    {
        // The request target is the path and query, fully encoded; an empty path is sent as "/".
        QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty())
            target = "/";
        if (m_url.hasQuery())
            target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
        const QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
        const QByteArray hostHeader = (m_url.host().contains(QLatin1Char(':')) ? '[' + host + ']' : host)
            + (m_url.port() >= 0 ? ':' + QByteArray::number(m_url.port()) : QByteArray());
        m_socket.write("GET " + target + " HTTP/1.1\r\nHost: " + hostHeader
            + "\r\nAccept: application/json\r\nAccept-Encoding: gzip, deflate\r\nConnection: close\r\n\r\n");
    }

    void take()
    {
        // Drains the socket in pieces of socketBuffer; complete may end the Get in the middle,
        // which stops the loop.
        while (!m_finished && m_socket.bytesAvailable() > 0) {
            const QByteArray piece = m_socket.read(socketBuffer);
            m_reader.feed(piece);
            // The head is all a status other than 200 needs: the program
            // reads no body of it.
            if (m_reader.state() == AnswerReader::State::Body && m_reader.status() != 200)
                return complete();
            if (m_reader.state() == AnswerReader::State::Done || m_reader.state() == AnswerReader::State::Failed)
                return complete();
        }
    }

    void socketFailed(QAbstractSocket::SocketError error)
    {
        if (m_finished)
            return;
        // Once the status line is read, a socket error is taken as the server's close: what is
        // left is read, and the reader judges whether the answer was whole.
        if (m_reader.state() != AnswerReader::State::Head || m_reader.status() != 0) {
            take();
            m_reader.finish();
            return complete();
        }
        // Nothing of an answer came: why the connection failed, in the
        // words the screens show.
        QString reason;
        switch (error) {
        case QAbstractSocket::ConnectionRefusedError:
            reason = QString::fromLatin1(QT_TRANSLATE_NOOP("SensorStatus", "connection refused"));
            break;
        case QAbstractSocket::HostNotFoundError:
            reason = QString::fromLatin1(QT_TRANSLATE_NOOP("SensorStatus", "address not found"));
            break;
        case QAbstractSocket::NetworkError:
            reason = QString::fromLatin1(QT_TRANSLATE_NOOP("SensorStatus", "network unreachable"));
            break;
        // Closed before a status line: the reader tells an answer that never came from a head cut
        // short.
        case QAbstractSocket::RemoteHostClosedError:
            take();
            m_reader.finish();
            return complete();
        default:
            break;
        }
        end(std::make_exception_ptr(
            FetchError(QStringLiteral("%1: %2").arg(where(), m_socket.errorString()), PollFailure::Refused, reason)));
    }

    void complete()
    {
        switch (m_reader.state()) {
        case AnswerReader::State::Failed:
            switch (m_reader.failureKind()) {
            case AnswerReader::Failure::NoAnswer:
                // Closed without a word, as a sensor busy with another
                // connection may: no answer at all, like a refusal.
                return end(std::make_exception_ptr(
                    FetchError(QStringLiteral("%1: %2").arg(where(), m_reader.failure()), PollFailure::Refused)));
            case AnswerReader::Failure::HeadCutOff:
            case AnswerReader::Failure::BodyCutOff:
                return end(std::make_exception_ptr(
                    FetchError(QStringLiteral("%1: %2").arg(where(), m_reader.failure()), PollFailure::Unreadable)));
            default:
                return end(
                    std::make_exception_ptr(FormatError(QStringLiteral("%1 %2").arg(where(), m_reader.failure()))));
            }
        case AnswerReader::State::Done:
        // Body here means a status other than 200 stopped the reading after the head; only the
        // status is kept.
        case AnswerReader::State::Body:
            answer.status = m_reader.status();
            if (answer.status == 200) {
                answer.contentType = m_reader.header("Content-Type");
                answer.body = m_reader.body();
            }
            return end({});
        case AnswerReader::State::Head:
            break;
        }
    }

    void end(std::exception_ptr error)
    {
        // Only the first outcome counts; a later timeout, error or quit is ignored.
        if (m_finished)
            return;
        m_finished = true;
        failure = error;
        m_deadline.stop();
        // Whatever else the server sends is not read.
        m_socket.abort();
        emit finished();
    }

    const QUrl m_url;
    const HttpLimits m_limits;
    QTcpSocket m_socket;
    QTimer m_deadline;
    AnswerReader m_reader;
    bool m_finished = false;
};

} // namespace

void httpGetOnlyToLoopback()
{
    onlyToLoopback = true;
}

QCoro::Task<HttpAnswer> httpGet(const QUrl& url, HttpLimits limits)
{
    // The coroutine owns the Get, so it and its socket are destroyed when httpGet returns or
    // throws.
    auto get = std::make_unique<Get>(url, limits);
    get->start();
    // start may already have ended the Get, emitting finished before anything waited for it.
    if (!get->isFinished())
        co_await qCoro(get.get(), &Get::finished);
    if (get->failure)
        std::rethrow_exception(get->failure);
    co_return get->answer;
}

#include "httpget.moc"
