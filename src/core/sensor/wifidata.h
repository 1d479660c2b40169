#pragma once

#include "common/localtime.h"

#include <QJsonObject>
#include <QtGlobal>

#include <deque>

// One sensor reading. It is never changed after it has been made.
struct WifiData {
    qint64 co2 = 0; // ppm
    double humi = 0.0; // relative humidity, %
    double temp = 0.0; // °C
    double far = 0.0; // °F
    LocalTime czas; // when this program made the reading, never the sensor's own time

    // One object of a sensor response. Throws FormatError on the first member
    // that is missing, not a JSON string, or not a number of the required kind.
    static WifiData fromJson(const QJsonObject& object);
};

// All readings of the run, oldest first. A deque, so that a list of millions
// of readings grows without ever copying itself whole.
using ReadingList = std::deque<WifiData>;
