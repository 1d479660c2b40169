#pragma once

#include <QCoroTask>

class HomePageState;
class MqttStatus;
class QObject;

// The MQTT link as the "mqtt" and "mqttTopic" settings ask for it at start:
// none when "mqtt" is empty, else a client and publisher, children of owner,
// fed by the home state's polls. A setting that is wrong fails the task with
// the reason; the program goes on without the link.
namespace MqttEndpoint {
QCoro::Task<> start(QObject* owner, HomePageState* home, MqttStatus* status);
} // namespace MqttEndpoint
