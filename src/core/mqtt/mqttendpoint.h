#pragma once

#include "mqttbroker.h"
#include "mqttpayloads.h"

#include <QCoroTask>

class HomePageState;
class MqttStatus;
class QObject;

// The MQTT link as the "mqtt", "mqttTopic" and "mqttDiscoveryPrefix"
// settings ask for it at start: none when "mqtt" is empty, else a client and
// publisher, children of owner, fed by the home state's polls. A setting
// that is wrong fails the task with the reason; the program goes on without
// the link.
namespace MqttEndpoint {

struct MqttConfig {
    bool enabled = false; // false while "mqtt" is empty
    MqttBroker broker;
    MqttPayloads payloads;
};

// The settings read and checked; throws Error naming a wrong setting.
QCoro::Task<MqttConfig> loadConfig();
QCoro::Task<> start(QObject* owner, HomePageState* home, MqttStatus* status);

} // namespace MqttEndpoint
