#include "mqttendpoint.h"

#include "common/error.h"
#include "mqttbroker.h"
#include "mqttclient.h"
#include "mqttpublisher.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"

#include <QCoreApplication>
#include <QPointer>

namespace MqttEndpoint {

QCoro::Task<MqttConfig> loadConfig()
{
    co_await SettingsState::loadMqtt();
    if (SettingsState::mqtt.isEmpty())
        co_return MqttConfig {};
    // The device's page and the temperature unit come from settings that the
    // home state may not have loaded yet.
    co_await SettingsState::loadDataIP();
    co_await SettingsState::loadDataTemperature();
    MqttConfig config;
    try {
        config.broker = MqttBroker::parse(SettingsState::mqtt);
    } catch (const Error& error) {
        throw Error(QStringLiteral("setting \"mqtt\": %1").arg(error.text()));
    }
    try {
        checkMqttTopic(SettingsState::mqttTopic);
    } catch (const Error& error) {
        throw Error(QStringLiteral("setting \"mqttTopic\": %1").arg(error.text()));
    }
    try {
        checkMqttTopic(SettingsState::mqttDiscoveryPrefix);
    } catch (const Error& error) {
        throw Error(QStringLiteral("setting \"mqttDiscoveryPrefix\": %1").arg(error.text()));
    }
    config.payloads = MqttPayloads { SettingsState::mqttTopic, SettingsState::ip, QStringLiteral(CO2_SENSOR_VERSION),
        SettingsState::enabletemperature, SettingsState::mqttDiscoveryPrefix };
    config.enabled = true;
    co_return config;
}

QCoro::Task<> start(QObject* owner, HomePageState* home, MqttStatus* status)
{
    const QPointer<QObject> guard(owner);
    const MqttConfig config = co_await loadConfig();
    if (!config.enabled || !guard)
        co_return;
    const MqttPayloads& payloads = config.payloads;
    auto* client = new MqttClient(config.broker, payloads.availability(false), status, owner);
    client->subscribe(payloads.homeAssistantStatusTopic());
    auto* publisher = new MqttPublisher(
        payloads, SensorStatus::instance(), [client](const MqttMessage& message) { return client->publish(message); },
        [] { return SettingsState::enabletemperature; }, &std::chrono::steady_clock::now, client);
    QObject::connect(client, &MqttClient::connected, publisher, &MqttPublisher::connected);
    QObject::connect(client, &MqttClient::messageReceived, publisher, &MqttPublisher::messageReceived);
    // Only the readings of an answer, appended as they came: never the
    // made-up seed, nor the reading of before an outage as if it were new.
    if (home)
        QObject::connect(home, &HomePageState::readingsAppended, publisher, &MqttPublisher::readingsArrived);
    // A normal quit says "offline" itself; the will covers a killed program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, client,
        [client, availability = payloads.availability(false)] { client->finish(availability); });
    client->start();
}

} // namespace MqttEndpoint
