#pragma once

#include "common/localtime.h"
#include "robustlevel/robustlevel.h"
#include "sensor/wifidata.h"

#include <QList>
#include <QtGlobal>

#include <algorithm>

#include <deque>
#include <optional>

// One stretch over which CO2 fell towards the outdoor level, and the air
// change rate that explains it.
struct Decay {
    LocalTime start;
    LocalTime end;
    double airChangesPerHour = 0.0;
    double fitQuality = 0.0; // weighted R² of the log-linear fit, 0 to 1
    double startPpm = 0.0;
    double endPpm = 0.0;

    // What the rate says of the windows, from measured rates in schools and
    // homes: shut windows give up to about 1 air change an hour, tilted ones
    // a few, windows wide open 10-30.
    enum class Verdict { WindowsShut, Weak, Good };
    static constexpr double airingFrom = 2.0; // per hour; below, the windows were shut
    static constexpr double goodFrom = 8.0; // per hour; wide open, or tilted long enough
    static Verdict verdict(double airChangesPerHour)
    {
        return airChangesPerHour < airingFrom ? Verdict::WindowsShut
            : airChangesPerHour < goodFrom    ? Verdict::Weak
                                              : Verdict::Good;
    }
    // Whether the windows were open: a room that empties with them shut
    // falls too, slowly.
    bool isAiring() const { return airChangesPerHour >= airingFrom; }

    friend bool operator==(const Decay&, const Decay&) = default;
};

// Finds decays in readings given one by one, oldest first: add() takes the
// levels of a RobustLevel, addReading() the sensor's own readings.
//
// In a well-mixed room with no one breathing into it, C - Cout falls as
// exp(-n t), so ln(C - Cout) falls on a straight line of slope -n (the
// concentration-decay method, with the occupants' own CO2 as tracer gas).
// A stretch starts at a peak at least minimumStartExcess above Cout, is
// falling once it is enterDrop below that peak, and ends at its lowest point
// when CO2 climbs back reboundTolerance above it, gets within floorExcess of
// Cout, or readings stop for maxGap. The three margins grow with the noise
// measured on the sensor (four, four and three standard deviations), so a
// noisy sensor neither starts nor ends a fall on its noise. The fit weighs
// each level by the square of its excess over Cout: sensor noise is the same
// in ppm everywhere, so a level close to Cout says little about the
// logarithm.
//
// A sensor answers a change with a first-order lag of 30-60 s: just after
// the peak it still falls slower than the air, and it goes on falling after
// the windows shut. The fit therefore starts fitDelay after the peak, when
// the lag's transient has died down (the slope of a lagged exponential is
// the air's own), and stops fitEndTrim before the lowest level. A stretch
// counts when the fit is good: enough levels over enough time, the excess
// fallen by a fifth at least, the rate known to a few percent (the error
// widened for the levels' correlation: neighbouring medians share readings).
class DecayFinder {
public:
    static constexpr double minimumStartExcess = 200.0; // ppm
    static constexpr double enterDrop = 40.0; // ppm, at least; four standard deviations of the noise
    static constexpr double reboundTolerance = 40.0; // ppm, at least; four standard deviations
    static constexpr double floorExcess = 30.0; // ppm, at least; three standard deviations
    static constexpr qint64 fitDelayUs = 120LL * 1000000; // about 2.5 time constants of a slow sensor
    static constexpr qint64 fitEndTrimUs = 45LL * 1000000; // one time constant
    static constexpr qint64 maxGapUs = 10LL * 60 * 1000000;
    static constexpr qint64 minimumDurationUs = 2LL * 60 * 1000000;
    static constexpr int minimumReadings = 12;
    static constexpr double minimumLogFall = 0.2;
    static constexpr double maximumRelativeError = 0.1;
    static constexpr double minimumFitQuality = 0.8;

    explicit DecayFinder(double outdoorPpm = 420.0)
        : m_outdoor(outdoorPpm)
    {
    }

    void setOutdoor(double ppm);
    double outdoor() const { return m_outdoor; }
    // The sensor's noise, one standard deviation in ppm.
    void setNoise(double sigma) { m_sigma = sigma; }

    // One level, stamped with its time; answers the decay that it closed,
    // if any.
    std::optional<Decay> add(qint64 us, double co2);
    // One reading of the sensor, through the finder's own RobustLevel.
    std::optional<Decay> addReading(qint64 us, double co2);
    const RobustLevel& level() const { return m_level; }
    // Ends the stretch in progress (the readings stop, or start over);
    // answers it when it counts.
    std::optional<Decay> finish();

    // The stretch in progress, when it would count if it ended now.
    std::optional<Decay> ongoing() const;
    // Whether CO2 is falling clearly from a peak right now.
    bool isFalling() const { return m_falling; }

    // Every decay in a series of readings, oldest first.
    static QList<Decay> find(const ReadingList& readings, double outdoorPpm);

private:
    struct Sums {
        int count = 0;
        double w = 0, wt = 0, wy = 0, wtt = 0, wty = 0, wyy = 0;
        qint64 firstUs = 0;
        qint64 lastUs = 0;
        double spacingUs = 0.0; // mean time between levels
    };
    struct Snapshot {
        qint64 us;
        Sums sums;
    };

    void begin(qint64 us, double co2);
    void include(qint64 us, double co2);
    void remember(qint64 us);
    void reachLowest(qint64 us, double co2);
    std::optional<Decay> evaluate(const Sums& sums) const;
    std::optional<Decay> closeAndBegin(qint64 us, double co2);
    double margin(double atLeast, double sigmas) const { return std::max(atLeast, sigmas * m_sigma); }

    double m_outdoor;
    bool m_active = false;
    bool m_falling = false;
    qint64 m_originUs = 0; // the peak
    double m_peak = 0.0;
    double m_logPeakExcess = 0.0;
    qint64 m_lastUs = 0;
    Sums m_sums;
    Sums m_atLowest; // the sums up to fitEndTrim before the lowest level of the fall
    std::deque<Snapshot> m_recent; // the sums of the last fitEndTrim and a little more
    double m_lowest = 0.0;
    qint64 m_lowestUs = 0;
    double m_sigma = 0.0;
    RobustLevel m_level;
};
