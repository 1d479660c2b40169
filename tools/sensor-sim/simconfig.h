#pragma once

#include "bodies.h"
#include "roommodel.h"
#include "sensormodel.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace sensorsim {

struct SimConfig {
    quint16 port = 8080;
    int readings = 1;
    int delayMs = 0;
    quint64 seed = 0;
    bool verbose = false;
    std::optional<int> co2; // every reading's CO2 in ppm instead of the drifting curve
    std::optional<RoomModel> room; // CO2 from a room model instead of the drifting curve
    std::optional<SensorModel> sensor; // the room read through a realistic sensor
    double speed = 1.0; // room seconds per real second

    // At most one of these is set; none means well-formed readings.
    std::optional<int> status;
    std::optional<BrokenMode> broken;
    bool hang = false;
    bool reset = false;
    int hugeMb = 0;

    // Faults below the HTTP layer need a raw socket; QHttpServer always
    // finishes the answers it starts.
    bool needsRawSocket() const { return hang || reset || hugeMb > 0; }
};

// One line on standard error, flushed at once so it interleaves sensibly with
// whatever the client under test prints.
void logLine(const QString& line);

} // namespace sensorsim
