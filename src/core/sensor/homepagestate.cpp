#include "homepagestate.h"

#include "archive/archive.h"
#include "common/async.h"
#include "common/console.h"
#include "common/error.h"
#include "logentry.h"
#include "sensorstatus.h"
#include "settings/settingsloading.h"
#include "settings/settingsstate.h"
#include "settings/wakelock.h"
#include "wifi.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace {

QTimer* startPeriodic(QObject* owner, std::chrono::milliseconds period, std::function<void(QTimer*)> tick)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(period);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, tick] { tick(timer); });
    timer->start();
    return timer;
}

// A loader that fails keeps its setting's earlier value; the sequence goes on
// with the next one, so one bad entry cannot leave the home screen without
// its trace timer.
QCoro::Task<> runLoader(QCoro::Task<> loader, const char* name)
{
    return SettingsLoading::orReport(std::move(loader), name);
}

} // namespace

HomePageState::HomePageState(QObject* parent, const Clock& clock)
    : QObject(parent)
    , m_clock(clock)
{
}

HomePageState::~HomePageState() = default;

void HomePageState::start()
{
    SensorStatus::instance().start(m_clock.now());
    m_pollTimer = startPeriodic(this, pollInterval, [this](QTimer* t) { getWifiData(t); });
    m_unitTimer = startPeriodic(this, unitInterval, [this](QTimer* t) { getTemperatur(t); });
    wwifidata.push_back(WifiData { 400, 0.0, 0.0, 0.0, LocalTime::now() });
    madeUpFront = wwifidata.size() == 1;
    Async::spawn(initDataAsync(), QStringLiteral("start-up sequence"));
    initCharts();
}

QCoro::Task<> HomePageState::initDataAsync()
{
    const QPointer<HomePageState> self(this);
    co_await runLoader(SettingsState::loadDataSek(), "sekundy");
    Console::line(QStringLiteral("sekundy : %1").arg(SettingsState::sekundy));
    co_await runLoader(SettingsState::loadDataIP(), "ipip");
    Console::line(QStringLiteral("ipip : ") + SettingsState::ip);
    co_await runLoader(SettingsState::loadDataTemperature(), "swicz");
    co_await runLoader(SettingsState::loadDataWakeLock(), "WakeLock");
    // A switch shown on must mean a display kept on, also after a restart.
    if (SettingsState::isWakeEnable && !WakeLock::instance().isEngaged())
        WakeLock::instance().engage();
    co_await runLoader(SettingsState::loadDataToolbarr(), "toolbarC");
    co_await runLoader(SettingsState::loadDataCo2Levels(), "co2Yellow/co2Red");
    co_await runLoader(SettingsState::loadDataAlerts(), "alerts");
    co_await runLoader(SettingsState::loadDataCo2Outdoor(), "co2Outdoor");
    co_await runLoader(SettingsState::loadDataCo2TileLevelColour(), "co2TileLevelColour");
    co_await runLoader(SettingsState::loadDataOccupiedHours(), "occupiedHours");
    co_await runLoader(SettingsState::loadDataVentilationType(), "ventilationType");
    if (!self)
        co_return; // the home screen went away while the settings loaded
    requestRedraw([this] { startTraceTimer(); });
}

void HomePageState::initCharts()
{
    m_logTimer = startPeriodic(this, logInterval, [this](QTimer* t) { getCharts(t); });
}

void HomePageState::getWifiData(QTimer*)
{
    SensorStatus::instance().evaluate(m_clock.now());
    // One poll at a time: many sensors serve one connection at a time, and a
    // slow one would spend its time answering polls already given up.
    if (m_pollInFlight) {
        SensorStatus::instance().recordSkipped();
        return;
    }
    m_pollInFlight = true;
    Async::spawn(poll(), QStringLiteral("sensor fetch"));
}

QCoro::Task<> HomePageState::poll()
{
    const InFlight inFlight(this);
    // The home screen may be closed while the fetch waits (the window shut,
    // a test's App torn down): its answer then has nowhere to go.
    const QPointer<HomePageState> alive(this);
    // The outcome goes to the sensor status beside the readings; failures are
    // passed on, so the console reports them as before.
    const QString address = QStringLiteral("http://") + SettingsState::ip;
    SensorStatus& status = SensorStatus::instance();
    SensorAnswer answer;
    try {
        answer = co_await fetchSensor();
    } catch (const FetchError& error) {
        if (!alive)
            co_return;
        status.recordFailure(address, error.kind(), 0, error.text(), m_clock.now(), error.reason());
        throw;
    } catch (const Error& error) {
        if (!alive)
            co_return;
        status.recordFailure(address, PollFailure::Unreadable, 0, error.text(), m_clock.now());
        throw;
    }
    if (!alive)
        co_return;
    if (answer.status != 200)
        status.recordFailure(address, PollFailure::Status, answer.status, {}, m_clock.now());
    else if (answer.readings.isEmpty()) {
        const QString reason = QString::fromLatin1(QT_TRANSLATE_NOOP("SensorStatus", "no readings in the answer"));
        status.recordFailure(address, PollFailure::Unreadable, 200, reason, m_clock.now(), reason);
    } else
        status.recordGood(address, m_clock.now());
    const QList<WifiData>& readings = answer.readings;
    // Appended to whatever list is current when the answer arrives, also one
    // that the Charts screen's reset put in place meanwhile.
    wwifidata.insert(wwifidata.end(), readings.cbegin(), readings.cend());
    if (Archive* archive = Archive::shared())
        for (const WifiData& reading : readings)
            archive->append(reading);
    if (!readings.isEmpty()) {
        emit readingsArrived(readings.constLast().co2);
        emit readingsAppended(readings);
    }
}

QCoro::Task<> HomePageState::discardedFetch()
{
    const InFlight inFlight(this);
    co_await wifi();
}

HomePageState::InFlight::~InFlight()
{
    if (m_state)
        m_state->m_pollInFlight = false;
}

void HomePageState::getTemperatur(QTimer*)
{
    const WifiData& newest = wwifidata.back();
    if (SettingsState::enabletemperature) {
        celsjusz = newest.far;
        jednostka = QStringLiteral("°F");
    } else {
        celsjusz = newest.temp;
        jednostka = QStringLiteral("°C");
    }
}

void HomePageState::getCharts(QTimer*)
{
    // Before the first answer (or the first after a Charts reset) there is
    // only the made-up reading, which the sensor never sent: nothing to log.
    if (madeUpFront && wwifidata.size() == 1)
        return;
    dzejson.push_back(logEntry(wwifidata.back()));
}

void HomePageState::getTraceDust(QTimer*)
{
    requestRedraw([this] {
        const WifiData& newest = wwifidata.back();
        RealList& trace = *traceDustt;
        trace.push_back(double(newest.co2));
        // The trace starts as a lone 400.0 placeholder: the first other value
        // replaces it, and a value of exactly 400 never stays. Only this tick
        // adds to a trace, and it leaves no 400 in it but that placeholder at
        // the front, so the first 400 is either the front or the value just
        // added: looking only there spares each tick a scan of a month's
        // values.
        if (trace.front() == 400.0)
            trace.pop_front();
        else if (trace.back() == 400.0)
            trace.pop_back();
        sparklineColor = colorForCo2(newest.co2);
        if (wwifidata.size() >= 1000)
            sekundyCharts = 10;
        if (wwifidata.size() >= 10000)
            sekundyCharts = 60;
    });
}

void HomePageState::resetTrace()
{
    traceDustt = std::make_shared<RealList>(1, 400.0);
    if (!_timerchange)
        return; // the first start-up sequence is still loading; it starts the timer
    _timerchange->stop();
    Async::spawn(initDataAsync(), QStringLiteral("start-up sequence"));
    // A fresh fetch whose readings are not kept; it only shows whether the
    // sensor answers. A poll under way shows that already, and a second
    // connection could stall a sensor that serves one at a time.
    if (m_pollInFlight)
        return;
    m_pollInFlight = true;
    Async::spawn(discardedFetch(), QStringLiteral("sensor fetch"));
}

void HomePageState::settingsClosed()
{
    requestRedraw([this] {
        if (!_timerchange)
            return;
        _timerchange->stop();
        Async::spawn(initDataAsync(), QStringLiteral("start-up sequence"));
    });
}

void HomePageState::exitApplication()
{
    Async::spawn(SettingsState::stopServiceInPlatform(), QStringLiteral("stopping the background service"));
    // Settings writes run on the event loop; what has been set must reach the
    // disk before the process ends.
    SettingsState::flushPendingWrites();
    QCoreApplication::exit(0);
}

QRgb HomePageState::colorForCo2(qint64 co2)
{
    return colorForCo2(co2, SettingsState::co2Yellow, SettingsState::co2Red);
}

QRgb HomePageState::colorForCo2(qint64 co2, qint64 yellow, qint64 red)
{
    if (co2 >= red)
        return co2RedColor;
    if (co2 >= yellow)
        return co2YellowColor;
    // Below 400 ppm is no outdoor air: the seed reading of a sensor not yet
    // heard from, or a sensor that reads wrong.
    if (co2 >= 400)
        return co2GreenColor;
    return 0xFF000000; // black
}

std::chrono::milliseconds HomePageState::traceInterval(qint64 sekundy)
{
    const qint64 maxSeconds = INT_MAX / 1000;
    return std::chrono::seconds(std::clamp<qint64>(sekundy, 1, maxSeconds));
}

void HomePageState::startTraceTimer()
{
    // There is only ever one trace timer: a sequence that finishes while
    // another sequence's timer runs replaces it.
    delete _timerchange.data();
    _timerchange = startPeriodic(this, traceInterval(SettingsState::sekundy), [this](QTimer* t) { getTraceDust(t); });
}

void HomePageState::requestRedraw(const std::function<void()>& change)
{
    change();
    emit redrawRequested();
}

void HomePageState::resetSharedValuesForTesting()
{
    wwifidata.clear();
    madeUpFront = false;
    dzejson.clear();
    traceDustt = std::make_shared<RealList>(1, 400.0);
    celsjusz = 0.0;
    jednostka = QStringLiteral("°C");
    sekundyCharts = 1;
    SensorStatus::instance().resetForTesting();
    delete _timerchange.data();
    _timerchange = nullptr;
}
