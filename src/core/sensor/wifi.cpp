/*
 * Fetches the sensor's readings over HTTP. fetchSensor reads the address setting, builds and
 * checks the URL, runs one GET with the body-size cap and the fetch time-out, and decodes a 200
 * body. wifi keeps only the readings.
 */
#include "wifi.h"

#include "common/console.h"
#include "common/error.h"
#include "httpclient/httpget.h"
#include "sensoraddress.h"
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
    const SensorAddress setting = SensorAddress::read(SettingsState::ip);
    // A refused setting, such as an https address, fails as an Address failure before any request
    // is made.
    if (!setting.usable())
        throw FetchError(QStringLiteral("%1: %2").arg(SettingsState::ip, setting.refusal), PollFailure::Address);
    const QString address = QStringLiteral("http://") + setting.text;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        throw FetchError(QStringLiteral("%1 is no URL: %2").arg(address, url.errorString()), PollFailure::Address);

    const HttpAnswer answer = co_await httpGet(url, HttpLimits { SensorResponse::maxBodySize, fetchTimeout });
    if (answer.status != 200) {
        Console::line(QStringLiteral("Request failed with status: %1.").arg(answer.status));
        // Any status other than 200 is returned with no readings instead of being thrown.
        co_return SensorAnswer { answer.status, {} };
    }
    co_return SensorAnswer { 200, SensorResponse::decode(answer.body, answer.contentType) };
}
