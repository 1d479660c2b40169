#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Number forms shared by the sensor format, the screens and the settings fields.
namespace Numbers {

// Division rounded toward minus infinity, so that a time before an origin
// (the epoch, a bucket's start) falls into the bucket that begins before it:
// floorDiv(-1, 60) is -1, where -1 / 60 is 0. b must not be 0.
constexpr qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// a rounded down to a multiple of step (step > 0), also below zero.
constexpr qint64 floorTo(qint64 a, qint64 step)
{
    return floorDiv(a, step) * step;
}

// A real as the shortest text that reads back as the same value, in plain
// decimal with at least one digit after the point: 45 -> "45.0",
// 22.5 -> "22.5", 100000 -> "100000.0", 0.0001 -> "0.0001".
QString realText(double value);

// realText as people read it on a screen: with the decimal separator of the
// user's language (22,5 in German). Never for files, CSV or the console.
QString shownRealText(double value);

// A real cut toward zero to an integer, in decimal: 655.9 -> "655",
// -3.7 -> "-3". Values beyond the 64-bit range clamp to its ends, so that
// 2^63, which is what a reading of 9223372036854775807 becomes as a real,
// shows as that reading again.
QString truncatedIntegerText(double value);

// A real rounded to the nearest integer and clamped to the 64-bit range, for
// values that came from 64-bit integers and went through a real (a CO2
// summary): 2^63, which is what 2^63 - 512 and up become, gives the largest
// 64-bit integer instead of a conversion out of range. NaN gives 0.
qint64 clampedInteger(double value);

// A decimal integer that fits in 64 bits: optional sign, digits, white space
// around it allowed; "415.0" is not accepted.
std::optional<qint64> parseDecimalInteger(QStringView text);

// A finite decimal real: optional sign, digits with an optional fraction and
// exponent, white space around it allowed.
std::optional<double> parseDecimalReal(QStringView text);

// What a settings field accepts: white space at both ends ignored, then an
// optional sign, then decimal digits or "0x"/"0X" and hexadecimal digits;
// anything else, or a value outside 64 bits, is no number.
std::optional<qint64> parseFieldInteger(QStringView text);

} // namespace Numbers
