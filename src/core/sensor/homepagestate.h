#pragma once

#include "clock/clock.h"
#include "common/reallist.h"
#include "wifidata.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

// The live-data engine behind the home screen: it polls the sensor, keeps
// every reading, derives the temperature to show, logs the CO2 value every
// ten seconds and advances the sparkline trace. Its values are class-level:
// the Charts screen reads and resets them too.
class HomePageState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePageState)

public:
    static constexpr QRgb initialSparklineColor = 0xFF9E9E9E;
    static constexpr std::chrono::milliseconds pollInterval { 1000 };
    static constexpr std::chrono::milliseconds unitInterval { 1000 };
    static constexpr std::chrono::milliseconds logInterval { 10000 };

    static inline ReadingList wwifidata; // never empty once the home state has started
    // Whether the first of wwifidata is made up rather than measured: the
    // start-up seed, or the reading the Charts screen's reset leaves. It keeps
    // every screen a newest reading to show, but no export may pass it off as
    // one the sensor sent.
    static inline bool madeUpFront = false;
    static inline std::deque<QString> dzejson; // log entries, oldest first
    static inline RealListPtr traceDustt = std::make_shared<RealList>(1, 400.0);
    static inline double celsjusz = 0.0;
    static inline QString jednostka = QStringLiteral("°C");
    static inline qint64 sekundyCharts = 1;
    static inline QPointer<QTimer> _timerchange; // none until the first start-up sequence has finished

    // The clock stamps the poll outcomes; the system's unless a test gives
    // its own.
    explicit HomePageState(QObject* parent = nullptr, const Clock& clock = Clock::system());
    ~HomePageState() override;

    QRgb sparklineColor = initialSparklineColor;

    // Starts the poll and unit timers, seeds the reading list, begins the
    // start-up sequence and starts the log timer, in that order.
    void start();

    // Loads the settings in their fixed order, prints two of them, and ends
    // with a redraw that starts the trace timer.
    QCoro::Task<> initDataAsync();
    void initCharts();

    void getWifiData(QTimer* timer);
    void getTemperatur(QTimer* timer);
    void getCharts(QTimer* timer);
    void getTraceDust(QTimer* timer);

    // The home screen's controls.
    void resetTrace();
    void settingsClosed();
    void exitApplication();

    QTimer* pollTimer() const { return m_pollTimer; }
    QTimer* unitTimer() const { return m_unitTimer; }
    QTimer* logTimer() const { return m_logTimer; }
    // Whether a poll is waiting for its answer; poll ticks start none then.
    bool pollInFlight() const { return m_pollInFlight; }

    static constexpr QRgb co2RedColor = 0xFFF44336;
    static constexpr QRgb co2YellowColor = 0xFFFFEB3B;
    static constexpr QRgb co2GreenColor = 0xFF4CAF50;
    // Red from the co2Red setting, yellow from co2Yellow, green from 400,
    // black below.
    static QRgb colorForCo2(qint64 co2);
    static QRgb colorForCo2(qint64 co2, qint64 yellow, qint64 red);
    // The trace timer's period: whole seconds, never below one second, and
    // never more than a QTimer can hold.
    static std::chrono::milliseconds traceInterval(qint64 sekundy);

    // Puts the class-level values back to their start, for tests.
    static void resetSharedValuesForTesting();

signals:
    // The home screen rebuilds itself from the values as they are now.
    void redrawRequested();
    // A fetch appended readings; the newest one's CO2.
    void readingsArrived(qint64 newestCo2);
    // The same fetch's readings, all of them, oldest first.
    void readingsAppended(const QList<WifiData>& readings);

private:
    void requestRedraw(const std::function<void()>& change);
    void startTraceTimer();
    QCoro::Task<> poll();
    QCoro::Task<> discardedFetch();

    // Held by a fetch for as long as it runs; the next poll may start once
    // it has gone, however the fetch ended.
    class InFlight {
    public:
        explicit InFlight(HomePageState* state)
            : m_state(state)
        {
        }
        ~InFlight();
        InFlight(const InFlight&) = delete;
        InFlight& operator=(const InFlight&) = delete;

    private:
        QPointer<HomePageState> m_state;
    };

    const Clock& m_clock;
    QTimer* m_pollTimer = nullptr;
    QTimer* m_unitTimer = nullptr;
    QTimer* m_logTimer = nullptr;
    bool m_pollInFlight = false;
};
