/*
 * Builds a reading from one JSON object of a sensor answer, where every number arrives as a JSON
 * string. stringMember checks that the member is present and is a string, realMember adds decimal
 * parsing, and fromJson reads the members in a fixed order, throwing FormatError at the first bad
 * one.
 */
#include "wifidata.h"

#include "common/error.h"
#include "common/numbers.h"

#include <QJsonValue>

namespace {

QString stringMember(const QJsonObject& object, const QString& key)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        throw FormatError(QStringLiteral("reading has no \"%1\"").arg(key));
    if (!it->isString())
        throw FormatError(QStringLiteral("\"%1\" of a reading is not a JSON string").arg(key));
    return it->toString();
}

double realMember(const QJsonObject& object, const QString& key)
{
    const QString text = stringMember(object, key);
    const auto value = Numbers::parseDecimalReal(text);
    if (!value)
        throw FormatError(QStringLiteral("\"%1\" of a reading is no decimal number: \"%2\"").arg(key, text));
    return *value;
}

} // namespace

WifiData WifiData::fromJson(const QJsonObject& object)
{
    WifiData reading;
    const QString co2Text = stringMember(object, QStringLiteral("co2"));
    // co2 goes through the integer parser, unlike the three real members read below.
    const auto co2 = Numbers::parseDecimalInteger(co2Text);
    if (!co2)
        throw FormatError(QStringLiteral("\"co2\" of a reading is no 64-bit integer: \"%1\"").arg(co2Text));
    reading.co2 = *co2;
    reading.humi = realMember(object, QStringLiteral("humidity"));
    reading.temp = realMember(object, QStringLiteral("temperature"));
    reading.far = realMember(object, QStringLiteral("fahrenheit"));
    // The time stamp is the local time of decoding, taken once per object; no time member of the
    // object is read.
    reading.czas = LocalTime::now();
    return reading;
}
