#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace sensorsim {

// Values are kept in integer units (ppm, tenths of a percent, tenths of a
// degree) so the Fahrenheit text can be derived exactly from the Celsius text
// the client sees, without a second rounding step drifting them apart.
struct Reading {
    int co2 = 0;
    int humidityTenths = 0;
    int celsiusTenths = 0;
};

// "22.5" style text with exactly one decimal.
QByteArray tenthsText(int tenths);

// Fahrenheit for a Celsius value given in tenths, e.g. 225 -> "72.5",
// 223 -> "72.14": one decimal when the second one would be zero, else two.
QByteArray fahrenheitText(int celsiusTenths);

// {"co2": "612", "humidity": "45.3", "temperature": "22.5", "fahrenheit": "72.5"}
// Written by hand rather than through QJsonObject, which would sort the keys.
QByteArray readingJson(const Reading& reading);

// "[" + readings joined with ", " + "]".
QByteArray readingsJson(const QList<Reading>& readings);

// A pure function of (seed, step, index): the same seed always replays the
// same session, which is what makes screenshots and tests reproducible. One
// step is one answered request, so at the app's one poll a second the CO2
// curve takes about three minutes to go from fresh air through all colour
// bands and back.
class ReadingGenerator {
public:
    static constexpr int co2PeriodSteps = 180;

    explicit ReadingGenerator(quint64 seed);

    Reading reading(quint64 step, int index) const;

    // Readings for the current step, then moves on to the next step.
    QList<Reading> nextBatch(int count);

    quint64 step() const { return m_step; }

private:
    // Uniform in [-1, 1], a stable function of its arguments.
    double noise(quint64 step, int index, int channel) const;

    quint64 m_seed;
    double m_humidityPhase;
    double m_temperaturePhase;
    quint64 m_step = 0;
};

} // namespace sensorsim
