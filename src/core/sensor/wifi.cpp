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
    const QString address = QStringLiteral("http://") + SettingsState::ip;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        throw FetchError(QStringLiteral("%1 is no URL: %2").arg(address, url.errorString()));

    QNetworkRequest request(url);
    request.setTransferTimeout(int(fetchTimeout.count()));
    std::unique_ptr<QNetworkReply> reply(network()->get(request));
    QNetworkReply* raw = reply.get();
    // Qt reads HTTP on a thread of its own and, unbounded, takes in all a
    // sensor sends and queues it for this thread faster than the checks below
    // can stop it: a 100 MB answer was held whole before it was rejected. One
    // byte over the largest acceptable body is enough for them to see it.
    raw->setReadBufferSize(SensorResponse::maxBodySize + 1);

    // The whole answer within fetchTimeout. The transfer time-out above starts
    // again with every byte, so a sensor that trickles its answer would never
    // be given up and the polls would pile up.
    QTimer::singleShot(fetchTimeout, raw, [raw] { raw->abort(); });

    // Stop reading a body that outgrows any real sensor's answer, so that a
    // faulty device cannot fill the memory. The declared length is known with
    // the headers and readyRead comes with every piece; downloadProgress is
    // held back to one per 100 ms, by which time megabytes may have arrived.
    auto tooLarge = std::make_shared<bool>(false);
    auto checkSize = [raw, tooLarge] {
        const qint64 declared = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (!*tooLarge
            && (declared > SensorResponse::maxBodySize || raw->bytesAvailable() > SensorResponse::maxBodySize)) {
            *tooLarge = true;
            raw->abort();
        }
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, checkSize);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, checkSize);

    co_await qCoro(raw).waitForFinished();

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200) {
        Console::line(QStringLiteral("Request failed with status: %1.").arg(status.toInt()));
        co_return {};
    }
    if (*tooLarge)
        throw FormatError(QStringLiteral("%1 answered more than %2 bytes").arg(address).arg(SensorResponse::maxBodySize));
    if (raw->error() == QNetworkReply::OperationCanceledError)
        throw FetchError(QStringLiteral("%1 gave no complete answer within %2 s").arg(address).arg(fetchTimeout.count() / 1000));
    if (raw->error() != QNetworkReply::NoError || !status.isValid())
        throw FetchError(QStringLiteral("%1: %2").arg(address, raw->errorString()));

    const QByteArray body = raw->readAll();
    // Qt can end a reply without an error when the connection is reset in
    // the middle of the body; only the declared length shows that it was cut.
    // (Compressed bodies arrive inflated, so their length cannot be compared.)
    const QVariant declared = raw->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && !raw->hasRawHeader("Content-Encoding") && body.size() != declared.toLongLong())
        throw FetchError(QStringLiteral("%1: the answer was cut off after %2 of %3 bytes")
                             .arg(address)
                             .arg(body.size())
                             .arg(declared.toLongLong()));

    const QByteArray contentType = raw->rawHeader("Content-Type");
    co_return SensorResponse::decode(body, contentType);
}
