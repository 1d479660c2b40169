#include "riseforecast.h"

#include "robustlevel/robustlevel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double usPerHour = 3600.0 * 1e6;

} // namespace

void RiseForecast::Sums::add(const Point& p, double sign)
{
    n += sign;
    t += sign * p.t;
    i += sign * p.integral;
    c += sign * p.c;
    tt += sign * p.t * p.t;
    ii += sign * p.integral * p.integral;
    ti += sign * p.t * p.integral;
    tc += sign * p.t * p.c;
    ic += sign * p.integral * p.c;
    cc += sign * p.c * p.c;
}

void RiseForecast::add(qint64 us, double co2, double outdoorPpm)
{
    if (!m_points.empty() && us <= m_lastUs)
        restart();
    Point point { 0.0, 0.0, co2 };
    if (m_points.empty()) {
        m_originUs = us;
    } else {
        const Point& last = m_points.back();
        point.t = double(us - m_originUs) / usPerHour;
        // Trapezoids: readings may come at any pace.
        point.integral = last.integral + 0.5 * ((last.c - outdoorPpm) + (co2 - outdoorPpm)) * (point.t - last.t);
    }
    m_lastUs = us;
    m_points.push_back(point);
    m_sums.add(point, 1.0);
    const double windowHours = double(windowUs) / usPerHour;
    while (point.t - m_points.front().t > windowHours) {
        m_sums.add(m_points.front(), -1.0);
        m_points.pop_front();
    }
}

std::optional<Forecast> RiseForecast::forecast(double outdoorPpm, double redPpm) const
{
    if (qsizetype(m_points.size()) < minimumReadings)
        return std::nullopt;
    const Point& newest = m_points.back();
    if ((newest.t - m_points.front().t) * usPerHour < double(minimumSpanUs))
        return std::nullopt;
    const Sums& s = m_sums;
    const double tm = s.t / s.n, im = s.i / s.n, cm = s.c / s.n;
    const double stt = s.tt - s.n * tm * tm;
    const double sii = s.ii - s.n * im * im;
    const double sti = s.ti - s.n * tm * im;
    const double stc = s.tc - s.n * tm * cm;
    const double sic = s.ic - s.n * im * cm;
    const double scc = s.cc - s.n * cm * cm;
    if (stt <= 0.0)
        return std::nullopt;

    // Levels closer than the level's window share readings: the residuals
    // count as that many fewer independent ones.
    const double spacingUs = (newest.t - m_points.front().t) * usPerHour / std::max(1.0, s.n - 1.0);
    const double shared = std::max(1.0, double(RobustLevel::windowUs) / std::max(spacingUs, 1.0));

    // The straight line first: is this a rise at all?
    const double slope = stc / stt;
    const double lineResidual = std::max(0.0, scc - slope * stc);
    const double slopeError = std::sqrt(lineResidual / (s.n - 2.0) / stt * shared);
    if (!(slope > slopeSignificance * slopeError) || slope <= 0.0)
        return std::nullopt;
    double level = cm + slope * (newest.t - tm);

    // Then the mass balance, C = a + g t - n I.
    const double det = stt * sii - sti * sti;
    if (!(det > 1e-12 * stt * sii))
        return std::nullopt;
    const double generation = (stc * sii - sic * sti) / det;
    const double minusRate = (sic * stt - stc * sti) / det;
    const double residual = std::max(0.0, scc - generation * stc - minusRate * sic);
    const double rateError = std::sqrt(residual / (s.n - 3.0) * stt / det * shared);
    const double rate = -minusRate;
    const bool rateKnown = rate > rateSignificance * rateError;
    if (rateKnown)
        level = cm + generation * (newest.t - tm) + minusRate * (newest.integral - im);
    if (level >= redPpm)
        return std::nullopt;

    // Red is promised only when even the highest air change rate the
    // readings allow still settles above it: with n held there, the rise's
    // generation refitted, C = a + g t - n I.
    const double highRate = std::max(rate, 0.0) + confidence * rateError;
    const double highRateGeneration = (stc + highRate * sti) / stt;
    const bool redForSure = highRate > 0.0 && outdoorPpm + highRateGeneration / highRate > redPpm;

    Forecast forecast;
    double hours = 0.0;
    const double steady = rate > 0.0 ? outdoorPpm + generation / rate : 0.0;
    if (rateKnown && steady <= level)
        return std::nullopt;
    if (rateKnown && steady <= redPpm) {
        forecast.levelsOffPpm = steady;
        return forecast;
    }
    if (!redForSure)
        return std::nullopt;
    if (rate > 0.0 && steady > redPpm) {
        // The curve at the fitted rate, known well or not: it bends the
        // same way as the room does.
        hours = std::log((steady - level) / (steady - redPpm)) / rate;
    } else {
        // No curvature to speak of: the rise is a line.
        hours = (redPpm - level) / slope;
    }
    if (!(hours >= 0.0) || hours > maxHorizonHours)
        return std::nullopt;
    forecast.secondsToRed = hours * 3600.0;
    return forecast;
}
