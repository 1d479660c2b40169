#pragma once

#include <QtGlobal>

#include <array>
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

// The time until the sensor shows red, from the levels of the current rise
// (since its lowest point, at most the last `window`), from a RobustLevel.
//
// With n steady, the mass balance dC/dt = g - n (C - Cout) integrates to
// C(t) = C(0) + g t - n I(t) with I(t) the integral of C - Cout: linear in g
// and n, so a least-squares fit over the rise gives both, and averages the
// sensor's noise through the integral instead of differentiating it. The
// sensor follows the air with a first-order lag (tau dy/dt = C - y), which
// adds exactly one term to what it reads: y(t) = a + g t - n I(t) +
// B exp(-t / tau), its catching up after the rise began. Without that term
// the start of every rise bends upward in the fit, which reads as a room
// that never levels off and hides the bend of one that does. The forecast
// follows the sensor itself to red: on the curve to Css = Cout + g / n when
// n is known well, at the fitted rate otherwise (a line when it does not
// bend down), with what is left of its catching up.
//
// Red is forecast only when the room would pass it even at the highest air
// change rate the fit allows; a room that may level off below is told
// where, or nothing. Nothing is said while the rise is not clearly a rise,
// or red is more than maxHorizon away.
class RiseForecast {
public:
    static constexpr qint64 windowUs = 30LL * 60 * 1000000;
    static constexpr qint64 minimumSpanUs = 2LL * 60 * 1000000;
    static constexpr int minimumReadings = 10;
    static constexpr double maxHorizonHours = 4.0;
    // The sensor's time constant: NDIR sensors answer in 30-60 s.
    static constexpr double sensorLagSeconds = 45.0;
    static constexpr double slopeSignificance = 4.0; // standard errors
    static constexpr double rateSignificance = 3.0; // standard errors
    static constexpr double catchUpSignificance = 3.0; // standard errors
    // How far above its fitted value the air change rate may be before a
    // red forecast is given up: a room that may still level off below red is
    // not told it turns red. Two standard errors still told a classroom
    // levelling off at 945 ppm "red" in one run of twenty.
    static constexpr double confidence = 2.5; // standard errors, widened for shared readings

    // Starts over: the next reading is the first of a new rise.
    void restart()
    {
        m_points.clear();
        m_sums = {};
    }

    void add(qint64 us, double co2, double outdoorPpm);

    std::optional<Forecast> forecast(double outdoorPpm, double redPpm) const;

private:
    enum Column { T, I, E, Y, Columns };
    struct Point {
        double t = 0.0; // hours since the origin
        double integral = 0.0; // of C - Cout, ppm·h since the origin
        double transient = 0.0; // exp(-t / tau) since the rise began
        double c = 0.0;
        std::array<double, Columns> values() const { return { t, integral, transient, c }; }
    };
    struct Sums {
        double n = 0;
        std::array<double, Columns> sum {};
        std::array<std::array<double, Columns>, Columns> products {};
        void add(const Point& p, double sign);
        // The centred sum of products of two columns.
        double centred(int a, int b) const { return products[a][b] - sum[a] * sum[b] / n; }
    };
    // y = a + g t - n I + B exp(-t / tau) at a given n.
    struct Fit {
        double rate = 0.0;
        double generation = 0.0;
        double catchUp = 0.0; // B
        double start = 0.0; // a
    };
    Fit fitWithRate(bool catchingUp, double rate) const;
    void rebase();

    std::deque<Point> m_points;
    Sums m_sums;
    qint64 m_originUs = 0;
    qint64 m_lastUs = 0;
    qint64 m_riseUs = 0; // the rise's first level
};
