/*
 * Tests the screensaver-backed wake lock against a fake org.freedesktop.ScreenSaver object
 * exported on a second connection to the test's session bus. Before each test, init clears the
 * fake's records and resets the shared settings and the program-wide lock. Each test then drives
 * engage and release on a lock and waits with QTRY macros until the lock has no pending call
 * watchers left. Only then does it check which Inhibit and UnInhibit calls reached the fake.
 * Cleanup claims the service name again if a test gave it up, and the last group starts
 * HomePageState from a stored WakeLock setting to check that the program-wide lock follows it.
 */
#include "testmain.h"

#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "settings/wakelock.h"
#include "settings/wakelockscreensaver.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

// Stands in for the desktop's screensaver on the test's own session bus, and
// keeps every call it gets.
class FakeScreenSaver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    // One record per Inhibit call, keeping the cookie handed back so tests can match it against
    // later UnInhibit calls.
    struct Inhibition {
        QString application;
        QString reason;
        uint cookie;
    };

    QList<Inhibition> inhibits;
    QList<uint> unInhibits;
    // Cookies start at 4242 and rise by one per Inhibit, so the first call gets 4242 and the
    // second 4243.
    uint nextCookie = 4242;

public slots:
    // Exported through ExportAllSlots, so the returned cookie travels back to the caller as the
    // D-Bus reply.
    uint Inhibit(const QString& application, const QString& reason)
    {
        inhibits.append({ application, reason, nextCookie });
        // Post-increment: the reply is the cookie just recorded, and the counter then moves on for
        // the next call.
        return nextCookie++;
    }
    void UnInhibit(uint cookie) { unInhibits.append(cookie); }
};

// Name of the extra bus connection that owns the fake; the lock under test talks over a different
// connection, so its calls pass through the bus daemon.
const QString serviceConnection = QStringLiteral("fake-screensaver");

// Answers have arrived and been handled once the lock has no call under way.
bool settled(const QObject& lock)
{
    // Counts QDBusPendingCallWatcher children of the lock; an empty list is taken to mean no call
    // is still awaiting its answer.
    return lock.findChildren<QDBusPendingCallWatcher*>().isEmpty();
}

} // namespace

class TestWakeLock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void engageInhibitsAndReleaseUnInhibitsWithTheCookie();
    void releaseBeforeTheAnswerStillUnInhibitsIt();
    void engagingTwiceInhibitsOnce();
    void releaseWithoutEngageCallsNothing();
    void quickOffAndOnKeepsExactlyOneInhibition();
    void withoutTheServiceNothingBlocksOrCrashes();
    void withoutABusNothingBlocksOrCrashes();

    void theProgramsLockIsTheScreenSaverOne();
    void startUpWithTrueStoredEngagesTheLock();
    void startUpWithFalseStoredLeavesTheLockAlone();
    void startUpWithTheLockHeldDoesNotEngageAgain();

private:
    bool registerService();

    FakeScreenSaver m_fake;
};

bool TestWakeLock::registerService()
{
    // Looks up the named connection opened in initTestCase rather than opening a new one.
    QDBusConnection bus = QDBusConnection(serviceConnection);
    return bus.registerService(ScreenSaverWakeLock::service);
}

void TestWakeLock::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(),
        "no session bus: run this test under dbus-run-session (ctest does)");
    // A connection of its own, so calls really travel through the bus daemon.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, serviceConnection);
    QVERIFY(bus.isConnected());
    // The object is exported at the lock's path before the name is claimed, so the first call
    // after registering already finds it.
    QVERIFY(bus.registerObject(ScreenSaverWakeLock::path, &m_fake, QDBusConnection::ExportAllSlots));
    QVERIFY2(registerService(), "the bus has a screensaver already: run this test under dbus-run-session");
}

void TestWakeLock::init()
{
    m_fake.inhibits.clear();
    m_fake.unInhibits.clear();
    // With the counter reset, every test sees 4242 as its first cookie.
    m_fake.nextCookie = 4242;
    SettingsState::resetForTesting();
    SettingsStore::resetForTesting();
    HomePageState::resetSharedValuesForTesting();
    // Clears any program-wide lock left over from an earlier test.
    WakeLock::setInstanceForTesting(nullptr);
}

void TestWakeLock::cleanup()
{
    WakeLock::setInstanceForTesting(nullptr);
    HomePageState::resetSharedValuesForTesting();
    // withoutTheServiceNothingBlocksOrCrashes gives the name up; if that test stopped before
    // claiming it back, it is claimed again here.
    if (!QDBusConnection(serviceConnection).interface()->isServiceRegistered(ScreenSaverWakeLock::service))
        registerService();
}

void TestWakeLock::engageInhibitsAndReleaseUnInhibitsWithTheCookie()
{
    ScreenSaverWakeLock lock;
    lock.engage();
    QVERIFY(lock.isEngaged());
    // Inhibit is sent asynchronously, so the count only grows once the event loop has carried the
    // call across.
    QTRY_COMPARE(m_fake.inhibits.size(), 1);
    QCOMPARE(m_fake.inhibits[0].application, QStringLiteral("co2-sensor"));
    QVERIFY(!m_fake.inhibits[0].reason.isEmpty());
    // The cookie is known only after the reply has arrived, not when engage returns.
    QTRY_COMPARE(lock.cookie(), std::optional<uint>(4242));

    lock.release();
    QVERIFY(!lock.isEngaged());
    // release clears the cookie at once, while the UnInhibit call is still on its way.
    QCOMPARE(lock.cookie(), std::nullopt);
    QTRY_COMPARE(m_fake.unInhibits, QList<uint> { 4242 });
    QTRY_VERIFY(settled(lock));
    // Handling the late traffic must not lead to a second Inhibit.
    QCOMPARE(m_fake.inhibits.size(), 1);
}

void TestWakeLock::releaseBeforeTheAnswerStillUnInhibitsIt()
{
    ScreenSaverWakeLock lock;
    lock.engage();
    lock.release(); // the Inhibit answer cannot be here yet: the event loop has not run
    // The lock has to keep track of the pending Inhibit and give its cookie back with UnInhibit
    // once the reply comes in.
    QTRY_COMPARE(m_fake.unInhibits, QList<uint> { 4242 });
    QCOMPARE(m_fake.inhibits.size(), 1);
    QVERIFY(!lock.isEngaged());
    QCOMPARE(lock.cookie(), std::nullopt);
}

void TestWakeLock::engagingTwiceInhibitsOnce()
{
    ScreenSaverWakeLock lock;
    lock.engage();
    lock.engage();
    // Waits for the first reply, so that the third engage is made while a cookie is already held.
    QTRY_VERIFY(lock.cookie());
    lock.engage();
    QTRY_VERIFY(settled(lock));
    QCOMPARE(m_fake.inhibits.size(), 1);
    lock.release();
    lock.release();
    // The second release is ignored, so only one UnInhibit reaches the fake.
    QTRY_COMPARE(m_fake.unInhibits.size(), 1);
    QTRY_VERIFY(settled(lock));
    QCOMPARE(m_fake.unInhibits.size(), 1);
}

void TestWakeLock::releaseWithoutEngageCallsNothing()
{
    ScreenSaverWakeLock lock;
    lock.release();
    QVERIFY(settled(lock));
    // Gives any stray call time to reach the fake before checking that none did.
    QTest::qWait(50);
    QVERIFY(m_fake.inhibits.isEmpty());
    QVERIFY(m_fake.unInhibits.isEmpty());
}

void TestWakeLock::quickOffAndOnKeepsExactlyOneInhibition()
{
    ScreenSaverWakeLock lock;
    lock.engage();
    lock.release();
    lock.engage(); // two Inhibit calls under way; one is wanted
    QTRY_VERIFY(settled(lock));
    // Both Inhibit calls reach the screensaver; the one from the superseded engage is undone, and
    // the later cookie stays held.
    QCOMPARE(m_fake.inhibits.size(), 2);
    QCOMPARE(m_fake.unInhibits.size(), 1);
    QVERIFY(lock.isEngaged());
    QVERIFY(lock.cookie());
    QVERIFY(!m_fake.unInhibits.contains(*lock.cookie()));

    lock.release();
    QTRY_COMPARE(m_fake.unInhibits.size(), 2);
    // After the final release, both cookies (4242 and 4243) have been given back, in whichever
    // order the replies arrived.
    QCOMPARE(QSet<uint>(m_fake.unInhibits.cbegin(), m_fake.unInhibits.cend()), (QSet<uint> { 4242, 4243 }));
}

void TestWakeLock::withoutTheServiceNothingBlocksOrCrashes()
{
    QVERIFY(QDBusConnection(serviceConnection).unregisterService(ScreenSaverWakeLock::service));
    ScreenSaverWakeLock lock;
    QElapsedTimer clock;
    clock.start();
    lock.engage();
    lock.release();
    lock.engage();
    // None of the three calls may wait for a reply; 500 ms bounds them all together.
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    // The bus answers that nobody owns the name; the failure is swallowed.
    QTRY_VERIFY(settled(lock));
    QVERIFY(lock.isEngaged());
    // The engaged state follows the last call even though no cookie was ever obtained.
    QCOMPARE(lock.cookie(), std::nullopt);
    lock.release();
    QVERIFY(!lock.isEngaged());
    QVERIFY(m_fake.inhibits.isEmpty());

    // Once a screensaver is there, the next flip reaches it.
    QVERIFY(registerService());
    lock.engage();
    QTRY_COMPARE(m_fake.inhibits.size(), 1);
}

void TestWakeLock::withoutABusNothingBlocksOrCrashes()
{
    QTemporaryDir folder;
    const QString name = QStringLiteral("no-bus");
    // Connecting to a socket path inside an empty temporary folder fails, which leaves a named but
    // disconnected connection.
    QDBusConnection nowhere
        = QDBusConnection::connectToBus(QStringLiteral("unix:path=%1/no-bus-here").arg(folder.path()), name);
    QVERIFY(!nowhere.isConnected());
    {
        // The lock is built on that dead named connection instead of the session bus.
        ScreenSaverWakeLock lock(name);
        QElapsedTimer clock;
        clock.start();
        lock.engage();
        lock.release();
        lock.engage();
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QTRY_VERIFY(settled(lock));
        QVERIFY(lock.isEngaged());
        QCOMPARE(lock.cookie(), std::nullopt);
        lock.release();
    }
    // The connection is removed only after the block has destroyed the lock that used it.
    QDBusConnection::disconnectFromBus(name);
    QVERIFY(m_fake.inhibits.isEmpty());
}

void TestWakeLock::theProgramsLockIsTheScreenSaverOne()
{
    // With no instance set by init, instance() yields a ScreenSaverWakeLock, and the same one on
    // every call.
    QVERIFY(dynamic_cast<ScreenSaverWakeLock*>(&WakeLock::instance()));
    QCOMPARE(&WakeLock::instance(), &WakeLock::instance());
    QVERIFY(!WakeLock::instance().isEngaged());
}

void TestWakeLock::startUpWithTrueStoredEngagesTheLock()
{
    // Stores WakeLock=true before start-up, so that initDataAsync reads it back into
    // SettingsState::isWakeEnable.
    QCoro::waitFor(SettingsStore::obtain())->set(QStringLiteral("WakeLock"), true);
    HomePageState state;
    QCoro::waitFor(state.initDataAsync());
    QCOMPARE(SettingsState::isWakeEnable, true);
    // The switch shows on, and the display is kept on: the two agree.
    QVERIFY(WakeLock::instance().isEngaged());
    QTRY_COMPARE(m_fake.inhibits.size(), 1);
    QCOMPARE(m_fake.inhibits[0].application, QStringLiteral("co2-sensor"));
}

void TestWakeLock::startUpWithFalseStoredLeavesTheLockAlone()
{
    QCoro::waitFor(SettingsStore::obtain())->set(QStringLiteral("WakeLock"), false);
    HomePageState state;
    QCoro::waitFor(state.initDataAsync());
    QCOMPARE(SettingsState::isWakeEnable, false);
    QVERIFY(!WakeLock::instance().isEngaged());
    QTest::qWait(100);
    QVERIFY(m_fake.inhibits.isEmpty());
}

void TestWakeLock::startUpWithTheLockHeldDoesNotEngageAgain()
{
    QCoro::waitFor(SettingsStore::obtain())->set(QStringLiteral("WakeLock"), true);
    HomePageState state;
    QCoro::waitFor(state.initDataAsync());
    QTRY_COMPARE(m_fake.inhibits.size(), 1);
    // Every visit to Settings and every trace reset runs the sequence again.
    QCoro::waitFor(state.initDataAsync());
    QCoro::waitFor(state.initDataAsync());
    QTest::qWait(100);
    // Each later run finds the lock already engaged, so Inhibit is not called again and nothing is
    // released.
    QCOMPARE(m_fake.inhibits.size(), 1);
    QVERIFY(m_fake.unInhibits.isEmpty());
}

CO2_TEST_MAIN(TestWakeLock)
#include "tst_wakelock.moc"
