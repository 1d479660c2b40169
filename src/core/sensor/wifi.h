#pragma once

#include "wifidata.h"

#include <QCoroTask>
#include <QList>

#include <chrono>

// A fetch with no complete answer within this time fails like a refused
// connection. Without it, a sensor that accepts connections and never answers
// would pile up one pending request per poll without end.
constexpr std::chrono::milliseconds fetchTimeout { 5000 };

// One fetch of the sensor's readings: GET "http://" + SettingsState::ip.
// Status 200 yields the decoded readings; any other status prints
// "Request failed with status: N." and yields none. A connection that cannot
// be made, a time-out or a body that breaks the format throws.
QCoro::Task<QList<WifiData>> wifi();

// What wifi() does, with the answer's status kept: 200 with the readings, or
// another status with none. Failures throw FetchError (with the kind of
// failure) or FormatError, as wifi() does.
struct SensorAnswer {
    int status = 200;
    QList<WifiData> readings;
};
QCoro::Task<SensorAnswer> fetchSensor();
