#pragma once

#include <chrono>

// `co2-sensor --mqtt-forget`: removes this monitor's device from Home
// Assistant by clearing, on the broker of the "mqtt" setting, the retained
// discovery configs and availability under the configured topic and
// discovery prefix. A topic renamed since leaves its old device behind until
// the old values are set back for one run of this.
namespace MqttForget {
// The settings store of the run is chosen already. Answers the exit status:
// 0 once the broker has taken the messages, 1 with the reason on standard
// error when the settings are wrong or the broker cannot be reached within
// `patience`.
int run(std::chrono::milliseconds patience = std::chrono::seconds(30));
} // namespace MqttForget
