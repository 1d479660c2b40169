/*
 * Makes a one-off connection that clears this device's retained discovery configs and availability
 * on the broker, waiting in a local event loop until the client connects or `patience` runs out.
 */
#include "mqttforget.h"

#include "common/console.h"
#include "common/error.h"
#include "mqttclient.h"
#include "mqttendpoint.h"

#include <QEventLoop>
#include <QTimer>

int MqttForget::run(std::chrono::milliseconds patience)
{
    MqttEndpoint::MqttConfig config;
    try {
        config = QCoro::waitFor(MqttEndpoint::loadConfig());
    } catch (const Error& error) {
        Console::problem(error.text());
        return 1;
    }
    if (!config.enabled) {
        Console::problem(QStringLiteral("setting \"mqtt\" is empty: no broker to clear the device on"));
        return 1;
    }
    // The will clears the availability too, should the connection end early.
    const MqttMessage cleared { config.payloads.availabilityTopic(), {}, true };
    MqttClient client(config.broker, cleared, nullptr);
    QEventLoop loop;
    bool done = false;
    // On connection every forget message is queued, then finish() sends the cleared availability
    // once more and closes the session; done tells this outcome apart from the timeout quitting
    // the loop.
    QObject::connect(&client, &MqttClient::connected, &loop, [&] {
        for (const MqttMessage& message : config.payloads.forget())
            client.publish(message);
        client.finish(cleared);
        done = true;
        loop.quit();
    });
    // Until then the client keeps retrying with its default backoff.
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    client.start();
    loop.exec();
    if (!done) {
        Console::problem(QStringLiteral("MQTT: the device was not removed: no connection to %1 within %2 s")
                             .arg(config.broker.address())
                             .arg(std::chrono::duration_cast<std::chrono::seconds>(patience).count()));
        return 1;
    }
    Console::line(QStringLiteral("MQTT: removed the device %1 (discovery prefix %2) from %3")
                      .arg(config.payloads.topic, config.payloads.discoveryPrefix, config.broker.address()));
    return 0;
}
