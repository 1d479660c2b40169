#pragma once

#include <QString>

// A number and its unit stay together on the screens: a wrapped or squeezed
// line never ends with "43,7" and starts the next with "h". The space
// between them becomes a no-break space, in the English source texts and in
// whatever a translation wrote.
namespace UnitText {

// The units the program writes after a number.
QString attached(QString text);

// "812 ppm" with a no-break space.
QString withUnit(const QString& number, const QString& unit);

} // namespace UnitText
