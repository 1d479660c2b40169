#pragma once

#include <QtGlobal>

#include <deque>
#include <optional>

// Where a rising CO2 is heading.
struct Forecast {
    // Seconds until CO2 reaches the red level; none when it levels off below.
    std::optional<double> secondsToRed;
    // The level it settles at, when that is below red.
    std::optional<double> levelsOffPpm;

    friend bool operator==(const Forecast&, const Forecast&) = default;
};

// The time until red, from the levels of the current rise (since its
// lowest point, at most the last `window`), from a RobustLevel.
//
// With n steady, the mass balance dC/dt = g - n (C - Cout) integrates to
// C(t) = C(0) + g t - n I(t) with I(t) the integral of C - Cout: linear in g
// and n, so a least-squares fit over the rise gives both, and averages the
// sensor's noise through the integral instead of differentiating it. When n
// is known well the curve goes to Css = Cout + g / n; when it is not, the
// rise is taken as a line at its fitted slope. Red is forecast only when the
// room would pass it even at the highest air change rate the fit allows;
// a room that may level off below is told where, or nothing. Nothing is
// said while the rise is not clearly a rise, or red is more than maxHorizon
// away.
class RiseForecast {
public:
    static constexpr qint64 windowUs = 30LL * 60 * 1000000;
    static constexpr qint64 minimumSpanUs = 2LL * 60 * 1000000;
    static constexpr int minimumReadings = 10;
    static constexpr double maxHorizonHours = 4.0;
    static constexpr double slopeSignificance = 4.0; // standard errors
    static constexpr double rateSignificance = 3.0; // standard errors
    // How far above its fitted value the air change rate may be before a
    // red forecast is given up: a room that may still level off below red is
    // not told it turns red.
    static constexpr double confidence = 2.0; // standard errors, widened for shared readings

    // Starts over: the next reading is the first of a new rise.
    void restart()
    {
        m_points.clear();
        m_sums = {};
    }

    void add(qint64 us, double co2, double outdoorPpm);

    std::optional<Forecast> forecast(double outdoorPpm, double redPpm) const;

private:
    struct Point {
        double t; // hours since the rise's first reading
        double integral; // ppm·h since then
        double c;
    };
    struct Sums {
        double n = 0, t = 0, i = 0, c = 0, tt = 0, ii = 0, ti = 0, tc = 0, ic = 0, cc = 0;
        void add(const Point& p, double sign);
    };

    std::deque<Point> m_points;
    Sums m_sums;
    qint64 m_originUs = 0;
    qint64 m_lastUs = 0;
};
