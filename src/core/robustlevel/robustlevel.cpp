#include "robustlevel.h"

#include <algorithm>
#include <cmath>

namespace {

// A normal distribution's standard deviation from the median absolute
// deviation, divided by the spread of x - (left + right) / 2 for independent
// values: sqrt(1.5).
constexpr double madToSigma = 1.4826 / 1.2247;

double medianOf(std::vector<double>& values)
{
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1)
        return *middle;
    const double upper = *middle;
    return 0.5 * (upper + *std::max_element(values.begin(), middle));
}

} // namespace

std::optional<RobustLevel::Level> RobustLevel::add(qint64 us, double ppm)
{
    if (!m_window.empty() && (us <= m_window.back().us || us - m_window.back().us > maxGapUs)) {
        // A clock set back or a long silence: the window says nothing now.
        m_window.clear();
        m_sorted.clear();
        m_level.reset();
        m_valueCount = 0;
    }
    if (m_window.empty() || ppm != m_window.back().ppm)
        measureNoise(ppm);
    m_window.push_back({ us, ppm });
    m_sorted.insert(std::upper_bound(m_sorted.begin(), m_sorted.end(), ppm), ppm);
    while (int(m_window.size()) > minimumCount && us - m_window[1].us >= windowUs) {
        m_sorted.erase(std::lower_bound(m_sorted.begin(), m_sorted.end(), m_window.front().ppm));
        m_window.pop_front();
    }
    if (int(m_window.size()) < minimumCount || us - m_window.front().us < windowUs * 3 / 4)
        return std::nullopt;
    // The window's values kept in order as they come and go: the median of
    // every reading of a month costs no sorting.
    const std::size_t middle = m_sorted.size() / 2;
    const double median = m_sorted.size() % 2 == 1 ? m_sorted[middle] : 0.5 * (m_sorted[middle - 1] + m_sorted[middle]);
    const qint64 middleUs = m_window.front().us + (us - m_window.front().us) / 2;
    m_level = Level { middleUs, median };
    return m_level;
}

void RobustLevel::measureNoise(double ppm)
{
    m_values[0] = m_values[1];
    m_values[1] = m_values[2];
    m_values[2] = ppm;
    if (m_valueCount < 3)
        ++m_valueCount;
    if (m_valueCount < 3)
        return;
    m_deviations.push_back(std::abs(m_values[1] - 0.5 * (m_values[0] + m_values[2])));
    if (m_deviations.size() > noiseSamples)
        m_deviations.pop_front();
    // A median of 60 now and then is plenty: the noise changes slowly.
    if (++m_sinceEstimate < 10 && m_sigma > 0.0)
        return;
    m_sinceEstimate = 0;
    if (m_deviations.size() < 10)
        return;
    m_scratch.assign(m_deviations.begin(), m_deviations.end());
    m_sigma = medianOf(m_scratch) * madToSigma;
}

void RobustLevel::clear()
{
    m_window.clear();
    m_sorted.clear();
    m_level.reset();
    m_valueCount = 0;
    m_deviations.clear();
    m_sinceEstimate = 0;
    m_sigma = 0.0;
}
