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

    const QByteArray contentType = raw->rawHeader("Content-Type");
    co_return SensorResponse::decode(raw->readAll(), contentType);
}
