/*
 * Turns CO2 readings into decays: addReading() smooths each reading through a RobustLevel and
 * hands new levels to add(), a state machine that begins a stretch at a peak, marks it falling
 * once it has dropped clearly, and closes it on a rebound, near the outdoor level, after a long
 * gap or a clock set back. While a stretch runs, include() adds weighted log-excess sums and
 * remember() keeps recent snapshots of them, so reachLowest() can take the sums as they stood
 * fitEndTrim before the lowest level. evaluate() fits a weighted line to those sums and keeps the
 * decay only if it passes every threshold.
 */
#include "decayfinder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double usPerHour = 3600.0 * 1e6;

} // namespace

void DecayFinder::setOutdoor(double ppm)
{
    if (ppm == m_outdoor)
        return;
    // Excesses and weights of the stretch so far were taken against the old
    // level: it starts over.
    m_outdoor = ppm;
    m_active = false;
    m_falling = false;
}

void DecayFinder::begin(qint64 us, double co2)
{
    m_active = true;
    m_falling = false;
    m_originUs = us;
    m_peak = co2;
    // Flooring the excess keeps the logarithm finite when the peak is at or below the outdoor
    // level.
    m_logPeakExcess = std::log(std::max(co2 - m_outdoor, floorExcess));
    m_sums = Sums {};
    m_recent.clear();
    include(us, co2);
}

void DecayFinder::include(qint64 us, double co2)
{
    const double excess = co2 - m_outdoor;
    // Levels skipped here still drive the state machine; they only stay out of the fit. With a
    // noise of 15 ppm the floor margin is max(30, 45) = 45 ppm.
    if (excess < margin(floorExcess, 3.0) || us - m_originUs < fitDelayUs)
        return;
    const double t = double(us - m_originUs) / usPerHour;
    // Relative to the peak's logarithm, so the sums stay small and nothing
    // cancels when they are centred.
    const double y = std::log(excess) - m_logPeakExcess;
    // A level 400 ppm above outdoor weighs 160000 and one 40 ppm above weighs 1600, a hundredth as
    // much.
    const double w = excess * excess;
    if (m_sums.count == 0)
        m_sums.firstUs = us;
    ++m_sums.count;
    m_sums.lastUs = us;
    // The mean step between the first and last fitted level: five levels over four minutes give 60
    // s.
    m_sums.spacingUs = m_sums.count > 1 ? double(us - m_sums.firstUs) / double(m_sums.count - 1) : 0.0;
    m_sums.w += w;
    m_sums.wt += w * t;
    m_sums.wy += w * y;
    m_sums.wtt += w * t * t;
    m_sums.wty += w * t * y;
    m_sums.wyy += w * y * y;
}

void DecayFinder::remember(qint64 us)
{
    m_recent.push_back({ us, m_sums });
    // The front is dropped while the second snapshot is already at least fitEndTrim old, so the
    // front stays the newest one at or before that cut, and at least two remain.
    while (m_recent.size() > 2 && m_recent[1].us <= us - fitEndTrimUs)
        m_recent.pop_front();
}

void DecayFinder::reachLowest(qint64 us, double co2)
{
    m_lowest = co2;
    m_lowestUs = us;
    // The fit ends a time constant before: the lag's flattening into the
    // lowest point is the sensor's, not the room's.
    m_atLowest = Sums {};
    // Snapshots are in time order. If none is old enough the sums stay empty, and evaluate() then
    // rejects them on count.
    for (const Snapshot& snapshot : m_recent) {
        if (snapshot.us > us - fitEndTrimUs)
            break;
        m_atLowest = snapshot.sums;
    }
}

std::optional<Decay> DecayFinder::closeAndBegin(qint64 us, double co2)
{
    std::optional<Decay> closed = evaluate(m_atLowest);
    begin(us, co2);
    return closed;
}

std::optional<Decay> DecayFinder::addReading(qint64 us, double co2)
{
    // A reading at or before the last level empties the level's window; levels no later than the
    // last one handed on are dropped.
    if (m_active && us <= m_lastUs)
        m_level.clear();
    const std::optional<RobustLevel::Level> level = m_level.add(us, co2);
    m_sigma = m_level.noiseSigma();
    if (!level || level->us <= m_lastUs)
        return std::nullopt;
    return add(level->us, level->ppm);
}

std::optional<Decay> DecayFinder::add(qint64 us, double co2)
{
    std::optional<Decay> closed;
    // finish() leaves the finder inactive, so this same level then begins a new stretch below.
    if (m_active && (us <= m_lastUs || us - m_lastUs > maxGapUs)) {
        // A clock set back or readings gone for long: what came before says
        // nothing about what follows.
        closed = finish();
    }
    m_lastUs = us;
    if (!m_active) {
        begin(us, co2);
        return closed;
    }
    if (!m_falling) {
        if (co2 >= m_peak) {
            begin(us, co2);
            return closed;
        }
        include(us, co2);
        remember(us);
        // With a peak of 1200 ppm and a noise of 5 ppm the margin is 40, so the fall starts at
        // 1160 ppm.
        if (co2 <= m_peak - margin(enterDrop, 4.0)) {
            m_falling = true;
            reachLowest(us, co2);
        }
        return closed;
    }
    // The rebound closes the stretch, and this reading becomes the next stretch's peak.
    if (co2 > m_lowest + margin(reboundTolerance, 4.0))
        return closeAndBegin(us, co2);
    include(us, co2);
    remember(us);
    if (co2 < m_lowest)
        reachLowest(us, co2);
    if (co2 - m_outdoor < margin(floorExcess, 3.0))
        return closeAndBegin(us, co2);
    return closed;
}

std::optional<Decay> DecayFinder::finish()
{
    std::optional<Decay> closed;
    if (m_active && m_falling)
        closed = evaluate(m_atLowest);
    m_active = false;
    m_falling = false;
    m_level.clear();
    return closed;
}

std::optional<Decay> DecayFinder::ongoing() const
{
    if (!m_active || !m_falling)
        return std::nullopt;
    return evaluate(m_atLowest);
}

std::optional<Decay> DecayFinder::evaluate(const Sums& s) const
{
    // The duration runs from the peak to the lowest level, not to the last fitted one.
    if (m_peak - m_outdoor < minimumStartExcess || s.count < minimumReadings
        || m_lowestUs - m_originUs < minimumDurationUs)
        return std::nullopt;
    // Centring about the weighted means gives the weighted variances and covariance of t and y.
    const double tMean = s.wt / s.w;
    const double yMean = s.wy / s.w;
    const double stt = s.wtt - s.w * tMean * tMean;
    const double sty = s.wty - s.w * tMean * yMean;
    const double syy = s.wyy - s.w * yMean * yMean;
    if (stt <= 0.0 || syy <= 0.0)
        return std::nullopt;
    const double slope = sty / stt;
    const double rate = -slope;
    if (rate <= 0.0)
        return std::nullopt;
    const double durationHours = double(s.lastUs - m_originUs) / usPerHour;
    // At 3 air changes an hour over five minutes, 3 × 0.083 = 0.25 passes.
    if (rate * durationHours < minimumLogFall)
        return std::nullopt;
    const double residual = std::max(0.0, syy - slope * sty);
    // Levels closer than the level's window share readings: the residuals
    // count as that many fewer independent ones.
    const double shared = std::max(1.0, double(RobustLevel::windowUs) / std::max(s.spacingUs, 1.0));
    const double standardError = std::sqrt(residual / double(s.count - 2) / stt * shared);
    // Weighted R²: the share of y's spread that the line explains.
    const double quality = std::clamp(1.0 - residual / syy, 0.0, 1.0);
    if (standardError > maximumRelativeError * rate || quality < minimumFitQuality)
        return std::nullopt;
    return Decay { LocalTime(m_originUs), LocalTime(m_lowestUs), rate, quality, m_peak, m_lowest };
}

QList<Decay> DecayFinder::find(const ReadingList& readings, double outdoorPpm)
{
    QList<Decay> decays;
    DecayFinder finder(outdoorPpm);
    for (const WifiData& reading : readings) {
        if (auto decay = finder.addReading(reading.czas.microsecondsSinceEpoch(), double(reading.co2)))
            decays.append(*decay);
    }
    if (auto decay = finder.finish())
        decays.append(*decay);
    return decays;
}
