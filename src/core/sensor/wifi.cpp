#include "wifi.h"

#include "common/console.h"
#include "common/error.h"
#include "sensorresponse.h"
#include "settings/settingsstate.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// How far Qt's network thread may read ahead of this thread. Small against
// the largest acceptable body, which is taken piece by piece.
constexpr qint64 readBufferSize = 64 * 1024;

QNetworkAccessManager* network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

} // namespace

QCoro::Task<QList<WifiData>> wifi()
{
    const SensorAnswer answer = co_await fetchSensor();
    co_return answer.readings;
}

QCoro::Task<SensorAnswer> fetchSensor()
{
    const QString address = QStringLiteral("http://") + SettingsState::ip;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        throw FetchError(QStringLiteral("%1 is no URL: %2").arg(address, url.errorString()), PollFailure::Address);

    QNetworkRequest request(url);
    request.setTransferTimeout(int(fetchTimeout.count()));
    std::unique_ptr<QNetworkReply> reply(network()->get(request));
    QNetworkReply* raw = reply.get();
    // Qt reads HTTP on a thread of its own. Unbounded, that thread takes in
    // all a sensor sends and queues it for this one faster than the checks
    // below can stop it: a 100 MB answer went through whole before it was
    // rejected. With a bounded buffer it waits until the body taken below
    // makes room.
    raw->setReadBufferSize(readBufferSize);

    // The whole answer within fetchTimeout. The transfer time-out above starts
    // again with every byte, so a sensor that trickles its answer would never
    // be given up and the polls would pile up.
    QTimer::singleShot(fetchTimeout, raw, [raw] { raw->abort(); });

    // Stop reading a body that outgrows any real sensor's answer, so that a
    // faulty device cannot fill the memory. The declared length is known with
    // the headers and readyRead comes with every piece; downloadProgress is
    // held back to one per 100 ms, by which time megabytes may have arrived.
    // Each piece is taken out at once: left in the reply, a full read buffer
    // can stall a transfer whose last bytes have already arrived.
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    auto takeBody = [raw, body, tooLarge] {
        if (*tooLarge)
            return;
        body->append(raw->readAll());
        const qint64 declared = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (declared > SensorResponse::maxBodySize || body->size() > SensorResponse::maxBodySize) {
            *tooLarge = true;
            raw->abort();
        }
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, takeBody);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, takeBody);

    co_await qCoro(raw).waitForFinished();

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200) {
        Console::line(QStringLiteral("Request failed with status: %1.").arg(status.toInt()));
        co_return SensorAnswer { status.toInt(), {} };
    }
    takeBody(); // what came with the end of the answer
    if (*tooLarge)
        throw FormatError(
            QStringLiteral("%1 answered more than %2 bytes").arg(address).arg(SensorResponse::maxBodySize));
    if (raw->error() == QNetworkReply::OperationCanceledError)
        throw FetchError(
            QStringLiteral("%1 gave no complete answer within %2 s").arg(address).arg(fetchTimeout.count() / 1000),
            PollFailure::Timeout);
    if (raw->error() != QNetworkReply::NoError || !status.isValid())
        throw FetchError(QStringLiteral("%1: %2").arg(address, raw->errorString()),
            status.isValid() ? PollFailure::Unreadable : PollFailure::Refused);

    // Qt can end a reply without an error when the connection is reset in
    // the middle of the body while another request to the sensor is under
    // way; only the declared length shows that it was cut. (Compressed
    // bodies arrive inflated, so their length cannot be compared.)
    const QVariant declared = raw->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && !raw->hasRawHeader("Content-Encoding") && body->size() != declared.toLongLong())
        throw FetchError(QStringLiteral("%1: the answer was cut off after %2 of %3 bytes")
                             .arg(address)
                             .arg(body->size())
                             .arg(declared.toLongLong()),
            PollFailure::Unreadable);

    const QByteArray contentType = raw->rawHeader("Content-Type");
    co_return SensorAnswer { 200, SensorResponse::decode(*body, contentType) };
}
