#include "wifi.h"

#include "common/console.h"
#include "common/error.h"
#include "httpclient/httpget.h"
#include "sensorresponse.h"
#include "settings/settingsstate.h"

#include <QUrl>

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

    const HttpAnswer answer = co_await httpGet(url, HttpLimits { SensorResponse::maxBodySize, fetchTimeout });
    if (answer.status != 200) {
        Console::line(QStringLiteral("Request failed with status: %1.").arg(answer.status));
        co_return SensorAnswer { answer.status, {} };
    }
    co_return SensorAnswer { 200, SensorResponse::decode(answer.body, answer.contentType) };
}
