#include "ventilationanalysis.h"

#include <algorithm>

void VentilationAnalysis::setLevels(double outdoorPpm, double redPpm)
{
    if (outdoorPpm != m_decayFinder.outdoor()) {
        m_rise.restart();
        m_forecast.reset();
    }
    m_red = redPpm;
    m_decayFinder.setOutdoor(outdoorPpm);
}

void VentilationAnalysis::add(LocalTime at, double co2)
{
    const qint64 us = at.microsecondsSinceEpoch();
    const std::optional<RobustLevel::Level> before = m_decayFinder.level().level();
    if (auto decay = m_decayFinder.addReading(us, co2)) {
        if (m_decays.size() >= maxDecays)
            m_decays.removeFirst();
        m_decays.append(*decay);
    }
    const std::optional<RobustLevel::Level>& level = m_decayFinder.level().level();
    if (!level) {
        m_forecast.reset();
        return;
    }
    if (before && before->us == level->us)
        return;
    // A rise is measured from its lowest point: while CO2 falls, each new
    // lowest level starts it over. The levels after the lowest are kept: the
    // fall is known to have ended only once CO2 has climbed clearly above
    // it, minutes into the rise.
    if (!m_decayFinder.isFalling()) {
        m_fallLowest.reset();
    } else if (!m_fallLowest || level->ppm <= *m_fallLowest) {
        m_fallLowest = level->ppm;
        m_rise.restart();
    }
    const double outdoor = m_decayFinder.outdoor();
    m_rise.add(level->us, level->ppm, outdoor);
    m_forecast = m_rise.forecast(outdoor, m_red);
    // The level is a few seconds old: the time left is counted from now.
    if (m_forecast && m_forecast->secondsToRed)
        *m_forecast->secondsToRed = std::max(0.0, *m_forecast->secondsToRed - double(us - level->us) / 1e6);
}

std::optional<Decay> VentilationAnalysis::lastAiring() const
{
    for (auto it = m_decays.crbegin(); it != m_decays.crend(); ++it) {
        if (it->isAiring())
            return *it;
    }
    return std::nullopt;
}

std::optional<Decay> VentilationAnalysis::lastDecay() const
{
    if (m_decays.isEmpty())
        return std::nullopt;
    return m_decays.constLast();
}

void VentilationAnalysis::clear()
{
    m_decayFinder.finish();
    m_rise.restart();
    m_fallLowest.reset();
    m_decays.clear();
    m_forecast.reset();
}
