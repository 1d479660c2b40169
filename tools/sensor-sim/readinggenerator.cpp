/*
 * Produces deterministic synthetic readings and their JSON text. reading(step, index) depends only
 * on the seed, step and index, built from sine waves plus hashed noise, so any step can be
 * recomputed out of order; nextBatch is the only stateful part and advances the step once per
 * batch. The text helpers render tenths and Fahrenheit with integer arithmetic only.
 */
#include "readinggenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sensorsim {

namespace {

// Hashes rather than draws from a running stream, so noise for any step and index is computed
// directly without replaying earlier ones.
quint64 splitMix64(quint64 x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The result lies in [0, 1); a set top bit gives at least 0.5.
double unitFromBits(quint64 bits)
{
    // The top 53 bits fill a double's mantissa exactly.
    return double(bits >> 11) * (1.0 / double(1ULL << 53));
}

// A sine whose period is measured in steps, e.g. period 47 repeats every 47 steps.
double wave(quint64 step, double periodSteps, double phase = 0.0)
{
    return std::sin(2.0 * std::numbers::pi * double(step) / periodSteps + phase);
}

} // namespace

// The sign is kept apart because -5 / 10 is 0: -5 gives "-0.5", 453 gives "45.3".
QByteArray tenthsText(int tenths)
{
    const QByteArray sign = tenths < 0 ? QByteArrayLiteral("-") : QByteArray();
    const int magnitude = std::abs(tenths);
    return sign + QByteArray::number(magnitude / 10) + '.' + QByteArray::number(magnitude % 10);
}

QByteArray fahrenheitText(int celsiusTenths)
{
    // F = C * 9/5 + 32 with C = t/10 gives F * 100 = 18 t + 3200: an exact
    // integer, so no floating point rounding can disagree with the Celsius.
    const int hundredths = 18 * celsiusTenths + 3200;
    const QByteArray sign = hundredths < 0 ? QByteArrayLiteral("-") : QByteArray();
    const int magnitude = std::abs(hundredths);
    QByteArray text = sign + QByteArray::number(magnitude / 100) + '.';
    const int fraction = magnitude % 100;
    // A zero second digit is dropped: 225 gives 7250, "72.5"; 200 gives 6800, "68.0"; 223 gives
    // 7214, "72.14".
    if (fraction % 10 == 0)
        text += QByteArray::number(fraction / 10);
    else
        text += QByteArray::number(fraction).rightJustified(2, '0');
    return text;
}

// Every value is written as a JSON string, in the fixed key order co2, humidity, temperature,
// fahrenheit.
QByteArray readingJson(const Reading& reading)
{
    return QByteArrayLiteral("{\"co2\": \"") + QByteArray::number(reading.co2)
        + QByteArrayLiteral("\", \"humidity\": \"") + tenthsText(reading.humidityTenths)
        + QByteArrayLiteral("\", \"temperature\": \"") + tenthsText(reading.celsiusTenths)
        + QByteArrayLiteral("\", \"fahrenheit\": \"") + fahrenheitText(reading.celsiusTenths)
        + QByteArrayLiteral("\"}");
}

// An empty list gives "[]".
QByteArray readingsJson(const QList<Reading>& readings)
{
    QByteArray json = "[";
    for (qsizetype i = 0; i < readings.size(); ++i) {
        if (i > 0)
            json += ", ";
        json += readingJson(readings.at(i));
    }
    json += ']';
    return json;
}

// The seed is hashed first so nearby seeds diverge; each phase mixes it with its own constant so
// humidity and temperature peak at different steps.
ReadingGenerator::ReadingGenerator(quint64 seed)
    : m_seed(splitMix64(seed))
    , m_humidityPhase(2.0 * std::numbers::pi * unitFromBits(splitMix64(m_seed ^ 0x68756d)))
    , m_temperaturePhase(2.0 * std::numbers::pi * unitFromBits(splitMix64(m_seed ^ 0x74656d70)))
{
}

// Returns a value in [-1, 1); index shifted by 8 and channel 0 to 2 give each reading and quantity
// its own noise.
double ReadingGenerator::noise(quint64 step, int index, int channel) const
{
    quint64 x = splitMix64(m_seed ^ step);
    x = splitMix64(x ^ (quint64(index) << 8) ^ quint64(channel));
    return 2.0 * unitFromBits(x) - 1.0;
}

Reading ReadingGenerator::reading(quint64 step, int index) const
{
    // The CO2 cycle starts at its minimum so a demo opens on green: a raised
    // cosine from ~420 ppm up to ~1600 ppm and back, plus a slower wobble so
    // consecutive cycles do not look machine-made.
    const double rise = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(step) / co2PeriodSteps);
    // At step 0 rise is 0 and the wobble is 0, so CO2 is 420 plus at most 6 of noise; at half a
    // period rise is 1 and CO2 is near 1600.
    const double co2 = 420.0 + 1180.0 * rise + 12.0 * wave(step, 47.0) + 6.0 * noise(step, index, 0);

    const double humidity = 45.0 + 12.0 * wave(step, 300.0, m_humidityPhase) + 0.4 * noise(step, index, 1);
    const double celsius = 22.0 + 2.5 * wave(step, 420.0, m_temperaturePhase) + 0.1 * noise(step, index, 2);

    Reading r;
    // The clamps bound every output whatever the noise: CO2 400 to 1700, humidity 30.0 to 60.0,
    // temperature 19.0 to 25.0.
    r.co2 = std::clamp(int(std::lround(co2)), 400, 1700);
    r.humidityTenths = std::clamp(int(std::lround(humidity * 10.0)), 300, 600);
    r.celsiusTenths = std::clamp(int(std::lround(celsius * 10.0)), 190, 250);
    return r;
}

QList<Reading> ReadingGenerator::nextBatch(int count)
{
    QList<Reading> batch;
    batch.reserve(count);
    for (int i = 0; i < count; ++i)
        batch.append(reading(m_step, i));
    // The step advances even for a count of 0, so an empty batch still moves the curve on.
    ++m_step;
    return batch;
}

} // namespace sensorsim
