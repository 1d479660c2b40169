#pragma once

#include "common/localtime.h"
#include "sensor/wifidata.h"

#include <QList>
#include <QtGlobal>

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

    friend bool operator==(const Decay&, const Decay&) = default;
};

// Finds decays in readings given one by one, oldest first, already passed
// through a SpikeFilter.
//
// In a well-mixed room with no one breathing into it, C - Cout falls as
// exp(-n t), so ln(C - Cout) falls on a straight line of slope -n (the
// concentration-decay method, with the occupants' own CO2 as tracer gas).
// A stretch starts at a peak at least minimumStartExcess above Cout, is
// falling once it is enterDrop below that peak, and ends at its lowest point
// when CO2 climbs back reboundTolerance above it, gets within floorExcess of
// Cout, or readings stop for maxGap. The fit weighs each reading by the
// square of its excess over Cout: sensor noise is the same in ppm
// everywhere, so a reading close to Cout says little about the logarithm.
// A stretch counts when the fit is good: enough readings over enough time,
// the excess fallen by a fifth at least, the rate known to a few percent.
class DecayFinder {
public:
    static constexpr double minimumStartExcess = 200.0; // ppm
    static constexpr double enterDrop = 40.0; // ppm; four times the sensor's noise
    static constexpr double reboundTolerance = 40.0; // ppm
    static constexpr double floorExcess = 30.0; // ppm
    static constexpr qint64 maxGapUs = 10LL * 60 * 1000000;
    static constexpr qint64 minimumDurationUs = 2LL * 60 * 1000000;
    static constexpr int minimumReadings = 12;
    static constexpr double minimumLogFall = 0.2;
    static constexpr double maximumRelativeError = 0.03;
    static constexpr double minimumFitQuality = 0.8;

    explicit DecayFinder(double outdoorPpm = 420.0)
        : m_outdoor(outdoorPpm)
    {
    }

    void setOutdoor(double ppm);
    double outdoor() const { return m_outdoor; }

    // One filtered reading; answers the decay that it closed, if any.
    std::optional<Decay> add(qint64 us, double co2);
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
        qint64 lastUs = 0;
        double lastPpm = 0.0;
    };

    void begin(qint64 us, double co2);
    void include(qint64 us, double co2);
    std::optional<Decay> evaluate(const Sums& sums) const;

    double m_outdoor;
    bool m_active = false;
    bool m_falling = false;
    qint64 m_originUs = 0; // the peak
    double m_peak = 0.0;
    double m_logPeakExcess = 0.0;
    qint64 m_lastUs = 0;
    Sums m_sums;
    Sums m_atLowest; // the sums up to the lowest reading of the fall
    double m_lowest = 0.0;
};
