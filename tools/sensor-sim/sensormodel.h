#pragma once

#include "roommodel.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <random>

namespace sensorsim {

// What a real NDIR sensor makes of a room's air, each part optional:
// Gaussian noise, a value held for `update` seconds, a first-order response
// with time constant `lag`, breaths into it (`breathPpm` for `breathSeconds`)
// and an outdoor level that drifts slowly.
struct SensorModel {
    double noise = 0; // ppm, one standard deviation
    double update = 0; // seconds a value is held; 0 for a fresh one at every reading
    double lag = 0; // seconds, the time constant
    double breathsPerHour = 0;
    double breathPpm = 600;
    double breathSeconds = 5;
    double drift = 0; // ppm the outdoor level wanders by, over an hour and a half

    // "noise=25,update=5,lag=45[,breaths=3][,drift=30]"; answers an error
    // text, empty when the text was good.
    QString parse(const QString& text);

    // A sensor that a realistic classroom sensor is like.
    static SensorModel realistic() { return { 25, 5, 45, 3, 600, 5, 0 }; }
};

// One sensor in one room, read at times that never go back; the same seed
// gives the same readings.
class Sensor {
public:
    Sensor(const RoomModel& room, const SensorModel& model, quint64 seed);

    // The reading at `seconds` since the start, whole ppm.
    int read(double seconds);
    // What it shows without noise and breaths: the lagged air.
    double lagged() const { return m_lagged; }

private:
    double air(double seconds) const;
    void followTo(double seconds);
    double breathAt(double seconds) const;

    RoomModel m_room;
    SensorModel m_model;
    std::mt19937_64 m_random;
    double m_breathPhase = 0;
    double m_followed = 0; // seconds the lag has been followed to
    double m_lagged = 0;
    std::optional<double> m_heldSince;
    int m_held = 0;
};

} // namespace sensorsim
