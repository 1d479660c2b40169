#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <random>

namespace sensorsim {

// A room as one well-mixed volume: dC/dt = g - n (C - Cout), with g the
// occupants' CO2 per hour over the volume and n the air change rate. Each
// step uses the exact solution for constant g and n, so any step length
// gives the same curve.
class RoomModel {
public:
    // CO2 breathed out by one seated adult, in m³ per hour (about 5 ml/s).
    static constexpr double generationPerPerson = 0.0187;

    struct Airing {
        double startSeconds = 0;
        double minutes = 5;
        double ach = 15;
        std::optional<int> people; // who stays during the airing; all of them when unset
    };

    double volume = 60; // m³
    int people = 25;
    double ach = 0.6; // per hour, windows shut
    double outdoor = 420; // ppm
    double start = 420; // ppm at time 0
    double noise = 10; // readings off by up to this many ppm, uniformly
    QList<Airing> airings;

    // "volume=60,people=25,ach=0.6[,outdoor=420][,start=420][,noise=10]";
    // answers an error text, empty when the text was good.
    QString parseRoom(const QString& text);
    // "start=600,minutes=5,ach=15[,people=0]"
    QString parseAiring(const QString& text);

    // ppm per hour added by the people in the room.
    double generation(int persons) const { return persons * generationPerPerson / volume * 1e6; }

    // The true CO2 at `seconds` since the start.
    double trueCo2(double seconds) const;
    // The reading a sensor shows then: the truth plus noise, whole ppm.
    int reading(double seconds, std::mt19937_64& random) const;

private:
    struct Phase {
        double n;
        double g;
    };
    Phase phaseAt(double seconds) const;
};

} // namespace sensorsim
