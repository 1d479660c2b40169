#pragma once

#include "decayfinder.h"
#include "riseforecast.h"

#include <QList>

#include <optional>

// The run's ventilation insight, kept up to date one reading at a time: how
// soon the air turns red, and the air change rate of each decay.
class VentilationAnalysis {
public:
    // Decays of the run kept for the screens; a month of airings is far fewer.
    static constexpr qsizetype maxDecays = 10000;

    // The outdoor level (Cout) and the red level, both in ppm; a change of
    // the outdoor level starts the analysis of the current stretch over.
    void setLevels(double outdoorPpm, double redPpm);

    // One reading from the sensor, in the order they came.
    void add(LocalTime at, double co2);

    // The forecast after the newest reading, if there is one.
    const std::optional<Forecast>& forecast() const { return m_forecast; }
    // Decays that have ended, oldest first.
    const QList<Decay>& decays() const { return m_decays; }
    // The decay under way, when it already gives a good fit.
    std::optional<Decay> ongoing() const { return m_decayFinder.ongoing(); }
    // The latest ended decay fast enough to be an airing: "the last airing".
    // Its rate and end stay as they are; a decay under way is not one yet.
    std::optional<Decay> lastAiring() const;
    // The latest ended decay, an airing or not.
    std::optional<Decay> lastDecay() const;
    // Whether CO2 is falling clearly from a peak right now.
    bool isFalling() const { return m_decayFinder.isFalling(); }
    // The sensor's noise as measured on its readings, one standard deviation.
    double noiseSigma() const { return m_decayFinder.level().noiseSigma(); }

    void clear();

private:
    DecayFinder m_decayFinder;
    RiseForecast m_rise;
    QList<Decay> m_decays;
    std::optional<Forecast> m_forecast;
    std::optional<double> m_fallLowest; // the lowest level of the fall under way
    double m_red = 1000.0;
};
