#include "bodies.h"

namespace sensorsim {

namespace {

struct ModeName {
    BrokenMode mode;
    const char* name;
};

constexpr ModeName modeNames[] = {
    { BrokenMode::NotJson, "not-json" },
    { BrokenMode::NotArray, "not-array" },
    { BrokenMode::NumberCo2, "number-co2" },
    { BrokenMode::MissingFahrenheit, "missing-fahrenheit" },
    { BrokenMode::FractionCo2, "fraction-co2" },
    { BrokenMode::Truncated, "truncated" },
    { BrokenMode::BadUtf8, "bad-utf8" },
    { BrokenMode::Latin1, "latin1" },
};

// How one reading object deviates from the real sensor's.
struct Shape {
    bool co2AsNumber = false;
    bool co2WithFraction = false;
    bool withFahrenheit = true;
    // Raw bytes of one more member, appended last; empty for none.
    QByteArray extraMember;
};

Shape co2AsNumber()
{
    Shape shape;
    shape.co2AsNumber = true;
    return shape;
}

Shape co2WithFraction()
{
    Shape shape;
    shape.co2WithFraction = true;
    return shape;
}

Shape withoutFahrenheit()
{
    Shape shape;
    shape.withFahrenheit = false;
    return shape;
}

Shape withExtraMember(const QByteArray& member)
{
    Shape shape;
    shape.extraMember = member;
    return shape;
}

QByteArray objectJson(const Reading& r, const Shape& shape)
{
    QByteArray co2 = QByteArray::number(r.co2);
    if (shape.co2WithFraction)
        co2 += ".0";
    if (!shape.co2AsNumber)
        co2 = '"' + co2 + '"';

    QByteArray json = "{\"co2\": " + co2 + ", \"humidity\": \"" + tenthsText(r.humidityTenths)
        + "\", \"temperature\": \"" + tenthsText(r.celsiusTenths) + '"';
    if (shape.withFahrenheit)
        json += ", \"fahrenheit\": \"" + fahrenheitText(r.celsiusTenths) + '"';
    if (!shape.extraMember.isEmpty())
        json += ", " + shape.extraMember;
    json += '}';
    return json;
}

QByteArray arrayJson(const QList<Reading>& readings, const Shape& shape)
{
    QByteArray json = "[";
    for (qsizetype i = 0; i < readings.size(); ++i) {
        if (i > 0)
            json += ", ";
        json += objectJson(readings.at(i), shape);
    }
    json += ']';
    return json;
}

} // namespace

QStringList brokenModeNames()
{
    QStringList names;
    for (const auto& entry : modeNames)
        names.append(QString::fromLatin1(entry.name));
    return names;
}

std::optional<BrokenMode> brokenModeFromName(const QString& name)
{
    for (const auto& entry : modeNames) {
        if (name == QLatin1String(entry.name))
            return entry.mode;
    }
    return std::nullopt;
}

Answer readingsAnswer(const QList<Reading>& readings)
{
    return { 200, jsonUtf8, readingsJson(readings) };
}

Answer brokenAnswer(BrokenMode mode, const QList<Reading>& readings)
{
    // Every mode needs at least one object to damage.
    const QList<Reading> some = readings.isEmpty() ? QList<Reading> { Reading { 612, 453, 225 } } : readings;

    switch (mode) {
    case BrokenMode::NotJson:
        // What a captive portal or a confused proxy tends to send instead.
        return { 200, jsonUtf8, "<html><body><h1>Sensor busy</h1><p>co2=612 humidity=45.3</p></body></html>\n" };
    case BrokenMode::NotArray:
        return { 200, jsonUtf8, readingJson(some.first()) };
    case BrokenMode::NumberCo2:
        return { 200, jsonUtf8, arrayJson(some, co2AsNumber()) };
    case BrokenMode::MissingFahrenheit:
        return { 200, jsonUtf8, arrayJson(some, withoutFahrenheit()) };
    case BrokenMode::FractionCo2:
        return { 200, jsonUtf8, arrayJson(some, co2WithFraction()) };
    case BrokenMode::Truncated: {
        // Content-Length is computed from the cut body, so the transfer itself
        // completes cleanly and only the parser can notice.
        const QByteArray full = readingsJson(some);
        return { 200, jsonUtf8, full.left(full.size() / 2) };
    }
    case BrokenMode::BadUtf8:
        // 0xC3 0x28 is a lead byte followed by a non-continuation byte, 0xFF
        // never occurs in UTF-8 at all.
        return { 200, jsonUtf8, arrayJson(some, withExtraMember("\"room\": \"Kitchen \xC3\x28 \xFF\"")) };
    case BrokenMode::Latin1:
        // 0xFC is u-umlaut in Latin-1; the body is valid once decoded as declared.
        return { 200, "application/json; charset=iso-8859-1",
            arrayJson(some,
                withExtraMember("\"room\": \"K\xFC"
                                "che\"")) };
    }
    return readingsAnswer(some);
}

Answer statusAnswer(int status)
{
    // These statuses must not carry a body.
    if (status == 204 || status == 304)
        return { status, {}, {} };
    return { status, "text/plain; charset=utf-8", "simulated status " + QByteArray::number(status) + '\n' };
}

Answer notFoundAnswer(const QByteArray& path)
{
    return { 404, "text/plain; charset=utf-8", "not found: " + path + "\nreadings are served at /\n" };
}

Answer methodNotAllowedAnswer(const QByteArray& method)
{
    return { 405, "text/plain; charset=utf-8", "method not allowed: " + method + "\nthe sensor only answers GET\n" };
}

} // namespace sensorsim
