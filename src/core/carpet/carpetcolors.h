#pragma once

#include <QRgb>
#include <QtGlobal>

// The carpet's colour scale: continuous in CO2, passing through the level
// colours exactly at the yellow and red levels, green at outdoor air and
// darkening past red; a cell without readings is plain grey.
namespace CarpetColors {

constexpr QRgb noData = 0xFFD5D8DC;
constexpr QRgb beyondRed = 0xFF7B1010;
constexpr double outdoorPpm = 400.0;

// The colour of a cell whose mean is `ppm`. Levels as the settings hold
// them (0 < yellow < red).
QRgb colorFor(double ppm, qint64 yellow, qint64 red);

// Where the scale reaches its darkest: as far past red as red is past yellow.
double darkestPpm(qint64 yellow, qint64 red);

} // namespace CarpetColors
