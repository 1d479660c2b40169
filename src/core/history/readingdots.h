#pragma once

#include <QtGlobal>

#include <vector>

// The dots that mark single readings on the Charts screen's curves. A dot
// only says "a reading was taken here": it must never grow into a chain that
// hides its own line, nor the other curves' lines behind it.
namespace ReadingDots {

// Across, white outline included, in logical pixels.
constexpr qreal maximumDiameter = 7.0;
// A smaller dot would barely stand out from the 2 px line, its white outline
// only breaking the line up: readings that close together get none, the line
// alone shows them.
constexpr qreal minimumDiameter = 5.0;

// The diameter of the dots of readings `spacing` logical pixels apart: half
// the spacing, so that as much line shows between two dots as they cover, and
// no more than maximumDiameter; 0 (no dots) where that is below
// minimumDiameter.
qreal diameterFor(qreal spacing);

// The usual on-screen distance between neighbouring readings: the median of
// the distances. One reading that came late, and so close to the next (a
// slow answer followed by a quick one), then shrinks no dot, nor does one
// gap in the readings grow them. No distances (a curve of lone readings)
// leave nothing to keep apart: infinity.
qreal typicalSpacing(std::vector<qreal> distances);

} // namespace ReadingDots
