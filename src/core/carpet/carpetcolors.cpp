/*
 * Turns a cell's mean CO2 into a colour by straight-line blending between four stops: green, the
 * yellow level, the red level and a dark red as far past red as red lies past yellow.
 */
#include "carpetcolors.h"

#include "sensor/homepagestate.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>

namespace CarpetColors {

namespace {

QRgb mix(QRgb a, QRgb b, double t)
{
    // Each channel is rounded separately; t = 0 gives a and t = 1 gives b.
    const auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

} // namespace

double darkestPpm(qint64 yellow, qint64 red)
{
    // For example, yellow 800 and red 1400 put the darkest colour at 2000 ppm.
    return double(red) + double(red - yellow);
}

QRgb colorFor(double ppm, qint64 yellow, qint64 red)
{
    // Positive infinity is darkest red. Negative infinity and NaN, which compares false, are
    // green.
    if (!std::isfinite(ppm))
        return ppm > 0 ? beyondRed : HomePageState::co2GreenColor;
    struct Stop {
        double ppm;
        QRgb color;
    };
    // Below outdoor air the scale stays green; a yellow level set near or
    // below 400 ppm moves green down, so the scale still runs smoothly.
    const double green = std::min(outdoorPpm, double(yellow) - double(red - yellow) / 2.0);
    const std::array<Stop, 4> stops { {
        { green, HomePageState::co2GreenColor },
        { double(yellow), HomePageState::co2YellowColor },
        { double(red), HomePageState::co2RedColor },
        { darkestPpm(yellow, red), beyondRed },
    } };
    if (ppm <= stops.front().ppm)
        return stops.front().color;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (ppm <= stops[i].ppm) {
            const Stop& a = stops[i - 1];
            const Stop& b = stops[i];
            // For example, 1100 ppm between 800 and 1400 gives t = 0.5, halfway from yellow to
            // red.
            return mix(a.color, b.color, (ppm - a.ppm) / (b.ppm - a.ppm));
        }
    }
    return stops.back().color;
}

} // namespace CarpetColors
