#pragma once

#include "alerts/notifier.h"
#include "ventilationanalysis.h"

#include <QList>
#include <QObject>

#include <chrono>
#include <optional>

struct WifiData;

// The run's ventilation analysis, fed with every reading the sensor gives,
// and the warning before red that it makes possible.
//
// With the alerts setting on, a forecast of red in warnAhead or less raises
// one notification. No other follows in the same rise: the warning is armed
// again only once CO2 falls clearly (an airing) or the forecast moves beyond
// rearmAhead.
class VentilationMonitor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VentilationMonitor)

public:
    static constexpr std::chrono::minutes warnAhead { 10 };
    static constexpr std::chrono::minutes rearmAhead { 15 };

    explicit VentilationMonitor(QObject* parent = nullptr);

    // Readings of one answer, in the order they came; the settings in force
    // give the outdoor and red levels.
    void readings(const QList<WifiData>& readings);
    // The Charts screen's reset: the readings start over.
    void clear();

    const VentilationAnalysis& analysis() const { return m_analysis; }

    // The home screen's line: "red in about 8 min", "levels off near 870 ppm",
    // "last airing (10:42): good - fresh air 14 times an hour" (or weak), or
    // "CO2 fell slowly (10:42): windows shut?" for a fall too slow to be an
    // airing, and the same said in a sentence for screen readers; both empty
    // when there is nothing to say. A fall is judged once it has ended.
    struct HomeLine {
        QString text;
        QString description;
    };
    HomeLine homeLine() const;

    static Notification warning(qint64 minutes);
    // Whole minutes for a forecast, at least 1.
    static qint64 minutesToRed(double seconds);

    // The program's one monitor, for the metrics endpoint; none in tests
    // that do not set it.
    static VentilationMonitor* shared();
    static void setShared(VentilationMonitor* monitor);

signals:
    void changed();

private:
    void warnIfDue();

    VentilationAnalysis m_analysis;
    bool m_warned = false;
};
