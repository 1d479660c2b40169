/*
 * Checks the home screen's shared state: how each trace tick turns the newest reading into the
 * trace, stride and sparkline colour, how the unit and log ticks copy the newest reading, and how
 * the start-up sequence loads settings, prints two of them and leaves one trace timer. All tests
 * share static HomePageState members, the settings store and the clock, so init() wipes them and
 * the settings directory before each one, and cleanupTestCase() does it once more and drops the
 * fake wake lock. Sequence tests run initDataAsync() to its end with QCoro::waitFor and capture
 * stdout and stderr to compare printed lines.
 */
#include "testmain.h"

#include "streamcapture.h"

#include "common/localtime.h"
#include "sensor/homepagestate.h"
#include "sensor/logentry.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "settings/wakelock.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>

#include <climits>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace {

// Every reading carries this fixed time, so the log entry text can be compared exactly; its
// microseconds, 123456, appear as ".123456" in that entry.
const LocalTime readingTime = LocalTime::fromLocal(2024, 3, 5, 14, 7, 9, 123456);

// Humidity is always 45; the defaults 22.5 and 72.5 are the values the Celsius and Fahrenheit rows
// of the unit test expect to see.
WifiData reading(qint64 co2, double temp = 22.5, double far = 72.5)
{
    return WifiData { co2, 45.0, temp, far, readingTime };
}

// Same shape as the reading start() pushes: CO2 400 with every other value zero. Tests push it
// first so their own readings come after it as the newest.
const WifiData seedReading { 400, 0.0, 0.0, 0.0, readingTime };

// Copies the shared trace into a QList so QCOMPARE can print both sides; it dereferences
// traceDustt without a check, so it runs only after a tick or a reset has set the trace.
QList<double> traceValues()
{
    const RealList& trace = *HomePageState::traceDustt;
    return QList<double>(trace.cbegin(), trace.cend());
}

// Tops the shared list up with 700 ppm readings until it holds count entries and adds nothing if
// it already does, so 999 and then 1000 adds exactly one.
void fillReadingsTo(std::size_t count)
{
    while (HomePageState::wwifidata.size() < count)
        HomePageState::wwifidata.push_back(reading(700));
}

// seedSettings writes the settings file here and init() deletes the whole directory, so each test
// starts with no stored settings.
QString settingsDir()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/verdalis");
}

// Replaces any earlier settings file with the given JSON. A failing QVERIFY here returns only from
// this helper; the test is still marked failed.
void seedSettings(const QByteArray& json)
{
    QDir().mkpath(settingsDir());
    QFile file(settingsDir() + QStringLiteral("/co2-sensor.json"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    // QSettings keeps every file it has parsed for the whole process and parses
    // it again only when its size or modification time changed. Two files
    // written within one tick of the file system's clock can look the same, so
    // each one written here gets a time of its own.
    static QDateTime stamp = QDateTime::currentDateTimeUtc().addDays(-1);
    stamp = stamp.addSecs(1);
    // Flushing before setting the time matters: a buffered write landing afterwards would move the
    // modification time again and undo the distinct stamp.
    file.flush();
    QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
}

// Stands in for the display's wake lock, so that a stored "WakeLock": true
// never reaches the desktop's screensaver.
class IdleWakeLock : public WakeLock {
public:
    // Only records the state, so isEngaged() reports whatever engage or release set last.
    void engage() override { m_engaged = true; }
    void release() override { m_engaged = false; }
    bool isEngaged() const override { return m_engaged; }

private:
    bool m_engaged = false;
};

// Tests use this to prove that one or more sequences leave exactly one trace timer behind.
QList<QTimer*> traceTimersOf(const HomePageState& state)
{
    // Only the trace timers are children of a state that was never started.
    return state.findChildren<QTimer*>(Qt::FindDirectChildrenOnly);
}

} // namespace

class TestHomeState : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void traceFollowsThePlaceholderRules_data();
    void traceFollowsThePlaceholderRules();
    void sparklineColourRatesNewestCo2_data();
    void sparklineColourRatesNewestCo2();
    void chartsStrideGrowsWithReadingCount();
    void unitTickShowsChosenUnit_data();
    void unitTickShowsChosenUnit();
    void logTickAppendsEntryOfNewestReading();

    // Tests from here on run the event loop and let the start-up sequence, its timers and the poll
    // do real work.
    void startSeedsReadingsAndPrintsLoadedSettings();
    void failingLoaderStillLetsSequenceStartTraceTimer();
    void traceIntervalIsNeverBelowOneSecond_data();
    void traceIntervalIsNeverBelowOneSecond();
    void laterSequenceReplacesTheTraceTimer();
    void traceResetBeforeFirstTimerOnlyResetsTrace();
    void traceResetRestartsSequenceAndDiscardsItsFetch();
    void settingsClosedCancelsAndRestartsSequence();
    void closedWhileAPollWaits();
};

// Runs before every test function, once per data row. Shared values, store and state are reset,
// then the settings files are deleted so the next load finds defaults, any fake clock is cleared,
// and a fresh idle wake lock replaces the display's.
void TestHomeState::init()
{
    HomePageState::resetSharedValuesForTesting();
    SettingsStore::resetForTesting();
    SettingsState::resetForTesting();
    QDir(settingsDir()).removeRecursively();
    LocalTime::setClockForTesting(nullptr);
    WakeLock::setInstanceForTesting(std::make_unique<IdleWakeLock>());
}

// Leaves the shared state and settings directory as init() does, then clears the fake wake lock
// instance so none outlives the tests.
void TestHomeState::cleanupTestCase()
{
    init();
    WakeLock::setInstanceForTesting(nullptr);
}

void TestHomeState::traceFollowsThePlaceholderRules_data()
{
    QTest::addColumn<QList<qint64>>("steps"); // a new newest reading before each tick; -1: none arrived
    // The trace expected after all ticks; each row also expects one redraw per tick.
    QTest::addColumn<QList<double>>("trace");

    QTest::newRow("only the seed reading: the lone 400 stays") << QList<qint64> { -1, -1, -1 } << QList<double> { 400 };
    QTest::newRow("first other value replaces the 400") << QList<qint64> { 612 } << QList<double> { 612 };
    QTest::newRow("later values append") << QList<qint64> { 612, 700, 700 } << QList<double> { 612, 700, 700 };
    // 612 is appended, the 400 adds nothing, the following tick still sees 400 as newest and adds
    // nothing, and 700 is appended.
    QTest::newRow("a reading of 400 never stays") << QList<qint64> { 612, 400, -1, 700 } << QList<double> { 612, 700 };
    QTest::newRow("sensor off: last value repeats") << QList<qint64> { 612, -1, -1 } << QList<double> { 612, 612, 612 };
    // Any value other than 400 replaces the lone placeholder, even one below it.
    QTest::newRow("value below 400") << QList<qint64> { 399 } << QList<double> { 399 };
}

void TestHomeState::traceFollowsThePlaceholderRules()
{
    QFETCH(QList<qint64>, steps);
    QFETCH(QList<double>, trace);

    HomePageState state;
    QSignalSpy redraws(&state, &HomePageState::redrawRequested);
    HomePageState::wwifidata.push_back(seedReading);
    for (qint64 co2 : steps) {
        if (co2 >= 0)
            HomePageState::wwifidata.push_back(reading(co2));
        // Each tick reads the newest reading; a tick with no new reading reuses the previous
        // newest one.
        state.getTraceDust(nullptr);
    }

    QCOMPARE(traceValues(), trace);
    // Every tick requests a redraw, even the ticks that leave the trace unchanged.
    QCOMPARE(redraws.count(), int(steps.size()));
}

void TestHomeState::sparklineColourRatesNewestCo2_data()
{
    QTest::addColumn<qint64>("yellow");
    QTest::addColumn<qint64>("red");
    QTest::addColumn<qint64>("co2");
    QTest::addColumn<QRgb>("colour");

    const QRgb black = 0xFF000000;
    const QRgb green = 0xFF4CAF50;
    const QRgb yellow = 0xFFFFEB3B;
    const QRgb red = 0xFFF44336;
    // The default levels give the rule exactly as it always was.
    QTest::newRow("399 black") << qint64(600) << qint64(1000) << qint64(399) << black;
    QTest::newRow("400 green") << qint64(600) << qint64(1000) << qint64(400) << green;
    QTest::newRow("599 green") << qint64(600) << qint64(1000) << qint64(599) << green;
    QTest::newRow("600 yellow") << qint64(600) << qint64(1000) << qint64(600) << yellow;
    QTest::newRow("999 yellow") << qint64(600) << qint64(1000) << qint64(999) << yellow;
    QTest::newRow("1000 red") << qint64(600) << qint64(1000) << qint64(1000) << red;
    QTest::newRow("negative black") << qint64(600) << qint64(1000) << qint64(-1) << black;
    // Levels of the user's own.
    QTest::newRow("700/800: 600 green") << qint64(700) << qint64(800) << qint64(600) << green;
    QTest::newRow("700/800: 699 green") << qint64(700) << qint64(800) << qint64(699) << green;
    QTest::newRow("700/800: 700 yellow") << qint64(700) << qint64(800) << qint64(700) << yellow;
    QTest::newRow("700/800: 799 yellow") << qint64(700) << qint64(800) << qint64(799) << yellow;
    QTest::newRow("700/800: 800 red") << qint64(700) << qint64(800) << qint64(800) << red;
    QTest::newRow("1000/1600: 999 green") << qint64(1000) << qint64(1600) << qint64(999) << green;
    QTest::newRow("1000/1600: 1000 yellow") << qint64(1000) << qint64(1600) << qint64(1000) << yellow;
    QTest::newRow("1000/1600: 1599 yellow") << qint64(1000) << qint64(1600) << qint64(1599) << yellow;
    QTest::newRow("1000/1600: 1600 red") << qint64(1000) << qint64(1600) << qint64(1600) << red;
    // The red and yellow levels are checked before the 400 floor, so 349 is yellow at levels 300
    // and 350 though below 400, while 299 is under both and black.
    QTest::newRow("300/350: 349 yellow below 400") << qint64(300) << qint64(350) << qint64(349) << yellow;
    QTest::newRow("300/350: 299 black") << qint64(300) << qint64(350) << qint64(299) << black;
}

void TestHomeState::sparklineColourRatesNewestCo2()
{
    QFETCH(qint64, yellow);
    QFETCH(qint64, red);
    QFETCH(qint64, co2);
    QFETCH(QRgb, colour);

    // Each row's pair must be accepted by setCo2Levels, or the state below would rate with other
    // levels.
    QVERIFY(SettingsState::setCo2Levels(yellow, red));
    HomePageState state;
    // Before any tick the colour holds its initial value, which differs from all four rated
    // colours, so the compare after the tick proves the tick set it.
    QCOMPARE(state.sparklineColor, QRgb(0xFF9E9E9E));
    HomePageState::wwifidata.push_back(seedReading);
    HomePageState::wwifidata.push_back(reading(co2));

    state.getTraceDust(nullptr);

    QCOMPARE(state.sparklineColor, colour);
    // The static rating gives the same colour as the tick, so the tick rates only the newest CO2
    // against the stored levels.
    QCOMPARE(HomePageState::colorForCo2(co2, yellow, red), colour);
}

void TestHomeState::chartsStrideGrowsWithReadingCount()
{
    HomePageState state;
    HomePageState::wwifidata.push_back(seedReading);

    // The seed counts too: the list holds 999 readings, still below 1000, so the stride stays 1.
    fillReadingsTo(999);
    state.getTraceDust(nullptr);
    QCOMPARE(HomePageState::sekundyCharts, qint64(1));
    fillReadingsTo(1000);
    state.getTraceDust(nullptr);
    // From 1000 up to 9999 readings the stride is 10; from 10000 it is 60.
    QCOMPARE(HomePageState::sekundyCharts, qint64(10));
    fillReadingsTo(9999);
    state.getTraceDust(nullptr);
    QCOMPARE(HomePageState::sekundyCharts, qint64(10));
    fillReadingsTo(10000);
    state.getTraceDust(nullptr);
    QCOMPARE(HomePageState::sekundyCharts, qint64(60));

    // What the Charts screen's reset does: one reading, stride 1, until 1000 readings again.
    HomePageState::wwifidata = ReadingList { reading(400, 20.0, 70.0) };
    HomePageState::sekundyCharts = 1;
    state.getTraceDust(nullptr);
    QCOMPARE(HomePageState::sekundyCharts, qint64(1));
    fillReadingsTo(999);
    state.getTraceDust(nullptr);
    QCOMPARE(HomePageState::sekundyCharts, qint64(1));
    fillReadingsTo(1000);
    state.getTraceDust(nullptr);
    QCOMPARE(HomePageState::sekundyCharts, qint64(10));
}

void TestHomeState::unitTickShowsChosenUnit_data()
{
    QTest::addColumn<bool>("fahrenheit");
    QTest::addColumn<double>("shown");
    QTest::addColumn<QString>("unit");

    // The reading holds 22.5 and 72.5, so the value shown tells which of the two fields the tick
    // picked.
    QTest::newRow("Celsius") << false << 22.5 << QStringLiteral("°C");
    QTest::newRow("Fahrenheit") << true << 72.5 << QStringLiteral("°F");
}

void TestHomeState::unitTickShowsChosenUnit()
{
    QFETCH(bool, fahrenheit);
    QFETCH(double, shown);
    QFETCH(QString, unit);

    HomePageState state;
    QSignalSpy redraws(&state, &HomePageState::redrawRequested);
    HomePageState::wwifidata.push_back(seedReading);
    HomePageState::wwifidata.push_back(reading(612, 22.5, 72.5));
    // The unit choice is read at tick time, so setting it after the readings is enough.
    SettingsState::enabletemperature = fahrenheit;
    // Before the first unit tick the seed reading's Celsius value shows.
    QCOMPARE(HomePageState::celsjusz, 0.0);
    QCOMPARE(HomePageState::jednostka, QStringLiteral("°C"));

    state.getTemperatur(nullptr);

    QCOMPARE(HomePageState::celsjusz, shown);
    QCOMPARE(HomePageState::jednostka, unit);
    // Unlike a trace tick, a unit tick requests no redraw.
    QCOMPARE(redraws.count(), 0);
}

void TestHomeState::logTickAppendsEntryOfNewestReading()
{
    HomePageState state;
    QSignalSpy redraws(&state, &HomePageState::redrawRequested);
    HomePageState::wwifidata.push_back(seedReading);
    HomePageState::wwifidata.push_back(reading(612));
    // The entry holds the newest reading's time with six-digit microseconds and only its CO2.
    const QString entry = QStringLiteral(R"({"DataTimeUTC": "2024-03-05 14:07:09.123456", "CO2": 612})");

    state.getCharts(nullptr);
    // One tick appends exactly one entry.
    QCOMPARE(HomePageState::dzejson, std::deque<QString> { entry });

    // No new reading since: the same entry again.
    state.getCharts(nullptr);
    QCOMPARE(HomePageState::dzejson, (std::deque<QString> { entry, entry }));
    QCOMPARE(redraws.count(), 0);
}

void TestHomeState::startSeedsReadingsAndPrintsLoadedSettings()
{
    // A fake clock lets the seed reading's time be compared to the microsecond.
    const LocalTime now = LocalTime::fromLocal(2024, 3, 5, 9, 5, 3, 7040);
    LocalTime::setClockForTesting([now] { return now.microsecondsSinceEpoch(); });
    HomePageState state;
    QSignalSpy redraws(&state, &HomePageState::redrawRequested);
    // Capture starts before start(), so the settings the sequence prints are collected.
    StreamCapture stdoutCapture(stdout);

    state.start();
    // The default address belongs to someone's network: no test may poll it.
    state.pollTimer()->stop();

    QCOMPARE(HomePageState::wwifidata.size(), std::size_t(1));
    const WifiData& seed = HomePageState::wwifidata.back();
    QCOMPARE(seed.co2, qint64(400));
    QCOMPARE(seed.humi, 0.0);
    QCOMPARE(seed.temp, 0.0);
    QCOMPARE(seed.far, 0.0);
    QCOMPARE(seed.czas.microsecondsSinceEpoch(), now.microsecondsSinceEpoch());
    // The unit timer (one second) and the log timer (ten seconds) are running as soon as start()
    // returns.
    QCOMPARE(state.unitTimer()->interval(), 1000);
    QVERIFY(state.unitTimer()->isActive());
    QCOMPARE(state.logTimer()->interval(), 10000);
    QVERIFY(state.logTimer()->isActive());
    QVERIFY2(!HomePageState::_timerchange, "the sequence must wait for the store before it starts the trace");
    QCOMPARE(redraws.count(), 0);

    // QTRY_VERIFY spins the event loop until the sequence has loaded the store and created the
    // trace timer.
    QTRY_VERIFY(HomePageState::_timerchange);
    stdoutCapture.restore();

    QCOMPARE(HomePageState::_timerchange->interval(), 1000);
    QVERIFY(HomePageState::_timerchange->isActive());
    QCOMPARE(redraws.count(), 1);
    // With no settings file left by init(), the two printed lines show the defaults.
    QCOMPARE(stdoutCapture.lines(), (QStringList { "sekundy : 1", "ipip : 192.168.1.11" }));
    QCOMPARE(SettingsState::toolbarcolor, qint64(0xFF607D8B));
}

void TestHomeState::failingLoaderStillLetsSequenceStartTraceTimer()
{
    // "swicz" holds a string the loader rejects; keys listed after it must still load.
    seedSettings(R"({"sekundy": 3, "ipip": "127.0.0.1:9", "swicz": "yes", "WakeLock": true, "toolbarC": 255})");
    HomePageState state;
    StreamCapture stdoutCapture(stdout);
    StreamCapture stderrCapture(stderr);

    // waitFor runs the event loop until the whole sequence has finished.
    QCoro::waitFor(state.initDataAsync());
    stderrCapture.restore();
    stdoutCapture.restore();

    QCOMPARE(stdoutCapture.lines(), (QStringList { "sekundy : 3", "ipip : 127.0.0.1:9" }));
    const QStringList reports = stderrCapture.lines();
    // The bad key yields exactly one report on stderr, naming the key, and the sequence goes on.
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().startsWith("Unhandled error: ") && reports.first().contains("swicz"),
        qPrintable(reports.first()));
    QCOMPARE(SettingsState::enabletemperature, false); // kept
    QCOMPARE(SettingsState::isWakeEnable, true); // loaded after the failure
    QCOMPARE(SettingsState::toolbarcolor, qint64(255));
    QVERIFY(HomePageState::_timerchange);
    // The stored 3 seconds becomes a 3000 ms interval even though loading reported a failure.
    QCOMPARE(HomePageState::_timerchange->interval(), 3000);
}

void TestHomeState::traceIntervalIsNeverBelowOneSecond_data()
{
    // Expected interval: the stored seconds times 1000, raised to at least 1000 and capped at the
    // largest whole second an int holds.
    QTest::addColumn<qint64>("sekundy");
    QTest::addColumn<int>("interval");

    QTest::newRow("0") << qint64(0) << 1000;
    QTest::newRow("negative") << qint64(-5) << 1000;
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << 1000;
    QTest::newRow("1") << qint64(1) << 1000;
    QTest::newRow("7") << qint64(7) << 7000;
    // INT_MAX / 1000 * 1000 is 2147483 * 1000 = 2147483000 ms, since integer division drops the
    // last three digits of 2147483647.
    QTest::newRow("beyond a timer's range") << qint64(1000000000000) << INT_MAX / 1000 * 1000;
}

void TestHomeState::traceIntervalIsNeverBelowOneSecond()
{
    QFETCH(qint64, sekundy);
    QFETCH(int, interval);

    seedSettings("{\"sekundy\": " + QByteArray::number(sekundy) + "}");
    HomePageState state;
    StreamCapture stdoutCapture(stdout);

    QCoro::waitFor(state.initDataAsync());
    stdoutCapture.restore();

    QVERIFY(HomePageState::_timerchange);
    QCOMPARE(HomePageState::_timerchange->interval(), interval);
    // The setting itself and the console show the value as stored.
    QCOMPARE(SettingsState::sekundy, sekundy);
    QCOMPARE(stdoutCapture.lines().value(0), QStringLiteral("sekundy : %1").arg(sekundy));
}

void TestHomeState::laterSequenceReplacesTheTraceTimer()
{
    HomePageState state;
    StreamCapture stdoutCapture(stdout);

    QCoro::waitFor(state.initDataAsync());
    // A QPointer turns null once its timer is deleted, which tells a deleted timer from one merely
    // replaced.
    const QPointer<QTimer> first = HomePageState::_timerchange;
    QVERIFY(first);
    QCoro::waitFor(state.initDataAsync());
    QVERIFY(HomePageState::_timerchange);
    QVERIFY(HomePageState::_timerchange != first);
    QVERIFY2(!first, "the replaced trace timer must be gone, not merely forgotten");

    // Two sequences under way at once still leave one trace timer.
    QCoro::Task<> one = state.initDataAsync();
    QCoro::Task<> two = state.initDataAsync();
    // Neither task has finished right after it was begun, so the two sequences really overlap.
    QVERIFY(!one.isReady() && !two.isReady());
    QCoro::waitFor(std::move(one));
    QCoro::waitFor(std::move(two));
    QCOMPARE(traceTimersOf(state).size(), 1);
    QCOMPARE(traceTimersOf(state).first(), HomePageState::_timerchange.data());
    QVERIFY(HomePageState::_timerchange->isActive());
}

void TestHomeState::traceResetBeforeFirstTimerOnlyResetsTrace()
{
    HomePageState state;
    HomePageState::wwifidata.push_back(seedReading);
    // The trace is given content so the reset's effect can be seen.
    HomePageState::traceDustt = std::make_shared<RealList>(RealList { 612, 700 });
    // Holding the old shared pointer shows whether the reset clears the list in place or installs
    // a new one.
    const RealListPtr shownBefore = HomePageState::traceDustt;
    StreamCapture stdoutCapture(stdout);

    state.resetTrace();

    QVERIFY(HomePageState::traceDustt != shownBefore);
    // The new trace holds only the lone 400.
    QCOMPARE(traceValues(), QList<double> { 400 });
    QCOMPARE(*shownBefore, (RealList { 612, 700 })); // a view holding the old list keeps it
    // The wait gives any sequence the reset might have begun time to print or create a timer.
    QTest::qWait(100);
    QVERIFY2(!HomePageState::_timerchange, "no start-up sequence may be begun");
    QCOMPARE(stdoutCapture.lines(), QStringList());

    // While the first sequence is still loading, it alone starts the one trace timer.
    QCoro::Task<> firstSequence = state.initDataAsync();
    // A reset while the first sequence is loading must not begin a second one.
    state.resetTrace();
    QCoro::waitFor(std::move(firstSequence));
    QTest::qWait(100);
    stdoutCapture.restore();
    QCOMPARE(traceTimersOf(state).size(), 1);
    // Only one sequence's two lines are printed.
    QCOMPARE(stdoutCapture.lines(), (QStringList { "sekundy : 1", "ipip : 192.168.1.11" }));
    QCOMPARE(traceValues(), QList<double> { 400 });
}

void TestHomeState::traceResetRestartsSequenceAndDiscardsItsFetch()
{
    int requests = 0;
    QHttpServer sensor;
    // Counts each poll and answers with one reading of 900, so a kept answer would grow the list.
    sensor.route("/", [&requests] {
        ++requests;
        return QHttpServerResponse(
            "application/json", R"([{"co2": "900", "humidity": "45", "temperature": "22.5", "fahrenheit": "72.5"}])");
    });
    // Listening on port 0 picks a free port; 0 comes back only when listening failed.
    const quint16 port = sensor.listen(QHostAddress::LocalHost);
    QVERIFY(port != 0);
    // The poll now goes to this local server, and the stored 2 seconds becomes the trace interval.
    seedSettings("{\"sekundy\": 2, \"ipip\": \"127.0.0.1:" + QByteArray::number(port) + "\"}");

    HomePageState state;
    HomePageState::wwifidata.push_back(seedReading);
    StreamCapture stdoutCapture(stdout);
    StreamCapture stderrCapture(stderr);
    QCoro::waitFor(state.initDataAsync());
    const QPointer<QTimer> before = HomePageState::_timerchange;
    QVERIFY(before);
    HomePageState::traceDustt = std::make_shared<RealList>(RealList { 612 });

    state.resetTrace();

    QCOMPARE(traceValues(), QList<double> { 400 });
    // Once the trace has a timer, a reset begins a new sequence, whose timer replaces and deletes
    // the old one.
    QTRY_VERIFY(HomePageState::_timerchange && HomePageState::_timerchange != before);
    QVERIFY(!before);
    QCOMPARE(HomePageState::_timerchange->interval(), 2000);
    // A poll does reach the server after the reset.
    QTRY_COMPARE(requests, 1);
    // The answer arrives and is dropped.
    QTRY_VERIFY(!state.pollInFlight());
    stderrCapture.restore();
    stdoutCapture.restore();
    // Only the seed remains: the answer with 900 was not added.
    QCOMPARE(HomePageState::wwifidata.size(), std::size_t(1));
    QCOMPARE(stderrCapture.lines(), QStringList());
    QCOMPARE(stdoutCapture.lines().size(), 4); // two start-up sequences, two lines each
}

void TestHomeState::settingsClosedCancelsAndRestartsSequence()
{
    HomePageState state;
    QSignalSpy redraws(&state, &HomePageState::redrawRequested);
    StreamCapture stdoutCapture(stdout);

    // Before the first trace timer: only the redraw.
    state.settingsClosed();
    // The redraw is requested at once, before settingsClosed returns.
    QCOMPARE(redraws.count(), 1);
    QTest::qWait(100);
    QVERIFY(!HomePageState::_timerchange);
    QCOMPARE(stdoutCapture.lines(), QStringList());

    // Now a trace timer exists, so the next close restarts the sequence.
    QCoro::waitFor(state.initDataAsync());
    const QPointer<QTimer> before = HomePageState::_timerchange;
    QVERIFY(before);
    redraws.clear();
    // What the Settings screen wrote is what the reload finds.
    SettingsState::setSekundy(4);

    state.settingsClosed();

    // The first redraw is already there before the event loop runs.
    QVERIFY(redraws.count() >= 1);
    QTRY_COMPARE(redraws.count(), 2); // at once, and at the end of the new sequence
    QVERIFY(!before);
    QVERIFY(HomePageState::_timerchange);
    QCOMPARE(HomePageState::_timerchange->interval(), 4000);
    // A fresh timer: the next trace tick is a full interval away.
    QVERIFY(HomePageState::_timerchange->remainingTime() > 3500);
    stdoutCapture.restore();
    QCOMPARE(stdoutCapture.lines().last(), QStringLiteral("ipip : 192.168.1.11"));
    // The first two lines come from the earlier sequence; the new one prints the stored 4 first.
    QCOMPARE(stdoutCapture.lines().at(2), QStringLiteral("sekundy : 4"));
}

CO2_TEST_MAIN(TestHomeState)
// The home screen closed while its poll waits for the sensor (the window
// shut, a test's App torn down): the answer that comes after all touches
// nothing of it. AddressSanitizer caught the poll reading the closed
// screen's clock.
void TestHomeState::closedWhileAPollWaits()
{
    QTcpServer sensor;
    QVERIFY(sensor.listen(QHostAddress::LocalHost));
    // A raw TCP server accepts the poll but answers only when the test writes, so the poll can be
    // held waiting.
    SettingsState::ip = QStringLiteral("127.0.0.1:%1").arg(sensor.serverPort());
    const std::size_t readings = HomePageState::wwifidata.size();
    auto state = std::make_unique<HomePageState>();
    // Starts one poll directly, without any timer.
    state->getWifiData(nullptr);
    QVERIFY(state->pollInFlight());
    QTRY_VERIFY_WITH_TIMEOUT(sensor.hasPendingConnections(), 30000);
    QTcpSocket* peer = sensor.nextPendingConnection();
    // Waiting for request bytes makes sure the poll really waits for an answer before the state is
    // destroyed.
    QTRY_VERIFY_WITH_TIMEOUT(peer->bytesAvailable() > 0, 30000);
    // Destroys the state while its poll is still waiting.
    state.reset();

    const QByteArray body = R"([{"co2": "900", "humidity": "45", "temperature": "22.5", "fahrenheit": "72.5"}])";
    // A full response with Content-Length, so the client reads a complete answer after the state
    // is gone.
    peer->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // The program closes the connection once it has read the answer.
    QTRY_VERIFY_WITH_TIMEOUT(peer->state() == QAbstractSocket::UnconnectedState, 30000);
    // Delivers any queued events left after the disconnect before the list is checked.
    QCoreApplication::processEvents();
    // The late answer added no reading to the shared list.
    QCOMPARE(HomePageState::wwifidata.size(), readings);
}

#include "tst_homestate.moc"
