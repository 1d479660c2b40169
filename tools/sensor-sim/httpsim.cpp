/*
 * Serves simulated sensor answers over QHttpServer: the root route and the missing handler both go
 * through respond, which asks answerFor for an Answer and writes it at once or after the
 * configured delay. answerFor decides in a fixed order: forced status, 404 for any other path, 405
 * for a non-GET, then a batch of readings whose CO2 may be replaced by a fixed value or a room
 * model, and last a broken mode. The generator, room clock, noise engine and optional sensor are
 * state that every request on this object shares.
 */
#include "httpsim.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace sensorsim {

namespace {

// Turns the method back into its token for log lines and the 405 answer; any method not listed
// comes out as "UNKNOWN".
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

// Path and query, percent-encoded, without scheme and host, so a log line reads like the request
// target, e.g. "/?x=1".
QByteArray pathAndQuery(const QHttpServerRequest& request)
{
    return request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
}

// An empty content type means an answer without a body: nothing of answer.body is written and no
// Content-Type header is sent.
void send(QHttpServerResponder& responder, const Answer& answer)
{
    // The int is cast to the enum as it stands; main keeps a forced status within 200 to 599.
    const auto status = QHttpServerResponder::StatusCode(answer.status);
    if (answer.contentType.isEmpty())
        responder.write(QByteArray(), QHttpServerResponder::HeaderList {}, status);
    else
        responder.write(answer.body, { { "Content-Type", answer.contentType } }, status);
}

} // namespace

// Generator and noise engine take the same seed, so one --seed replays both the drifting curve and
// the room noise.
HttpSimulator::HttpSimulator(const SimConfig& config, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_generator(config.seed)
    , m_noise(config.seed)
{
    // Room time counts from construction, not from the first request.
    m_roomClock.start();
    // A sensor model exists only when both room and sensor are configured; otherwise answerFor
    // reads the room with its own noise.
    if (config.room && config.sensor)
        m_sensor.emplace(*config.room, *config.sensor, config.seed);
    // Requests the "/" route matches are answered as the root; requests no route matches reach the
    // missing handler with isRoot false, which becomes 404 unless a status is forced.
    m_server.route("/", [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        respond(request, std::move(responder), true);
    });
    m_server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        respond(request, std::move(responder), false);
    });
}

quint16 HttpSimulator::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

Answer HttpSimulator::answerFor(const QHttpServerRequest& request, bool isRoot)
{
    // A forced status wins over routing so a client can be shown any status
    // whatever URL it was configured with.
    if (m_config.status)
        return statusAnswer(*m_config.status);
    // The 404 body gets the percent-encoded path as UTF-8 bytes.
    if (!isRoot)
        return notFoundAnswer(request.url().path(QUrl::FullyEncoded).toUtf8());
    if (request.method() != QHttpServerRequest::Method::Get)
        return methodNotAllowedAnswer(methodName(request.method()));

    // The generator steps once per answered GET, broken or not, so a broken
    // run still drifts like a healthy one.
    QList<Reading> readings = m_generator.nextBatch(m_config.readings);
    // Only CO2 is pinned; humidity and temperature keep drifting from the generator.
    if (m_config.co2) {
        for (Reading& reading : readings)
            reading.co2 = *m_config.co2;
    }
    // Runs after the fixed CO2, so with both set the room wins. Every reading in a batch uses the
    // same room time; at speed 60, 90 real seconds give 5400 room seconds.
    if (m_config.room) {
        const double seconds = double(m_roomClock.nsecsElapsed()) / 1e9 * m_config.speed;
        for (Reading& reading : readings)
            reading.co2 = m_sensor ? m_sensor->read(seconds) : m_config.room->reading(seconds, m_noise);
    }
    // The damage is applied to readings already adjusted above.
    if (m_config.broken)
        return brokenAnswer(*m_config.broken, readings);
    return readingsAnswer(readings);
}

void HttpSimulator::respond(const QHttpServerRequest& request, QHttpServerResponder&& responder, bool isRoot)
{
    const Answer answer = answerFor(request, isRoot);
    // Built only under --verbose, so quiet runs skip the formatting.
    QString logText;
    if (m_config.verbose) {
        logText = QStringLiteral("%1 %2 -> %3, %4 bytes")
                      .arg(QString::fromLatin1(methodName(request.method())), QString::fromUtf8(pathAndQuery(request)))
                      .arg(answer.status)
                      .arg(answer.body.size());
    }

    // Without a delay the answer is written and logged synchronously within this call.
    if (m_config.delayMs <= 0) {
        send(responder, answer);
        if (m_config.verbose)
            logLine(logText);
        return;
    }

    // The responder holds a bare pointer to a socket the server deletes once
    // the peer goes away; with the socket as the timer's context the answer
    // is dropped then instead of written into freed memory. The responder is
    // move-only, hence the shared_ptr to fit it into a copyable functor.
    QTcpSocket* socket = responder.socket();
    auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
    const bool verbose = m_config.verbose;
    const int delayMs = m_config.delayMs;
    // Shared by the timer and the destroyed handler so exactly one "client left" line appears: the
    // timer logs it when it finds the socket unconnected, the destroyed handler when the socket
    // goes first and the timer is cancelled with its context.
    auto done = std::make_shared<bool>(false);
    const QString leftText
        = logText + QStringLiteral(", not sent: the client left during the %1 ms delay").arg(delayMs);
    if (verbose) {
        // Connected with this as context, so the handler still runs when the socket object is
        // deleted.
        connect(socket, &QObject::destroyed, this, [done, leftText] {
            if (!*done)
                logLine(leftText);
        });
    }
    QTimer::singleShot(
        delayMs, Qt::PreciseTimer, socket, [pending, answer, socket, verbose, logText, leftText, delayMs, done] {
            *done = true;
            // The socket can still exist while no longer connected; the answer is then dropped.
            if (socket->state() != QAbstractSocket::ConnectedState) {
                if (verbose)
                    logLine(leftText);
                return;
            }
            send(*pending, answer);
            if (verbose)
                logLine(logText + QStringLiteral(", after %1 ms").arg(delayMs));
        });
}

} // namespace sensorsim
