#include "numbers.h"

#include <QLocale>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace Numbers {

QString realText(double value)
{
    // Fixed notation with the shortest digits that read back as the same
    // value: the shortest form alone switches to an exponent where that is
    // shorter (100000.0 would be "1e+05"). The longest fixed text of a double
    // is the smallest subnormal, "0." and 324 digits.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return QString::number(value, 'f', QLocale::FloatingPointShortest);
    QString text = QString::fromLatin1(buffer, end - buffer);
    // Whole numbers get the ".0"; "inf" and "nan" stay as they are.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QLatin1String(".0");
    return text;
}

QString shownRealText(double value)
{
    return realText(value).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

QString truncatedIntegerText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    // Both ends as reals: -2^63 is one exactly, and every real from 2^63 on is
    // beyond the largest 64-bit integer.
    constexpr double limit = 0x1p63;
    if (value >= limit)
        return QString::number(std::numeric_limits<qint64>::max());
    if (value < -limit)
        return QString::number(std::numeric_limits<qint64>::min());
    return QString::number(qint64(std::trunc(value)));
}

qint64 clampedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 0x1p63;
    const double rounded = std::round(value);
    if (rounded >= limit)
        return std::numeric_limits<qint64>::max();
    if (rounded < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(rounded);
}

namespace {

// Splits off the sign; the digits that follow are returned without it.
QStringView takeSign(QStringView text, bool& negative)
{
    negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    return text;
}

// Magnitude in [0, 2^63] so that the most negative value still fits once signed.
std::optional<qint64> applySign(quint64 magnitude, bool negative)
{
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max());
    if (negative) {
        if (magnitude > limit + 1)
            return std::nullopt;
        return magnitude == limit + 1 ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    }
    if (magnitude > limit)
        return std::nullopt;
    return qint64(magnitude);
}

std::optional<quint64> parseDigits(QStringView digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    const QByteArray latin = digits.toLatin1();
    // from_chars takes no sign or prefix of its own here: reject anything but digits.
    for (char c : latin) {
        const bool ok = base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) : (c >= '0' && c <= '9');
        if (!ok)
            return std::nullopt;
    }
    quint64 value = 0;
    const auto [end, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value, base);
    if (ec != std::errc() || end != latin.constData() + latin.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint64> parseDecimalInteger(QStringView text)
{
    bool negative = false;
    const QStringView digits = takeSign(text.trimmed(), negative);
    const auto magnitude = parseDigits(digits, 10);
    if (!magnitude)
        return std::nullopt;
    return applySign(*magnitude, negative);
}

std::optional<double> parseDecimalReal(QStringView text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    if (latin.isEmpty())
        return std::nullopt;
    // Only digits, signs, a point and an exponent: "inf", "nan" and hexadecimal
    // forms are no decimal reals.
    for (char c : latin) {
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;
    }
    const char* begin = latin.constData();
    const char* end = begin + latin.size();
    if (*begin == '+') {
        ++begin; // from_chars knows no leading plus
        if (begin == end || *begin == '+' || *begin == '-')
            return std::nullopt;
    }
    double value = 0;
    const auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> parseFieldInteger(QStringView text)
{
    bool negative = false;
    QStringView rest = takeSign(text.trimmed(), negative);
    int base = 10;
    if (rest.startsWith(QLatin1String("0x")) || rest.startsWith(QLatin1String("0X"))) {
        base = 16;
        rest = rest.mid(2);
    }
    const auto magnitude = parseDigits(rest, base);
    if (!magnitude)
        return std::nullopt;
    return applySign(*magnitude, negative);
}

} // namespace Numbers
