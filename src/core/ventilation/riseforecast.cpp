#include "riseforecast.h"

#include "robustlevel/robustlevel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double usPerHour = 3600.0 * 1e6;
constexpr double lagHours = RiseForecast::sensorLagSeconds / 3600.0;
// After this many time constants the sensor has caught up with the air.
constexpr double caughtUpLags = 10.0;

// A least-squares fit of y + shift I on up to three centred columns, scaled
// to unit spread; the inverse's diagonal gives the coefficients' variances.
struct Regression {
    static constexpr int most = 3;
    int count = 0;
    std::array<double, most> beta {};
    std::array<double, most> variance {}; // per unit of residual variance
    double explained = 0.0;
    bool ok = false;
};

using Weights = std::array<double, 4>;

constexpr Weights timeColumn { 1, 0, 0, 0 };
constexpr Weights integralColumn { 0, 1, 0, 0 };
constexpr Weights catchUpColumn { 0, 0, 1, 0 };
constexpr Weights readingColumn { 0, 0, 0, 1 };

constexpr Weights operator+(const Weights& p, const Weights& q)
{
    return { p[0] + q[0], p[1] + q[1], p[2] + q[2], p[3] + q[3] };
}

constexpr Weights operator*(double factor, const Weights& p)
{
    return { factor * p[0], factor * p[1], factor * p[2], factor * p[3] };
}

template <typename Sums> double centredOf(const Sums& s, const Weights& p, const Weights& q)
{
    double sum = 0.0;
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            if (p[a] != 0.0 && q[b] != 0.0)
                sum += p[a] * q[b] * s.centred(std::min(a, b), std::max(a, b));
        }
    }
    return sum;
}

template <typename Sums> Regression regress(const Sums& s, std::initializer_list<Weights> columns, const Weights& y)
{
    Regression r;
    r.count = int(columns.size());
    const int n = r.count;
    Weights column[Regression::most];
    double scale[Regression::most];
    double a[Regression::most][2 * Regression::most] {};
    double b[Regression::most];
    std::copy(columns.begin(), columns.end(), column);
    for (int p = 0; p < n; ++p) {
        scale[p] = std::sqrt(std::max(centredOf(s, column[p], column[p]), 0.0));
        if (!(scale[p] > 0.0))
            return r;
    }
    for (int p = 0; p < n; ++p) {
        b[p] = centredOf(s, column[p], y) / scale[p];
        for (int q = 0; q < n; ++q)
            a[p][q] = centredOf(s, column[p], column[q]) / (scale[p] * scale[q]);
        a[p][n + p] = 1.0;
    }
    // Gauss-Jordan with the identity beside: the inverse, for the variances.
    for (int p = 0; p < n; ++p) {
        if (!(std::abs(a[p][p]) > 1e-9))
            return r;
        for (int q = 0; q < n; ++q) {
            if (q == p)
                continue;
            const double factor = a[q][p] / a[p][p];
            for (int k = 0; k < 2 * n; ++k)
                a[q][k] -= factor * a[p][k];
        }
    }
    for (int p = 0; p < n; ++p) {
        double beta = 0.0;
        for (int q = 0; q < n; ++q)
            beta += a[p][n + q] / a[p][p] * b[q];
        r.explained += beta * b[p];
        r.beta[p] = beta / scale[p];
        r.variance[p] = a[p][n + p] / a[p][p] / (scale[p] * scale[p]);
    }
    r.ok = true;
    return r;
}

// The sensor's reading `hours` from now: the air's part on its way to
// `steady` at `rate` (on a line at `slope` when the rate is 0), a lag
// behind the air, and what is left of its catching up.
struct SensorPath {
    double airPart;
    double catchUp;
    double rate;
    double steady;
    double slope;

    double at(double hours) const
    {
        const double follow = airPart + (rate > 0.0 ? (steady - airPart) * -std::expm1(-rate * hours) : slope * hours);
        return follow + catchUp * std::exp(-hours / lagHours);
    }

    // Hours until the sensor reads `red`, if it ever does.
    std::optional<double> reach(double red) const
    {
        // While the sensor still catches up, step and halve; after that it
        // runs on the air's own curve.
        const double settled = caughtUpLags * lagHours;
        const int steps = 40;
        double before = 0.0;
        for (int step = 1; step <= steps; ++step) {
            double after = settled * step / steps;
            if (at(after) < red) {
                before = after;
                continue;
            }
            for (int halving = 0; halving < 30; ++halving) {
                const double middle = 0.5 * (before + after);
                (at(middle) < red ? before : after) = middle;
            }
            return after;
        }
        double hours = 0.0;
        if (rate > 0.0) {
            if (steady <= red)
                return std::nullopt;
            hours = std::log((steady - airPart) / (steady - red)) / rate;
        } else {
            if (slope <= 0.0)
                return std::nullopt;
            hours = (red - airPart) / slope;
        }
        return std::max(hours, settled);
    }
};

} // namespace

void RiseForecast::Sums::add(const Point& p, double sign)
{
    const std::array<double, Columns> v = p.values();
    n += sign;
    for (int a = 0; a < Columns; ++a) {
        sum[a] += sign * v[a];
        for (int b = a; b < Columns; ++b)
            products[a][b] += sign * v[a] * v[b];
    }
}

void RiseForecast::add(qint64 us, double co2, double outdoorPpm)
{
    if (!m_points.empty() && us <= m_lastUs)
        restart();
    Point point;
    point.c = co2;
    if (m_points.empty()) {
        m_originUs = us;
        m_riseUs = us;
    } else {
        const Point& last = m_points.back();
        point.t = double(us - m_originUs) / usPerHour;
        // Trapezoids: readings may come at any pace.
        point.integral = last.integral + 0.5 * ((last.c - outdoorPpm) + (co2 - outdoorPpm)) * (point.t - last.t);
    }
    point.transient = std::exp(-double(us - m_riseUs) / usPerHour / lagHours);
    m_lastUs = us;
    m_points.push_back(point);
    m_sums.add(point, 1.0);
    const double windowHours = double(windowUs) / usPerHour;
    while (point.t - m_points.front().t > windowHours) {
        m_sums.add(m_points.front(), -1.0);
        m_points.pop_front();
    }
    if (m_points.front().t > windowHours)
        rebase();
}

void RiseForecast::rebase()
{
    // The origin follows the window, so the sums never grow large enough to
    // lose the window's own variation when centred. A constant taken off
    // the integral changes only the fit's intercept.
    const Point front = m_points.front();
    m_sums = {};
    for (Point& point : m_points) {
        point.t -= front.t;
        point.integral -= front.integral;
        m_sums.add(point, 1.0);
    }
    m_originUs += qint64(std::llround(front.t * usPerHour));
}

RiseForecast::Fit RiseForecast::fitWithRate(bool catchingUp, double rate) const
{
    // y + n I = a + g t (+ B exp(-t / tau)), by least squares.
    const Regression r = catchingUp
        ? regress(m_sums, { timeColumn, catchUpColumn }, readingColumn + rate * integralColumn)
        : regress(m_sums, { timeColumn }, readingColumn + rate * integralColumn);
    Fit fit;
    fit.rate = rate;
    if (!r.ok)
        return fit;
    fit.generation = r.beta[0];
    fit.catchUp = catchingUp ? r.beta[1] : 0.0;
    const Sums& s = m_sums;
    fit.start = (s.sum[Y] + rate * s.sum[I] - fit.generation * s.sum[T] - fit.catchUp * s.sum[E]) / s.n;
    return fit;
}

std::optional<Forecast> RiseForecast::forecast(double outdoorPpm, double redPpm) const
{
    if (qsizetype(m_points.size()) < minimumReadings)
        return std::nullopt;
    const Point& newest = m_points.back();
    if ((newest.t - m_points.front().t) * usPerHour < double(minimumSpanUs))
        return std::nullopt;
    const Sums& s = m_sums;
    const double stt = s.centred(T, T);
    if (stt <= 0.0)
        return std::nullopt;

    // Levels closer than the level's window share readings: the residuals
    // count as that many fewer independent ones.
    const double spacingUs = (newest.t - m_points.front().t) * usPerHour / std::max(1.0, s.n - 1.0);
    const double shared = std::max(1.0, double(RobustLevel::windowUs) / std::max(spacingUs, 1.0));

    // The straight line first: is this a rise at all?
    const double slope = s.centred(T, Y) / stt;
    const double lineResidual = std::max(0.0, s.centred(Y, Y) - slope * s.centred(T, Y));
    const double slopeError = std::sqrt(lineResidual / (s.n - 2.0) / stt * shared);
    if (!(slope > slopeSignificance * slopeError) || slope <= 0.0)
        return std::nullopt;

    // Then the mass balance, y = a + g t - n I + B exp(-t / tau); the
    // catching up is left out once the window starts after it has ended.
    // How far behind the air the sensor was when the rise began is not
    // known (the program may start mid-rise; a rise after an airing begins
    // while the sensor still falls): the catching up gets a column of its
    // own while the window holds the rise's start, and keeps it when the
    // readings show it clearly.
    bool catchingUp = m_points.front().transient > std::exp(-caughtUpLags);
    Regression full;
    double residual = 0.0;
    const auto fitFull = [&] {
        full = catchingUp ? regress(s, { timeColumn, integralColumn, catchUpColumn }, readingColumn)
                          : regress(s, { timeColumn, integralColumn }, readingColumn);
        residual = std::max(0.0, s.centred(Y, Y) - full.explained);
    };
    fitFull();
    if (catchingUp && full.ok) {
        const double catchUpError = std::sqrt(residual / (s.n - 5.0) * full.variance[2] * shared);
        if (!(std::abs(full.beta[2]) > catchUpSignificance * catchUpError)) {
            catchingUp = false;
            fitFull();
        }
    }
    if (!full.ok)
        return std::nullopt;
    const double parameters = 2.0 + full.count;
    const double rate = -full.beta[1];
    const double rateError = std::sqrt(residual / (s.n - parameters) * full.variance[1] * shared);
    const bool rateKnown = rate > rateSignificance * rateError;

    // The sensor now and on, at the fitted rate (none when the air does not
    // bend down).
    const Fit fit = fitWithRate(catchingUp, std::max(rate, 0.0));
    if (fit.rate * lagHours > 0.5)
        return std::nullopt;
    const double catchUpNow = fit.catchUp / (1.0 - fit.rate * lagHours) * newest.transient;
    const double level
        = fit.start + fit.generation * newest.t - fit.rate * newest.integral + fit.catchUp * newest.transient;
    SensorPath path;
    path.airPart = level - catchUpNow;
    path.catchUp = catchUpNow;
    path.rate = fit.rate;
    path.slope = fit.generation - fit.rate * (path.airPart - outdoorPpm);
    path.steady = fit.rate > 0.0 ? outdoorPpm + fit.generation / fit.rate : 0.0;
    if (level >= redPpm)
        return std::nullopt;

    Forecast forecast;
    if (rateKnown && path.steady <= level)
        return std::nullopt;
    if (rateKnown && path.steady <= redPpm) {
        forecast.levelsOffPpm = path.steady;
        return forecast;
    }
    // Red is promised only when even the highest air change rate the
    // readings allow still settles above it, with the generation refitted.
    const double highRate = std::max(rate, 0.0) + confidence * rateError;
    const Fit high = fitWithRate(catchingUp, highRate);
    if (!(highRate > 0.0 && outdoorPpm + high.generation / highRate > redPpm))
        return std::nullopt;
    const std::optional<double> hours = path.reach(redPpm);
    if (!hours || !(*hours >= 0.0) || *hours > maxHorizonHours)
        return std::nullopt;
    forecast.secondsToRed = *hours * 3600.0;
    return forecast;
}
