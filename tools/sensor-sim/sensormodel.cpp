#include "sensormodel.h"

#include <QHash>
#include <QStringList>

#include <cmath>
#include <numbers>

namespace sensorsim {

QString SensorModel::parse(const QString& text)
{
    const QHash<QString, double*> fields { { QStringLiteral("noise"), &noise }, { QStringLiteral("update"), &update },
        { QStringLiteral("lag"), &lag }, { QStringLiteral("breaths"), &breathsPerHour },
        { QStringLiteral("drift"), &drift } };
    for (const QString& pair : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(equals).trimmed();
        if (equals < 0 || !fields.contains(key))
            return QStringLiteral("unknown item \"%1\"").arg(pair);
        bool ok = false;
        const double value = pair.mid(equals + 1).toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < 0)
            return QStringLiteral("\"%1\" needs a number of 0 or more").arg(key);
        *fields.value(key) = value;
    }
    return {};
}

Sensor::Sensor(const RoomModel& room, const SensorModel& model, quint64 seed)
    : m_room(room)
    , m_model(model)
    , m_random(seed)
{
    // Breaths come at a steady pace from a point in the first interval.
    if (model.breathsPerHour > 0)
        m_breathPhase = std::uniform_real_distribution<double>(0, 3600.0 / model.breathsPerHour)(m_random);
    m_lagged = air(0);
}

double Sensor::air(double seconds) const
{
    // The outdoor level moves the whole room with it: the room model's
    // excess over it is the same.
    const double drift = m_model.drift * std::sin(2 * std::numbers::pi * seconds / 5400.0);
    return m_room.trueCo2(seconds) + drift;
}

void Sensor::followTo(double seconds)
{
    if (m_model.lag <= 0) {
        m_lagged = air(seconds);
        m_followed = seconds;
        return;
    }
    // dy/dt = (C - y) / lag, in steps short against the lag, with the air
    // at each step's middle.
    while (m_followed < seconds) {
        const double step = std::min(1.0, seconds - m_followed);
        const double c = air(m_followed + step / 2);
        m_lagged = c + (m_lagged - c) * std::exp(-step / m_model.lag);
        m_followed += step;
    }
}

double Sensor::breathAt(double seconds) const
{
    if (m_model.breathsPerHour <= 0 || seconds < m_breathPhase)
        return 0.0;
    const double interval = 3600.0 / m_model.breathsPerHour;
    return std::fmod(seconds - m_breathPhase, interval) < m_model.breathSeconds ? m_model.breathPpm : 0.0;
}

int Sensor::read(double seconds)
{
    // A held value is taken at the start of each update interval.
    const double sampledAt = m_model.update > 0 ? std::floor(seconds / m_model.update) * m_model.update : seconds;
    if (m_heldSince && *m_heldSince == sampledAt)
        return m_held;
    followTo(std::max(sampledAt, m_followed));
    std::normal_distribution<double> noise(0.0, m_model.noise);
    const double value = m_lagged + breathAt(sampledAt) + (m_model.noise > 0 ? noise(m_random) : 0.0);
    m_heldSince = sampledAt;
    m_held = int(std::lround(value));
    return m_held;
}

} // namespace sensorsim
