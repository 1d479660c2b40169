#include "mqttendpoint.h"

#include "common/error.h"
#include "metrics/metricssnapshot.h"
#include "mqttbroker.h"
#include "mqttclient.h"
#include "mqttpublisher.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"

#include <QCoreApplication>
#include <QPointer>

namespace MqttEndpoint {

QCoro::Task<> start(QObject* owner, HomePageState* home, MqttStatus* status)
{
    const QPointer<QObject> guard(owner);
    co_await SettingsState::loadMqtt();
    if (SettingsState::mqtt.isEmpty() || !guard)
        co_return;
    // The device's page and the temperature unit come from settings that the
    // home state may not have loaded yet.
    co_await SettingsState::loadDataIP();
    co_await SettingsState::loadDataTemperature();
    if (!guard)
        co_return;
    MqttBroker broker;
    try {
        broker = MqttBroker::parse(SettingsState::mqtt);
    } catch (const Error& error) {
        throw Error(QStringLiteral("setting \"mqtt\": %1").arg(error.text()));
    }
    try {
        checkMqttTopic(SettingsState::mqttTopic);
    } catch (const Error& error) {
        throw Error(QStringLiteral("setting \"mqttTopic\": %1").arg(error.text()));
    }

    MqttPayloads payloads { SettingsState::mqttTopic, SettingsState::ip, QStringLiteral(CO2_SENSOR_VERSION),
        SettingsState::enabletemperature };
    auto* client = new MqttClient(broker, payloads.availability(false), status, owner);
    // The same rule as the metrics endpoint's: a made-up reading (the seed,
    // a Charts reset) is never sent out.
    auto* publisher = new MqttPublisher(
        payloads, SensorStatus::instance(), [client](const MqttMessage& message) { return client->publish(message); },
        [] { return MetricsSnapshot::current().newest; }, &std::chrono::steady_clock::now, client);
    QObject::connect(client, &MqttClient::connected, publisher, &MqttPublisher::connected);
    if (home)
        QObject::connect(home, &HomePageState::readingsArrived, publisher, &MqttPublisher::readingsArrived);
    // A normal quit says "offline" itself; the will covers a killed program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, client,
        [client, availability = payloads.availability(false)] { client->finish(availability); });
    client->start();
}

} // namespace MqttEndpoint
