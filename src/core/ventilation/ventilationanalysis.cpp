#include "ventilationanalysis.h"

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
    const auto point = m_filter.add({ at.microsecondsSinceEpoch(), co2 });
    if (!point)
        return;
    if (auto decay = m_decayFinder.add(point->us, point->co2)) {
        if (m_decays.size() >= maxDecays)
            m_decays.removeFirst();
        m_decays.append(*decay);
    }
    // A rise is measured from its lowest point: while CO2 falls, the rise
    // to come has not started yet.
    if (m_decayFinder.isFalling())
        m_rise.restart();
    const double outdoor = m_decayFinder.outdoor();
    m_rise.add(point->us, point->co2, outdoor);
    m_forecast = m_rise.forecast(outdoor, m_red);
}

std::optional<Decay> VentilationAnalysis::lastAiring() const
{
    if (auto decay = m_decayFinder.ongoing())
        return decay;
    if (m_decays.isEmpty())
        return std::nullopt;
    return m_decays.constLast();
}

void VentilationAnalysis::clear()
{
    m_filter.clear();
    m_decayFinder.finish();
    m_rise.restart();
    m_decays.clear();
    m_forecast.reset();
}
