/*
 * Parses room and airing settings from key=value text and computes the room's CO2 over time.
 * Parsed values overwrite the model's fields, and each parsed airing is appended to a list that
 * later decides, by time, which air change rate and occupancy apply. trueCo2 recomputes from time
 * zero on every call, solving each span between airing edges exactly.
 */
#include "roommodel.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <set>

namespace sensorsim {

namespace {

// "key=value,key=value" into numbers; an unknown key or a value that is
// no number gives an error text.
QString parsePairs(const QString& text, const QStringList& known, QHash<QString, double>& values)
{
    // Empty items from doubled or trailing commas are skipped, and a repeated key overwrites the
    // earlier value.
    for (const QString& pair : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(equals).trimmed();
        bool ok = false;
        const double value = pair.mid(equals + 1).toDouble(&ok);
        // An item without '=' is reported as unknown even when its text is a known key.
        if (equals < 0 || !known.contains(key))
            return QStringLiteral("unknown item \"%1\"").arg(pair);
        if (!ok || !std::isfinite(value) || value < 0)
            return QStringLiteral("\"%1\" needs a number of 0 or more").arg(key);
        values.insert(key, value);
    }
    return {};
}

} // namespace

QString RoomModel::parseRoom(const QString& text)
{
    QHash<QString, double> values;
    if (QString error = parsePairs(text,
            { QStringLiteral("volume"), QStringLiteral("people"), QStringLiteral("ach"), QStringLiteral("outdoor"),
                QStringLiteral("start"), QStringLiteral("noise") },
            values);
        !error.isEmpty())
        return error;
    // Keys left out keep the model's current values, so a text can change just some of them.
    volume = values.value(QStringLiteral("volume"), volume);
    if (volume <= 0)
        return QStringLiteral("\"volume\" must be above 0");
    // Fractional counts are truncated, e.g. people=2.7 gives 2.
    people = int(values.value(QStringLiteral("people"), people));
    ach = values.value(QStringLiteral("ach"), ach);
    outdoor = values.value(QStringLiteral("outdoor"), outdoor);
    start = values.value(QStringLiteral("start"), outdoor);
    noise = values.value(QStringLiteral("noise"), noise);
    return {};
}

QString RoomModel::parseAiring(const QString& text)
{
    QHash<QString, double> values;
    if (QString error = parsePairs(text,
            { QStringLiteral("start"), QStringLiteral("minutes"), QStringLiteral("ach"), QStringLiteral("people") },
            values);
        !error.isEmpty())
        return error;
    Airing airing;
    airing.startSeconds = values.value(QStringLiteral("start"), airing.startSeconds);
    airing.minutes = values.value(QStringLiteral("minutes"), airing.minutes);
    airing.ach = values.value(QStringLiteral("ach"), airing.ach);
    if (values.contains(QStringLiteral("people")))
        airing.people = int(values.value(QStringLiteral("people")));
    airings.append(airing);
    return {};
}

RoomModel::Phase RoomModel::phaseAt(double seconds) const
{
    for (const Airing& airing : airings) {
        // Airings are checked in the order they were parsed, so where two overlap the earlier one
        // decides; an airing's end time itself is already outside it.
        if (seconds >= airing.startSeconds && seconds < airing.startSeconds + airing.minutes * 60)
            return { airing.ach, generation(airing.people.value_or(people)) };
    }
    return { ach, generation(people) };
}

double RoomModel::trueCo2(double seconds) const
{
    // Piecewise: the phase changes only where an airing starts or ends.
    std::set<double> edges { 0.0 };
    for (const Airing& airing : airings) {
        edges.insert(airing.startSeconds);
        edges.insert(airing.startSeconds + airing.minutes * 60);
    }
    double c = start;
    double from = 0.0;
    // The edges are sorted and always include 0, so a time at or below 0 skips the loop and
    // returns start.
    for (auto it = edges.begin(); from < seconds; ++it) {
        const double to = std::next(it) == edges.end() ? seconds : std::min(seconds, *std::next(it));
        if (to <= from)
            continue;
        // Looking the phase up at the span's start is enough because no edge lies inside the span.
        const Phase phase = phaseAt(from);
        const double hours = (to - from) / 3600.0;
        if (phase.n > 0) {
            // With the defaults (25 people, 60 m³, ach 0.6), g is about 7792 ppm/h, and the steady
            // level is about 420 + 7792/0.6 ≈ 13406 ppm. An airing at ach 15 with nobody inside
            // pulls the level toward outdoor, leaving exp(-1.25) ≈ 29% of the excess after 5
            // minutes.
            const double steady = outdoor + phase.g / phase.n;
            c = steady + (c - steady) * std::exp(-phase.n * hours);
        } else {
            // With no air change the level grows linearly, e.g. about 7792 ppm per hour for the
            // default room.
            c += phase.g * hours;
        }
        from = to;
    }
    return c;
}

int RoomModel::reading(double seconds, std::mt19937_64& random) const
{
    // When noise is 0, no number is drawn, so the caller's generator sequence is left unchanged.
    std::uniform_real_distribution<double> offset(-noise, noise);
    return int(std::lround(trueCo2(seconds) + (noise > 0 ? offset(random) : 0.0)));
}

} // namespace sensorsim
