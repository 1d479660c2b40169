/*
 * Tests how the program decides that the sensor is offline, and how that decision reaches the
 * screens. A SensorStatus is fed good answers, failures and evaluations at moments set by hand,
 * all counted from one fixed origin. The tests check its online flag, its offline-since moment,
 * its counters and signals, and the texts that OfflineNotice and AddressCheck build from it. Later
 * tests start the whole App or a Settings screen and drive the shared SensorStatus instance, to
 * check the home banner, the dimmed tiles, the layout and the settings field's address mark; the
 * last one polls a local HTTP sensor that is stopped and restarted. init seeds the address and
 * pins every clock to the origin before each test, and cleanup releases them.
 */
#include "testmain.h"

#include "app/app.h"
#include "home/homepage.h"
#include "home/offlinebanner.h"
#include "home/tile.h"
#include "offline/addresscheck.h"
#include "offline/offlinenotice.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "settings/addressmark.h"
#include "settings/roundedfield.h"
#include "settings/settings.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "shared/card.h"
#include "shared/ratiogrid.h"

#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>

#include <memory>

// Registers these types with the meta-type system, so QTest data columns and QFETCH can carry
// them.
Q_DECLARE_METATYPE(PollFailure)
Q_DECLARE_METATYPE(LocalTime)

namespace {

// Microseconds in one second, the unit at() takes; 10 * second is the 10 000 000 µs span of the
// offline rule.
constexpr qint64 second = 1000000;

// All times here are counted from this moment, a plain afternoon.
LocalTime at(qint64 microseconds)
{
    // Computed once, on the first call, so every at() shares one origin: at(0) shows as 14:07:00
    // and at(2 * second) as 14:07:02, as the expected texts below read.
    static const qint64 origin = LocalTime::fromLocal(2026, 3, 5, 14, 7, 0, 0).microsecondsSinceEpoch();
    return LocalTime(origin + microseconds);
}

// The millisecond form used by play() and the data rows: atMs(3000) is the same moment as at(3 *
// second).
LocalTime atMs(qint64 milliseconds)
{
    return at(milliseconds * 1000);
}

// The program's own clock, set by hand: the wall clock the screens show and
// the clocks the program measures with, moved together.
qint64 clockNow = 0;
// Starts from a default time; init replaces it with a clock at the origin before any test reads
// it.
ManualClock appClock { LocalTime() };
// Advances appClock by the gap between the new time and clockNow, so clockNow must hold the
// clock's present time, as init ensures; from at(0) to at(11 * second) the step is 11 s.
void setClock(LocalTime time)
{
    // The gap is taken before clockNow is overwritten; swapping the two lines would always make it
    // zero.
    appClock.advance(std::chrono::microseconds(time.microsecondsSinceEpoch() - clockNow));
    clockNow = time.microsecondsSinceEpoch();
}

// The settings file under the generic config location; init deletes it and seedAddress rewrites
// it.
QString settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/verdalis/co2-sensor.json";
}

// Writes the address to the file and to SettingsState::ip alike, so the stored and in-memory
// settings agree.
void seedAddress(const QString& ip)
{
    // mkpath creates any missing parent folders, so the open below also works on a fresh config
    // location.
    QDir().mkpath(QFileInfo(settingsFile()).path());
    QFile file(settingsFile());
    // Truncate drops earlier content, so a second seed in one test, as in
    // longAddressIsCutInTheMiddle after init, leaves only the new address.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(QJsonObject { { "ipip", ip } }).toJson());
    SettingsState::ip = ip;
}

// Plays a line of poll outcomes into the status: "g3000" a good answer at
// 3000 ms after the start, "f4000" a refused poll, "e12000" a poll tick's
// evaluation.
void play(SensorStatus& status, const QString& events)
{
    const QString address = QStringLiteral("http://127.0.0.1:9");
    // Events are split on spaces; SkipEmptyParts ignores doubled spaces, and an empty line plays
    // nothing.
    for (const QString& event : events.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The text after the letter is milliseconds from the origin: "f4000" becomes atMs(4000), 4
        // s after at(0).
        const LocalTime time = atMs(event.mid(1).toLongLong());
        switch (event.at(0).toLatin1()) {
        case 'g':
            status.recordGood(address, Instant::awake(time));
            break;
        case 'f':
            status.recordFailure(address, PollFailure::Refused, 0, {}, Instant::awake(time));
            break;
        case 'e':
            // An evaluation records no outcome, so it changes no counter; it only applies the 10 s
            // rule at that moment.
            status.evaluate(Instant::awake(time));
            break;
        default:
            // An unknown letter fails the test, which catches a mistyped data row.
            QFAIL(qPrintable(QStringLiteral("unknown event ") + event));
        }
    }
}

// A sensor on 127.0.0.1 that answers every GET with one good reading.
std::unique_ptr<QHttpServer> startSensor(quint16 port = 0)
{
    auto server = std::make_unique<QHttpServer>();
    // The body is a JSON array with one reading whose values are strings; the last test expects
    // its co2 of 612 in HomePageState::wwifidata.
    server->route("/", [] {
        return QHttpServerResponse(
            "application/json", R"([{"co2": "612", "humidity": "45.5", "temperature": "22.5", "fahrenheit": "72.5"}])");
    });
    // listen returns the bound port, or 0 on failure; port 0 takes any free port, while a given
    // port lets a stopped sensor come back where it was.
    if (server->listen(QHostAddress::LocalHost, port) == 0)
        return nullptr;
    return server;
}

// Reads back the port the first underlying server bound, needed because startSensor usually picks
// a free one.
quint16 portOf(const QHttpServer& server)
{
    return server.servers().constFirst()->serverPort();
}

} // namespace

// Each private slot is one test; QTest runs init before and cleanup after each test, and after
// each data row of a test with a _data slot.
class TstOffline : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offlineFollowsTheTenSecondRule_data();
    void offlineFollowsTheTenSecondRule();
    void onlineChangesAreSignalledOncePerTurn();
    void eachFailureKindIsWordedPlainly_data();
    void eachFailureKindIsWordedPlainly();

    void noticeTextsTellSinceWhenWhyAndWhere();
    void noticeBeforeAnyOutcomeSaysNoAnswerYet();
    void clockTextAddsTheDateOnlyOnOtherDays_data();
    void clockTextAddsTheDateOnlyOnOtherDays();

    void homeShowsTheNoticeAndDimsTheTilesUntilTheFirstGoodAnswer();
    void homeNoticeKeepsTheTilesSizeAndRatio();
    void longAddressIsCutInTheMiddle_data();
    void longAddressIsCutInTheMiddle();

    void addressMarkTellsTheLatestPollOfTheTypedAddress_data();
    void addressMarkTellsTheLatestPollOfTheTypedAddress();
    void addressMarkIgnoresPollsOfAnotherAddress();
    void addressMarkSitsInsideTheFieldsRightEnd();

    void stoppedSensorTurnsTheHomeScreenOfflineAndBack();

private:
    void startApp();
    // Owned here, so cleanup can destroy the app between tests while the shared status values are
    // reset separately.
    std::unique_ptr<App> m_app;
};

void TstOffline::init()
{
    HomePageState::resetSharedValuesForTesting();
    SettingsState::resetForTesting();
    SettingsStore::resetForTesting();
    QFile::remove(settingsFile());
    seedAddress(QStringLiteral("127.0.0.1:9"));
    // appClock and clockNow are set together: setClock computes its step from clockNow, so the two
    // must agree.
    appClock = ManualClock(at(0));
    clockNow = at(0).microsecondsSinceEpoch();
    // LocalTime reads "now" from clockNow through this hook, so setClock also moves the time the
    // notices compare against, for instance in clockText's same-day check.
    LocalTime::setClockForTesting([] { return clockNow; });
}

void TstOffline::cleanup()
{
    // The app goes first, before the shared values it may still use are reset, and the clock hook
    // is dropped last so later code reads the real time.
    m_app.reset();
    HomePageState::resetSharedValuesForTesting();
    LocalTime::setClockForTesting(nullptr);
}

// The home screen at start, its polls driven by hand only.
void TstOffline::startApp()
{
    // The app measures with appClock, the clock the tests move by hand.
    m_app = std::make_unique<App>(appClock);
    m_app->window()->resize(1280, 800);
    m_app->start();
    // With the timer stopped, polls happen only through the tests' own evaluate and getWifiData
    // calls.
    m_app->home()->state()->pollTimer()->stop();
    // Waits until the window is exposed, so widget sizes and grabbed pixels are real.
    QVERIFY(QTest::qWaitForWindowExposed(m_app->window()));
}

// The rule under test: the sensor goes offline once 10 s pass without a good answer, counted from
// start or from the latest good answer, and offlineSince is that starting point.
void TstOffline::offlineFollowsTheTenSecondRule_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<bool>("online");
    QTest::addColumn<qint64>("sinceMs"); // when offline

    // At 9999 ms the 10 s have not passed; at exactly 10000 ms they have, so the boundary itself
    // counts as offline.
    QTest::newRow("just under 10 s from the start") << "e9999" << true << qint64(0);
    QTest::newRow("10 s from the start, polls still pending") << "e10000" << false << qint64(0);
    QTest::newRow("failures from the start") << "f1000 f2000 e10000" << false << qint64(0);
    // Failures alone do not make it offline: the last one, at 9999 ms, is still inside the 10 s.
    QTest::newRow("failures within 10 s") << "f1000 f5000 f9999" << true << qint64(0);
    // Recording a failure also applies the rule, so f10000 turns it offline without any 'e' event.
    QTest::newRow("a failure 10 s after the start") << "f1000 f10000" << false << qint64(0);
    // The answer at 3000 ms restarts the count: 12999 ms is 9.999 s after it, so it stays online.
    QTest::newRow("a good answer starts the 10 s again") << "g3000 f4000 e12999" << true << qint64(0);
    // 13000 = 3000 + 10000, so it goes offline, and offlineSince is the good answer at 3000.
    QTest::newRow("10 s after the last good answer") << "g3000 f4000 f5000 e13000" << false << qint64(3000);
    QTest::newRow("a sensor that hangs after a good answer") << "g3000 e13000" << false << qint64(3000);
    // It went offline at 10 s, and the good answer at 10.5 s brings it back online at once.
    QTest::newRow("online at the first good answer") << "f1000 e10000 g10500" << true << qint64(0);
    // The good answer at 11000 ms restarts the count: 20999 is still inside the 10 s, while f21000
    // reaches it, so it is offline since 11000.
    QTest::newRow("offline again after a later silence")
        << "e10000 g11000 f12000 e20999 f21000" << false << qint64(11000);
}

// Each row runs on a fresh SensorStatus started at the origin; offlineSince is compared only when
// the row expects offline.
void TstOffline::offlineFollowsTheTenSecondRule()
{
    QFETCH(QString, events);
    QFETCH(bool, online);
    QFETCH(qint64, sinceMs);

    SensorStatus status;
    status.start(Instant::awake(at(0)));
    play(status, events);
    QCOMPARE(status.isOnline(), online);
    if (!online)
        QCOMPARE(status.offlineSince(), atMs(sinceMs));
}

void TstOffline::onlineChangesAreSignalledOncePerTurn()
{
    SensorStatus status;
    QSignalSpy changes(&status, &SensorStatus::onlineChanged);
    QSignalSpy outcomes(&status, &SensorStatus::outcomeRecorded);
    // Before start there is nothing to count from, so even a minute later the status stays online
    // and emits nothing.
    status.evaluate(Instant::awake(at(60 * second))); // before the start: nothing to count from
    QVERIFY(status.isOnline());

    status.start(Instant::awake(at(0)));
    // Trace: f1000 online; e10000 goes offline (signal false); f11000 and e12000 stay offline with
    // no signal; g13000 back online (signal true); g14000 no change.
    play(status, "f1000 e10000 f11000 e12000 g13000 g14000");
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).at(0).toBool(), false);
    QCOMPARE(changes.at(1).at(0).toBool(), true);
    // Four outcomes, the two failures and two answers; the evaluations add none.
    QCOMPARE(outcomes.size(), 4);
    QCOMPARE(status.pollsTotal(), quint64(4));
    QCOMPARE(status.failuresTotal(PollFailure::Refused), quint64(2));
    QCOMPARE(status.lastGood(), std::optional(atMs(14000)));
    // After the good answers at 13 s and 14 s, no last failure is reported.
    QVERIFY(!status.lastFailure());
}

// The toolkit's own text is passed in each case, yet the expected words come from the kind and the
// HTTP status only.
void TstOffline::eachFailureKindIsWordedPlainly_data()
{
    QTest::addColumn<PollFailure>("kind");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("words");

    QTest::newRow("refused") << PollFailure::Refused << 0 << "connection refused";
    QTest::newRow("time-out") << PollFailure::Timeout << 0 << "no answer within 5 s";
    QTest::newRow("status 503") << PollFailure::Status << 503 << "status 503";
    QTest::newRow("status 404") << PollFailure::Status << 404 << "status 404";
    // For an unreadable answer the status 200 is not worded.
    QTest::newRow("unreadable") << PollFailure::Unreadable << 200 << "unreadable answer";
    QTest::newRow("address") << PollFailure::Address << 0 << "not a valid address";
}

// One failure at the origin and an evaluation 10 s later leave the sensor offline with this
// failure as the latest, so all three texts carry its words.
void TstOffline::eachFailureKindIsWordedPlainly()
{
    QFETCH(PollFailure, kind);
    QFETCH(int, httpStatus);
    QFETCH(QString, words);

    SensorStatus status;
    OfflineNotice notice(status);
    AddressCheck check(status);
    check.setAddressSetting(QStringLiteral("10.0.0.9"));
    status.start(Instant::awake(at(0)));
    status.recordFailure(
        QStringLiteral("http://10.0.0.9"), kind, httpStatus, QStringLiteral("toolkit words"), Instant::awake(at(0)));
    status.evaluate(Instant::awake(at(10 * second)));

    QCOMPARE(status.latest()->reasonText(), words);
    QCOMPARE(notice.reason(), words);
    // Prefixed "sensor offline: " because the evaluation at 10 s has turned the sensor offline.
    QCOMPARE(check.text(), QStringLiteral("sensor offline: ") + words);
    QCOMPARE(status.failuresTotal(kind), quint64(1));
}

void TstOffline::noticeTextsTellSinceWhenWhyAndWhere()
{
    SensorStatus status;
    OfflineNotice notice(status);
    QSignalSpy changed(&notice, &OfflineNotice::changed);
    status.start(Instant::awake(at(0)));
    status.recordGood(QStringLiteral("http://10.0.0.9"), Instant::awake(at(2 * second)));
    status.recordFailure(
        QStringLiteral("http://10.0.0.9"), PollFailure::Refused, 0, {}, Instant::awake(at(3 * second)));
    // The failure at 3 s is only 1 s after the good answer at 2 s: still online, the notice is
    // hidden, tile texts are unchanged and no signal has been sent.
    QVERIFY(!notice.isShown());
    QCOMPARE(notice.tileDescription(QStringLiteral("humidity 45.5 %")), QStringLiteral("humidity 45.5 %"));
    QCOMPARE(changed.size(), 0);

    // The clock moves before the evaluation, so the times are printed against a moment on the same
    // day and show no date.
    setClock(at(12 * second));
    // 12 s is 10 s after the good answer at 2 s, so the sensor goes offline since then.
    status.evaluate(Instant::awake(at(12 * second)));
    QVERIFY(notice.isShown());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(OfflineNotice::headline, QStringLiteral("sensor offline"));
    // The since time is the last good answer, 14:07:02, not the failure at 3 s.
    QCOMPARE(notice.since(), QStringLiteral("since 14:07:02"));
    QCOMPARE(notice.details(), QStringLiteral("since 14:07:02 · connection refused · http://10.0.0.9"));
    QCOMPARE(
        notice.accessibleText(), QStringLiteral("sensor offline, since 14:07:02, connection refused, http://10.0.0.9"));
    QCOMPARE(notice.tileNote(), QStringLiteral("last reading 14:07:02"));
    QCOMPARE(notice.tileDescription(QStringLiteral("humidity 45.5 %")),
        QStringLiteral("humidity 45.5 %, last reading 14:07:02, sensor offline"));

    // A later failure brings its own reason and address.
    status.recordFailure(
        QStringLiteral("http://10.0.0.7:8080"), PollFailure::Status, 503, {}, Instant::awake(at(13 * second)));
    // While it stays shown, the notice still signals a change, because the reason and address have
    // changed.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(notice.details(), QStringLiteral("since 14:07:02 · status 503 · http://10.0.0.7:8080"));

    // A good answer from the new address turns it online again: the notice hides and signals a
    // third time.
    status.recordGood(QStringLiteral("http://10.0.0.7:8080"), Instant::awake(at(14 * second)));
    QVERIFY(!notice.isShown());
    QCOMPARE(changed.size(), 3);
}

void TstOffline::noticeBeforeAnyOutcomeSaysNoAnswerYet()
{
    SensorStatus status;
    OfflineNotice notice(status);
    SettingsState::ip = QStringLiteral("192.0.2.1");
    status.start(Instant::awake(at(0)));
    status.evaluate(Instant::awake(at(10 * second)));
    QVERIFY(notice.isShown());
    // With no good answer ever, the since time is the start, 14:07:00.
    QCOMPARE(notice.details(), QStringLiteral("since 14:07:00 · no answer yet · http://192.0.2.1"));
    QCOMPARE(notice.tileNote(), QStringLiteral("no reading yet"));
}

void TstOffline::clockTextAddsTheDateOnlyOnOtherDays_data()
{
    QTest::addColumn<LocalTime>("moment");
    QTest::addColumn<LocalTime>("now");
    QTest::addColumn<QString>("text");

    // Less than 2 ms before midnight; the printed seconds stay 58, so the microseconds are dropped
    // rather than rounded up.
    const LocalTime moment = LocalTime::fromLocal(2026, 3, 5, 23, 59, 58, 999999);
    QTest::newRow("same day") << moment << LocalTime::fromLocal(2026, 3, 5, 23, 59, 59, 0) << "23:59:58";
    QTest::newRow("after midnight") << moment << LocalTime::fromLocal(2026, 3, 6, 0, 0, 1, 0) << "2026-03-05 23:59:58";
    // Same month and day but another year still adds the date, so the whole calendar day is
    // compared.
    QTest::newRow("a year later") << moment << LocalTime::fromLocal(2027, 3, 5, 12, 0, 0, 0) << "2026-03-05 23:59:58";
}

void TstOffline::clockTextAddsTheDateOnlyOnOtherDays()
{
    QFETCH(LocalTime, moment);
    QFETCH(LocalTime, now);
    QFETCH(QString, text);
    QCOMPARE(OfflineNotice::clockText(moment, now), text);
}

void TstOffline::homeShowsTheNoticeAndDimsTheTilesUntilTheFirstGoodAnswer()
{
    startApp();
    HomePage* home = m_app->home();
    // Found by object name; the banner lives inside this band and the band is what is shown and
    // hidden.
    QWidget* band = home->findChild<QWidget*>(QStringLiteral("offlineBand"));
    QVERIFY(band);
    OfflineBanner* banner = home->offlineBanner();
    SensorStatus& status = SensorStatus::instance();
    const QString address = QStringLiteral("http://127.0.0.1:9");
    // Kept to prove later that going offline redraws no reading.
    const int redraws = home->redrawCount();

    // A spot of bare card colour, left of the note and below the corner.
    const QPoint spot(Tile::radius + 2, home->co2Tile()->height() / 2);
    const QColor live = home->co2Tile()->grab().toImage().pixelColor(spot);
    QCOMPARE(live, QColor::fromRgba(0xFF8BC34A));

    status.recordGood(address, Instant::awake(at(1 * second)));
    status.recordFailure(address, PollFailure::Timeout, 0, {}, Instant::awake(at(7 * second)));
    // What each poll tick does first; the fetches themselves are left out.
    status.evaluate(Instant::awake(at(10 * second))); // 9 s of silence
    QVERIFY(band->isHidden());
    QVERIFY(!home->co2Tile()->isStale());

    // 11 s is 1 + 10, so the sensor is offline since 14:07:01.
    setClock(at(11 * second));
    status.evaluate(Instant::awake(at(11 * second)));
    QVERIFY(band->isVisible());
    QCOMPARE(banner->headline(), QStringLiteral("sensor offline"));
    // The number keeps its unit on the line: "5" and "s" are never parted.
    QCOMPARE(banner->details(), QStringLiteral("since 14:07:01 · no answer within 5\u00A0s · http://127.0.0.1:9"));
    // The accessible name is only the headline; the description spells out since, reason and
    // address with plain spaces and commas.
    QCOMPARE(banner->accessibleName(), QStringLiteral("sensor offline"));
    QCOMPARE(banner->accessibleDescription(),
        QStringLiteral("sensor offline, since 14:07:01, no answer within 5 s, http://127.0.0.1:9"));
    for (Tile* tile : { home->co2Tile(), home->humidityTile(), home->temperatureTile() }) {
        QVERIFY(tile->isStale());
        QCOMPARE(tile->note(), QStringLiteral("last reading 14:07:01"));
        QCOMPARE(tile->accessibleDescription(),
            tile->valueDescription() + QStringLiteral(", last reading 14:07:01, sensor offline"));
    }
    QCOMPARE(home->co2Tile()->accessibleDescription(),
        QStringLiteral("carbon dioxide 400 ppm, last reading 14:07:01, sensor offline"));
    // Only the three reading tiles are dimmed; the charts tile is left as it is.
    QVERIFY(!home->chartsTile()->isStale());
    // The values stay as they were: the status adds nothing to the readings.
    QCOMPARE(home->co2Tile()->value(), QStringLiteral("400\u00A0ppm"));
    QCOMPARE(home->redrawCount(), redraws);
    // Dimmed: the card's colour drawn under a veil of the screen's background.
    const QColor dimmed = home->co2Tile()->grab().toImage().pixelColor(spot);
    // Dimming must lighten by more than 40 and halve the saturation; on failure the message names
    // the sampled colour.
    QVERIFY2(dimmed.lightness() > live.lightness() + 40 && dimmed.saturation() < live.saturation() / 2,
        qPrintable(dimmed.name()));

    // A redraw while offline keeps the notice and the dimming.
    home->state()->getTraceDust(nullptr);
    QVERIFY(band->isVisible());
    QVERIFY(home->humidityTile()->isStale());

    status.recordGood(address, Instant::awake(at(12 * second)));
    QVERIFY(band->isHidden());
    // Back online, the sampled pixel matches the live colour exactly, so the veil is fully
    // removed.
    QCOMPARE(home->co2Tile()->grab().toImage().pixelColor(spot), live);
    for (Tile* tile : { home->co2Tile(), home->humidityTile(), home->temperatureTile() }) {
        QVERIFY(!tile->isStale());
        QCOMPARE(tile->note(), QString());
        QCOMPARE(tile->accessibleDescription(), tile->valueDescription());
    }
}

void TstOffline::homeNoticeKeepsTheTilesSizeAndRatio()
{
    startApp();
    HomePage* home = m_app->home();
    // Waits until the layout has given the tiles a size before recording it.
    QTRY_VERIFY(home->co2Tile()->width() > 0);
    const QSize live = home->co2Tile()->size();
    const int gridHeight = home->grid()->height();

    setClock(at(10 * second));
    SensorStatus::instance().evaluate(Instant::awake(at(10 * second)));
    QVERIFY(home->offlineBanner()->isVisible());
    // The grid gives up height to the band while each tile keeps its size.
    QTRY_VERIFY(home->grid()->height() < gridHeight);
    QCOMPARE(home->co2Tile()->size(), live);
    // Between the tiles and the maximum line, as wide as the row of tiles.
    const QWidget* band = home->offlineBanner()->parentWidget();
    // QRect::bottom() is the last row inside, so +1 is the first row below; the band fills exactly
    // the gap between grid and maximum line.
    QCOMPARE(band->y(), home->grid()->geometry().bottom() + 1);
    QCOMPARE(band->geometry().bottom() + 1, home->maximumLine()->y());
    QCOMPARE(home->offlineBanner()->width(), home->width() - 60);

    SensorStatus::instance().recordGood(QStringLiteral("http://127.0.0.1:9"), Instant::awake(at(11 * second)));
    // The grid gets its height back once the sensor is online again.
    QTRY_COMPARE(home->grid()->height(), gridHeight);
    QCOMPARE(home->co2Tile()->size(), live);
}

void TstOffline::longAddressIsCutInTheMiddle_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << QStringLiteral("127.0.0.1:9") << false;
    QTest::newRow("long") << QStringLiteral("co2-sensor-in-the-second-floor-meeting-room.office.example.internal:8080")
                          << true;
}

void TstOffline::longAddressIsCutInTheMiddle()
{
    QFETCH(QString, address);
    QFETCH(bool, cut);
    // Overwrites the address init seeded, and it comes before startApp so the app starts with it.
    seedAddress(address);
    startApp();
    // At 600 pixels wide the long address no longer fits on the banner's line.
    m_app->window()->resize(600, 900);
    SensorStatus& status = SensorStatus::instance();
    setClock(at(10 * second));
    status.evaluate(Instant::awake(at(10 * second)));
    OfflineBanner* banner = m_app->home()->offlineBanner();
    QTRY_VERIFY(banner->isVisible());
    // No poll outcome exists yet, so the reason is "no answer yet" and the since time is the
    // start.
    const QString full = QStringLiteral("since 14:07:00 · no answer yet · http://") + address;
    QCOMPARE(banner->details(), full);
    // details() keeps the full text while shownDetails() is what fits the banner's width.
    const QString shown = banner->shownDetails();
    if (!cut) {
        QCOMPARE(shown, full);
        return;
    }
    // The words before the address and both its ends stay; its middle goes.
    QVERIFY2(shown.startsWith(QStringLiteral("since 14:07:00 · no answer yet · http://co2-")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral(":8080")), qPrintable(shown));
    // U+2026 is the ellipsis that stands where the middle was removed.
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY(shown.size() < full.size());
    // CO2_SCREENSHOT_DIR=<folder> keeps the picture, to look at.
    const QString pictures = qEnvironmentVariable("CO2_SCREENSHOT_DIR");
    // An unset or empty variable saves no picture.
    if (!pictures.isEmpty())
        QVERIFY(m_app->window()->grab().save(pictures + QStringLiteral("/home-offline-long-address-600x900.png")));
}

void TstOffline::addressMarkTellsTheLatestPollOfTheTypedAddress_data()
{
    QTest::addColumn<QString>("outcome"); // "", "good" or a status code
    QTest::addColumn<int>("atSeconds"); // when the outcome arrives
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRgb>("color");

    // The colour column holds AddressMark's own constants, compared as QColor below.
    QTest::newRow("not polled yet") << "" << 4 << "waiting for a poll"
                                    << "http://127.0.0.1:9 has not been polled yet" << AddressMark::waitingColor;
    QTest::newRow("answered") << "good" << 4 << "sensor online"
                              << "Latest poll of http://127.0.0.1:9 at 14:07:04: sensor online"
                              << AddressMark::onlineColor;
    // Offline is the home screen's word, after 10 s without an answer.
    QTest::newRow("one failed poll") << "503" << 4 << "last poll failed: status 503"
                                     << "Latest poll of http://127.0.0.1:9 at 14:07:04: last poll failed: status 503"
                                     << AddressMark::failedColor;
    // Failing at 11 s means 10 s have passed since the start with no good answer, so the wording
    // moves from "last poll failed" to "sensor offline".
    QTest::newRow("10 s without an answer")
        << "503" << 11 << "sensor offline: status 503"
        << "Latest poll of http://127.0.0.1:9 at 14:07:11: sensor offline: status 503" << AddressMark::offlineColor;
}

void TstOffline::addressMarkTellsTheLatestPollOfTheTypedAddress()
{
    QFETCH(QString, outcome);
    QFETCH(int, atSeconds);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QRgb, color);

    SensorStatus& status = SensorStatus::instance();
    // The shared instance, the one the Settings screen listens to, is started at the origin.
    status.start(Instant::awake(at(0)));
    // The clock is put one second after the outcome, so the tooltip's time is on the same day and
    // prints without a date.
    setClock(at((atSeconds + 1) * second));
    const QString address = QStringLiteral("http://127.0.0.1:9");
    Settings screen;
    screen.resize(1280, 800);
    screen.show();
    // An empty outcome records nothing, leaving the mark waiting.
    if (outcome == QLatin1String("good"))
        status.recordGood(address, Instant::awake(at(atSeconds * second)));
    else if (!outcome.isEmpty())
        status.recordFailure(address, PollFailure::Status, outcome.toInt(), {}, Instant::awake(at(atSeconds * second)));

    QCOMPARE(screen.addressMark()->accessibleName(), QStringLiteral("sensor status"));
    QCOMPARE(screen.addressMark()->accessibleDescription(), text);
    QCOMPARE(screen.addressMark()->toolTip(), toolTip);
    QCOMPARE(screen.addressMark()->color(), QColor::fromRgba(color));
    // The address field repeats the mark's description.
    QCOMPARE(screen.ipField()->accessibleDescription(), text);
    // Opened after the poll, a screen shows its outcome at once.
    Settings later;
    QCOMPARE(later.addressMark()->accessibleDescription(), text);
}

// The mark follows SettingsState::ip, the committed address, and ignores outcomes of any other
// address.
void TstOffline::addressMarkIgnoresPollsOfAnotherAddress()
{
    SensorStatus& status = SensorStatus::instance();
    status.start(Instant::awake(at(0)));
    Settings screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    AddressMark* mark = screen.addressMark();
    status.recordGood(QStringLiteral("http://127.0.0.1:9"), Instant::awake(at(1 * second)));
    QCOMPARE(mark->accessibleDescription(), QStringLiteral("sensor online"));

    screen.ipField()->setFocus();
    screen.ipField()->selectAll();
    QTest::keyClicks(screen.ipField(), QStringLiteral("127.0.0.1:7"));
    // Not polled until typing settles: the mark still speaks of the address in use.
    QCOMPARE(mark->accessibleDescription(), QStringLiteral("sensor online"));
    // Return commits the typed text into SettingsState::ip; the mark then has no poll of the new
    // address and waits.
    QTest::keyClick(screen.ipField(), Qt::Key_Return);
    QCOMPARE(SettingsState::ip, QStringLiteral("127.0.0.1:7"));
    QCOMPARE(mark->accessibleDescription(), QStringLiteral("waiting for a poll"));

    // A poll of the old address that was still under way changes nothing.
    status.recordGood(QStringLiteral("http://127.0.0.1:9"), Instant::awake(at(2 * second)));
    QCOMPARE(mark->accessibleDescription(), QStringLiteral("waiting for a poll"));
    status.recordFailure(
        QStringLiteral("http://127.0.0.1:7"), PollFailure::Refused, 0, {}, Instant::awake(at(3 * second)));
    // A failure of the new address at 3 s is only a failed poll, not yet offline.
    QCOMPARE(mark->accessibleDescription(), QStringLiteral("last poll failed: connection refused"));
    status.recordGood(QStringLiteral("http://127.0.0.1:9"), Instant::awake(at(4 * second)));
    QCOMPARE(mark->accessibleDescription(), QStringLiteral("last poll failed: connection refused"));
    QCOMPARE(screen.ipField()->accessibleDescription(), QStringLiteral("last poll failed: connection refused"));
    // 10 s after the last good answer the sensor is offline, and the mark says so.
    status.recordFailure(
        QStringLiteral("http://127.0.0.1:7"), PollFailure::Refused, 0, {}, Instant::awake(at(14 * second)));
    // 14 s is 10 s after the good answer at 4 s, so the failure now reads as offline.
    QCOMPARE(mark->accessibleDescription(), QStringLiteral("sensor offline: connection refused"));
}

void TstOffline::addressMarkSitsInsideTheFieldsRightEnd()
{
    Settings screen;
    screen.resize(1280, 800);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The address field sits inside a RoundedField, whose trailing widget must be the mark.
    auto* field = qobject_cast<RoundedField*>(screen.ipField()->parentWidget());
    QVERIFY(field);
    AddressMark* mark = screen.addressMark();
    QCOMPARE(field->trailing(), mark);
    QTRY_VERIFY(mark->width() > 0);
    QCOMPARE(mark->width(), mark->height());
    QVERIFY(field->rect().contains(mark->geometry()));
    QVERIFY(mark->geometry().left() > screen.ipField()->geometry().right());
    // The mark reaches into the field's rounded end: its right edge lies past the width less the
    // radius.
    QVERIFY(mark->geometry().right() > field->width() - int(RoundedField::radius));
    // Without focus, Tab passes over the mark.
    QCOMPARE(mark->focusPolicy(), Qt::NoFocus);
    // The cards keep their proportions.
    Card* card = screen.cards().constFirst();
    // The width-to-height ratio must stay within 0.02 of Settings::cardRatio.
    QVERIFY(qAbs(card->width() / double(card->height()) - Settings::cardRatio) < 0.02);
}

void TstOffline::stoppedSensorTurnsTheHomeScreenOfflineAndBack()
{
    std::unique_ptr<QHttpServer> sensor = startSensor();
    QVERIFY(sensor);
    // Kept so the seeded address matches and the sensor can come back on the same port.
    const quint16 port = portOf(*sensor);
    seedAddress(QStringLiteral("127.0.0.1:%1").arg(port));
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(port);
    startApp();
    HomePage* home = m_app->home();
    HomePageState* state = home->state();
    const SensorStatus& status = SensorStatus::instance();

    // Runs one poll by hand; its answer arrives through the event loop, hence the QTRY waits.
    state->getWifiData(nullptr);
    QTRY_VERIFY(status.lastGood().has_value());
    QCOMPARE(HomePageState::wwifidata.back().co2, qint64(612));

    // Destroying the server closes the port, so the next poll is refused.
    sensor.reset(); // the sensor dies
    setClock(at(5 * second));
    state->getWifiData(nullptr);
    QTRY_VERIFY(status.lastFailure().has_value());
    // Only 5 s have passed since the good answer at the origin, so the sensor is still online.
    QVERIFY(status.isOnline());
    QVERIFY(!home->offlineBanner()->isVisible());

    setClock(at(10 * second));
    // At 10 s the poll tick's evaluation turns the sensor offline at once, so the banner shows
    // without waiting for the fetch.
    state->getWifiData(nullptr);
    QVERIFY(home->offlineBanner()->isVisible());
    // The since time is the good answer at the origin; the reason comes from the refused poll.
    QCOMPARE(home->offlineBanner()->details(), QStringLiteral("since 14:07:00 · connection refused · ") + address);
    QCOMPARE(home->co2Tile()->note(), QStringLiteral("last reading 14:07:00"));
    // The last failure moves to 10 s only once this tick's refused poll has been recorded.
    QTRY_VERIFY(status.lastFailure()->at == at(10 * second)); // let the last poll end

    // Listening on the same port makes the seeded address reach it again.
    sensor = startSensor(port); // and comes back
    QVERIFY(sensor);
    setClock(at(12 * second));
    state->getWifiData(nullptr);
    QTRY_VERIFY(!home->offlineBanner()->isVisible());
    QVERIFY(!home->co2Tile()->isStale());
    // The good answer carries the clock's time when the poll ran, 12 s.
    QCOMPARE(status.lastGood(), std::optional(at(12 * second)));
}

CO2_TEST_MAIN(TstOffline)
#include "tst_offline.moc"
