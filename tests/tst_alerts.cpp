/*
 * Tests CO2 and offline alerts as far as the session bus. FakeNotifications is exported on a
 * second connection under the desktop notification service name and records each Notify call, so
 * the program's DesktopNotifier reaches it through the bus daemon. hold drives a Co2Alert with one
 * reading per simulated second on a ManualClock the test advances, and SensorStatus failures and
 * successes drive the offline alerts. deliver waits until the notifier has no pending calls before
 * results are compared. init resets the clock, status, settings, shared readings and notifier;
 * cleanup registers the service again if a test removed it. The last test runs the whole App
 * against the sensor simulator process.
 */
#include "testmain.h"

#include "simulatorprocess.h"
#include "streamcapture.h"

#include "alerts/co2alert.h"
#include "alerts/desktopnotifier.h"
#include "alerts/notifier.h"
#include "app/app.h"
#include "home/homepage.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "ventilation/ventilationmonitor.h"

#include "../tools/sensor-sim/roommodel.h"
#include "../tools/sensor-sim/sensormodel.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Stands in for the desktop's notification service on the test's own
// session bus, and keeps every notification it is asked to show.
class FakeNotifications final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The arguments of one Notify call, in the order the method receives them.
    struct Shown {
        QString application;
        uint replaces;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout;
    };

    QList<Shown> shown;

    QStringList summaries() const
    {
        QStringList all;
        for (const Shown& s : shown)
            all.append(s.summary);
        return all;
    }

public slots:
    uint Notify(const QString& application, uint replaces, const QString& icon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        shown.append({ application, replaces, icon, summary, body, actions, hints, timeout });
        // Answers the notification's 1-based position in the list as its id.
        return uint(shown.size());
    }
};

// The fake service is owned by a connection of this name, apart from the default session bus
// connection.
const QString serviceConnection = QStringLiteral("fake-notifications");

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct FakeClock {
    ManualClock clock { LocalTime::fromLocal(2026, 3, 2, 9, 0, 0, 0) };
    Instant now() const { return clock.now(); }
    void advance(std::chrono::microseconds by) { clock.advance(by); }
    // Works on a copy, so the test can stamp events ahead of time without moving its own clock.
    Instant at(std::chrono::microseconds after) const
    {
        ManualClock later = clock;
        later.advance(after);
        return later.now();
    }
};

// Notify calls travel through the bus daemon; these settle them.
bool settled()
{
    // Pending calls are watchers parented to the notifier; a notifier that is not a QObject counts
    // as unsettled.
    auto* notifier = dynamic_cast<QObject*>(&Notifier::instance());
    return notifier && notifier->findChildren<QDBusPendingCallWatcher*>().isEmpty();
}

} // namespace

class TestAlerts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theProgramsNotifierIsTheDesktopOne();
    void firstCrossingRaisesOneCriticalNotifyWithTheValue_data();
    void firstCrossingRaisesOneCriticalNotifyWithTheValue();
    void oscillationAroundTheLevelRaisesNoSecond();
    void fallingBelowRedMinus50ReArms();
    void remindsEvery15MinutesWhileItStaysRed();
    void aBumpOrShortRedRaisesNothing_data();
    void aBumpOrShortRedRaisesNothing();
    void flatNoisyRoomWithBreathsRaisesNothing();
    void noisyCrossingRaisesExactlyOne();
    void offlineForAMinuteAndBackRaiseOneEach();
    void alertsSwitchedOffRaiseNothing();
    void withoutTheServiceOneStderrLineAndNothingElse();
    void withoutABusOneStderrLineAndNothingElse();
    void simulatorAt1200RaisesOneAlertOnceRedHeld_data();
    void simulatorAt1200RaisesOneAlertOnceRedHeld();

private:
    bool registerService();
    // One reading a second for `seconds`, as a sensor polled once a second.
    void hold(Co2Alert& alert, qint64 co2, int seconds = 40);
    // Lets the calls made so far reach the fake service.
    void deliver();

    FakeNotifications m_fake;
    FakeClock m_clock;
    SensorStatus m_status;
};

bool TestAlerts::registerService()
{
    return QDBusConnection(serviceConnection).registerService(DesktopNotifier::service);
}

void TestAlerts::hold(Co2Alert& alert, qint64 co2, int seconds)
{
    // Each reading is stamped at the current time before the clock moves on: with the default of
    // 40, readings land at seconds 0 through 39.
    for (int i = 0; i < seconds; ++i) {
        alert.reading(co2);
        m_clock.advance(1s);
    }
}

void TestAlerts::deliver()
{
    // The fake has handled a call by the time its answer is back.
    QTRY_VERIFY(settled());
}

void TestAlerts::initTestCase()
{
    // Registration fails if the bus already has a notification service, so the test insists on a
    // private bus.
    QVERIFY2(QDBusConnection::sessionBus().isConnected(),
        "no session bus: run this test under dbus-run-session (ctest does)");
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, serviceConnection);
    QVERIFY(bus.isConnected());
    QVERIFY(bus.registerObject(DesktopNotifier::path, &m_fake, QDBusConnection::ExportAllSlots));
    QVERIFY2(registerService(), "the bus has a notification service already: run this test under dbus-run-session");
}

void TestAlerts::init()
{
    m_fake.shown.clear();
    m_clock = FakeClock {};
    m_status.resetForTesting();
    SettingsState::resetForTesting();
    SettingsStore::resetForTesting();
    HomePageState::resetSharedValuesForTesting();
    // With no instance set, Notifier::instance() answers the program's own notifier, as the first
    // test checks.
    Notifier::setInstance(nullptr);
}

void TestAlerts::cleanup()
{
    Notifier::setInstance(nullptr);
    HomePageState::resetSharedValuesForTesting();
    // A test that unregisters the service gets it back here, so the next test's alerts reach the
    // fake.
    if (!QDBusConnection(serviceConnection).interface()->isServiceRegistered(DesktopNotifier::service))
        registerService();
}

void TestAlerts::theProgramsNotifierIsTheDesktopOne()
{
    QVERIFY(dynamic_cast<DesktopNotifier*>(&Notifier::instance()));
    // Two calls answer the same object.
    QCOMPARE(&Notifier::instance(), &Notifier::instance());
}

void TestAlerts::firstCrossingRaisesOneCriticalNotifyWithTheValue_data()
{
    QTest::addColumn<qint64>("red");
    QTest::addColumn<QList<qint64>>("readings");
    QTest::addColumn<QStringList>("summaries");

    QTest::newRow("default level, below") << qint64(1000) << QList<qint64> { 612, 999 } << QStringList {};
    QTest::newRow("default level, reached")
        << qint64(1000) << QList<qint64> { 612, 999, 1000 } << QStringList { "CO2 1000 ppm" };
    QTest::newRow("default level, jumped over")
        << qint64(1000) << QList<qint64> { 420, 1200 } << QStringList { "CO2 1200 ppm" };
    QTest::newRow("own level 1300, 1200 stays quiet") << qint64(1300) << QList<qint64> { 1200, 1299 } << QStringList {};
    QTest::newRow("own level 800") << qint64(800) << QList<qint64> { 700, 805 } << QStringList { "CO2 805 ppm" };
}

void TestAlerts::firstCrossingRaisesOneCriticalNotifyWithTheValue()
{
    QFETCH(qint64, red);
    QFETCH(QList<qint64>, readings);
    QFETCH(QStringList, summaries);
    // The lower level is kept below red: red 800 gives levels 600 and 800, red 500 gives 499 and
    // 500.
    QVERIFY(SettingsState::setCo2Levels(std::min<qint64>(600, red - 1), red));
    Co2Alert alert(m_status, m_clock.clock);
    // Each value is held for 30 s, longer than the time red must last before an alert counts.
    for (qint64 co2 : readings)
        hold(alert, co2, 30);
    deliver();
    QCOMPARE(m_fake.summaries(), summaries);
    if (summaries.isEmpty())
        return;
    const FakeNotifications::Shown& shown = m_fake.shown.constFirst();
    QCOMPARE(shown.application, QStringLiteral("co2-sensor"));
    QVERIFY2(shown.body.contains(QStringLiteral("air the room")), qPrintable(shown.body));
    const QVariant urgency = shown.hints.value(QStringLiteral("urgency"));
    // The urgency hint must travel as a D-Bus byte; 2 is the notification spec's critical level.
    QCOMPARE(urgency.typeId(), QMetaType::UChar);
    QCOMPARE(urgency.value<uchar>(), uchar(2));
    QVERIFY(alert.isRaised());
}

void TestAlerts::oscillationAroundTheLevelRaisesNoSecond()
{
    Co2Alert alert(m_status, m_clock.clock);
    // The alert rises at 1001; no later value falls below 950, red less 50, so it never re-arms
    // and raises no second.
    for (qint64 co2 : { 1001, 990, 1010, 960, 1000, 951, 1040 })
        hold(alert, co2, 30);
    deliver();
    QCOMPARE(m_fake.summaries(), QStringList { "CO2 1001 ppm" });
}

void TestAlerts::fallingBelowRedMinus50ReArms()
{
    QVERIFY(SettingsState::setCo2Levels(700, 800));
    Co2Alert alert(m_status, m_clock.clock);
    hold(alert, 800);
    hold(alert, 750); // red - 50 is not below red - 50
    QVERIFY(alert.isRaised());
    hold(alert, 820);
    // 749 is below 750 and re-arms the alert, so the climb to 830 raises a second notification;
    // 790 stays below red and raises nothing.
    hold(alert, 749);
    QVERIFY(!alert.isRaised());
    hold(alert, 790);
    hold(alert, 830);
    deliver();
    QCOMPARE(m_fake.summaries(), (QStringList { "CO2 800 ppm", "CO2 830 ppm" }));
}

void TestAlerts::remindsEvery15MinutesWhileItStaysRed()
{
    Co2Alert alert(m_status, m_clock.clock);
    // After the first alert, reminders come every 15 minutes while readings stay red; each
    // reminder carries the value current at that moment.
    hold(alert, 1100, 16 * 60); // the first, and one 15 minutes later
    hold(alert, 990, 60); // still raised, but below red: no reminder
    hold(alert, 1150, 15 * 60); // 15 minutes after the second
    deliver();
    QCOMPARE(m_fake.summaries(), (QStringList { "CO2 1100 ppm", "CO2 1100 ppm", "CO2 1150 ppm" }));
}

void TestAlerts::aBumpOrShortRedRaisesNothing_data()
{
    QTest::addColumn<int>("redSeconds");
    QTest::addColumn<int>("alerts");
    QTest::newRow("a breath: 5 s") << 5 << 0;
    QTest::newRow("14 s") << 14 << 0;
    QTest::newRow("30 s") << 30 << 1;
}

void TestAlerts::aBumpOrShortRedRaisesNothing()
{
    // Red is what stays red for 15 s, by the median of the readings.
    QFETCH(int, redSeconds);
    QFETCH(int, alerts);
    Co2Alert alert(m_status, m_clock.clock);
    // A minute at 700 before and after fills the median's window with low values, so only the red
    // stretch itself can tip it.
    hold(alert, 700, 60);
    hold(alert, 1400, redSeconds);
    hold(alert, 700, 60);
    deliver();
    QCOMPARE(m_fake.shown.size(), alerts);
}

void TestAlerts::flatNoisyRoomWithBreathsRaisesNothing()
{
    // 700 ppm for half an hour through a sensor with 25 ppm of noise, a
    // value every 5 s, a 45 s lag and a breath every 10 minutes: neither a
    // red alert nor a warning before red.
    sensorsim::RoomModel room;
    // No people and no air exchange keep the room at its start value; only the sensor model adds
    // noise, lag and breaths.
    room.people = 0;
    room.ach = 0;
    room.start = 700;
    sensorsim::SensorModel model = sensorsim::SensorModel::realistic();
    model.breathsPerHour = 6;
    sensorsim::Sensor sensor(room, model, 3);
    Co2Alert alert(m_status, m_clock.clock);
    VentilationMonitor monitor;
    for (int s = 0; s <= 30 * 60; ++s) {
        const qint64 co2 = sensor.read(s);
        alert.reading(co2);
        // The ventilation monitor gets the same readings, so it can raise no warning either.
        monitor.readings({ WifiData { co2, 0, 0, 0, m_clock.now().wall } });
        m_clock.advance(1s);
    }
    // Lets queued work run before the notifier is asked to settle.
    QTest::qWait(100);
    deliver();
    QVERIFY2(m_fake.shown.isEmpty(), qPrintable(m_fake.summaries().join(QStringLiteral(", "))));
}

void TestAlerts::noisyCrossingRaisesExactlyOne()
{
    // A classroom climbing through red, read through the same sensor:
    // one red alert, not one each time the noise crosses the level.
    sensorsim::RoomModel room;
    room.volume = 180;
    room.people = 25;
    room.ach = 0.6;
    room.start = 800;
    // Three seeds give three noise sequences; each gets a fresh alert and a cleared list, while
    // the clock runs on.
    for (const quint64 seed : { 1, 2, 3 }) {
        m_fake.shown.clear();
        sensorsim::Sensor sensor(room, sensorsim::SensorModel::realistic(), seed);
        Co2Alert alert(m_status, m_clock.clock);
        for (int s = 0; s <= 14 * 60; ++s) {
            alert.reading(sensor.read(s));
            m_clock.advance(1s);
        }
        deliver();
        QCOMPARE(m_fake.shown.size(), 1);
        QVERIFY(m_fake.shown[0].summary.startsWith(QStringLiteral("CO2 ")));
    }
}

void TestAlerts::offlineForAMinuteAndBackRaiseOneEach()
{
    const QString address = QStringLiteral("http://127.0.0.1:9");
    Co2Alert alert(m_status, m_clock.clock);
    // One good poll at the start, then a refused poll each second for 12 s.
    m_status.start(m_clock.now());
    m_status.recordGood(address, m_clock.now());
    for (int s = 1; s <= 12; ++s)
        m_status.recordFailure(address, PollFailure::Refused, 0, {}, m_clock.at(std::chrono::seconds(s)));
    QVERIFY(!m_status.isOnline());
    // Answers stopped with the last good poll.
    QCOMPARE(m_status.offlineSince(), m_clock.at(0s).wall);

    // A minute counted from then.
    m_clock.advance(60s - 1us);
    alert.check();
    deliver();
    QVERIFY(m_fake.shown.isEmpty());
    m_clock.advance(1us);
    alert.check();
    m_clock.advance(1s);
    alert.check(); // once only
    deliver();
    QCOMPARE(m_fake.summaries(), QStringList { "CO2 sensor offline" });
    // The body names the kind of failure behind the outage.
    QVERIFY2(m_fake.shown[0].body.contains(QStringLiteral("connection refused")), qPrintable(m_fake.shown[0].body));
    QVERIFY(alert.isOfflineRaised());

    // A good poll alone raises the back-online notice, without a call to check.
    m_status.recordGood(address, m_clock.now());
    deliver();
    QCOMPARE(m_fake.summaries(), (QStringList { "CO2 sensor offline", "CO2 sensor back online" }));
    QVERIFY(!alert.isOfflineRaised());

    // A short outage, back before its minute is up, raises nothing.
    m_clock.advance(1s);
    // Twenty timeouts and 31 s of outage in all: under a minute, so no offline alert and no
    // back-online notice, and the count stays at 2.
    for (int s = 1; s <= 20; ++s)
        m_status.recordFailure(address, PollFailure::Timeout, 0, {}, m_clock.at(std::chrono::seconds(s)));
    QVERIFY(!m_status.isOnline());
    m_clock.advance(30s);
    alert.check();
    m_status.recordGood(address, m_clock.now());
    deliver();
    QCOMPARE(m_fake.shown.size(), 2);
}

void TestAlerts::alertsSwitchedOffRaiseNothing()
{
    const QString address = QStringLiteral("http://127.0.0.1:9");
    // With alerts off, a red reading, a two-minute outage and a return raise nothing, and the
    // alert never becomes raised.
    SettingsState::setAlerts(false);
    Co2Alert alert(m_status, m_clock.clock);
    alert.reading(1500);
    m_status.start(m_clock.now());
    m_status.recordFailure(address, PollFailure::Refused, 0, {}, m_clock.at(11s));
    m_clock.advance(2min);
    alert.check();
    m_status.recordGood(address, m_clock.now());
    hold(alert, 1600);
    QTest::qWait(100);
    deliver();
    QVERIFY(m_fake.shown.isEmpty());
    QVERIFY(!alert.isRaised());

    // Switched on again, the next red reading is the first crossing.
    SettingsState::setAlerts(true);
    // Because the alert was never raised while off, the first red reading after switching on
    // counts as a first crossing.
    hold(alert, 1600);
    deliver();
    QCOMPARE(m_fake.summaries(), QStringList { "CO2 1600 ppm" });
}

void TestAlerts::withoutTheServiceOneStderrLineAndNothingElse()
{
    // The service goes away, so each Notify call ends in an error from the bus.
    QVERIFY(QDBusConnection(serviceConnection).unregisterService(DesktopNotifier::service));
    StreamCapture err(stderr);
    Co2Alert alert(m_status, m_clock.clock);
    hold(alert, 1200);
    hold(alert, 900);
    // 900 is below 950 and re-arms, so the climb to 1300 attempts a second alert.
    hold(alert, 1300);
    // The readings returned without waiting for the bus: its answer is
    // still to come.
    QVERIFY(!settled());
    // The generous timeout leaves room for the bus to answer with its error.
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 60000);
    const QStringList lines = err.lines();
    err.restore();
    // Two failed alerts leave a single stderr line between them.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QStringLiteral("no CO2 alerts")), qPrintable(lines[0]));
    QVERIFY(m_fake.shown.isEmpty());

    // A service that turns up later gets the next alert.
    QVERIFY(registerService());
    // 800 re-arms the alert and 1100 raises a new one, which now reaches the service.
    hold(alert, 800);
    hold(alert, 1100);
    deliver();
    QCOMPARE(m_fake.summaries(), QStringList { "CO2 1100 ppm" });
}

void TestAlerts::withoutABusOneStderrLineAndNothingElse()
{
    QTemporaryDir folder;
    const QString name = QStringLiteral("no-bus");
    // An empty folder has no bus socket, so this named connection never connects; DesktopNotifier
    // is then given its name.
    QDBusConnection nowhere
        = QDBusConnection::connectToBus(QStringLiteral("unix:path=%1/no-bus-here").arg(folder.path()), name);
    QVERIFY(!nowhere.isConnected());
    StreamCapture err(stderr);
    {
        DesktopNotifier notifier(name);
        notifier.notify(Co2Alert::co2Notification(1200, 1000));
        notifier.notify(Co2Alert::co2Notification(1300, 1000));
        // Without a connection no call is ever started, so no watcher is left pending.
        QVERIFY(notifier.findChildren<QDBusPendingCallWatcher*>().isEmpty());
    }
    // Removes the failed named connection so the name is free again.
    QDBusConnection::disconnectFromBus(name);
    const QStringList lines = err.lines();
    err.restore();
    // Two notifications leave a single stderr line between them.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QStringLiteral("no session bus")), qPrintable(lines[0]));
}

void TestAlerts::simulatorAt1200RaisesOneAlertOnceRedHeld_data()
{
    QTest::addColumn<qint64>("red");
    QTest::addColumn<int>("alerts");

    QTest::newRow("red from 1000") << qint64(1000) << 1;
    QTest::newRow("red from 1300") << qint64(1300) << 0;
}

void TestAlerts::simulatorAt1200RaisesOneAlertOnceRedHeld()
{
    QFETCH(qint64, red);
    QFETCH(int, alerts);
    // The simulator comes from the environment; without an executable there the test is skipped.
    const QString simulator = qEnvironmentVariable("CO2_SENSOR_SIM");
    if (simulator.isEmpty() || !QFileInfo(simulator).isExecutable())
        QSKIP("CO2_SENSOR_SIM does not name the sensor simulator (ctest sets it)");
    QProcess sim;
    // The simulator reports a constant 1200 ppm.
    const QString simAddress = startSimulator(sim, simulator, { "--co2", "1200" });
    if (simAddress.isEmpty())
        return;

    // The address, red level and interval are written to the settings store before the App starts
    // and reads them.
    SettingsStore* store = QCoro::waitFor(SettingsStore::obtain());
    store->set(QStringLiteral("ipip"), simAddress);
    store->set(QStringLiteral("co2Red"), red);
    store->set(QStringLiteral("sekundy"), 1);
    // The shared status starts empty, so no earlier outage affects this run.
    SensorStatus::instance().resetForTesting();

    {
        // The App is scoped so that it is destroyed before the simulator is stopped.
        App root;
        root.start();
        // Red must hold for 15 s by the median of 20 s of readings.
        if (alerts > 0) {
            // How soon is the machine's load as much as the program's.
            QTRY_VERIFY_WITH_TIMEOUT(!m_fake.shown.isEmpty(), 90000);
            QCOMPARE(m_fake.shown[0].summary, QStringLiteral("CO2 1200 ppm"));
        }
        // The simulator goes on answering 1200 every second: no second alert.
        QTest::qWait(3000);
        QVERIFY(HomePageState::wwifidata.size() >= 3);
        QCOMPARE(HomePageState::wwifidata.back().co2, qint64(1200));
        QCOMPARE(m_fake.shown.size(), alerts);
    }
    // The simulator is stopped and reaped, and the shared status is reset for the tests after this
    // one.
    sim.kill();
    sim.waitForFinished();
    SensorStatus::instance().resetForTesting();
}

CO2_TEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
