#include "testmain.h"

#include "alerts/co2alert.h"
#include "alerts/notifier.h"
#include "archive/archive.h"
#include "archive/archivestore.h"
#include "clock/clock.h"
#include "clock/clockwatch.h"
#include "history/rangewindow.h"
#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"

#include <QCoroTask>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <set>

using namespace std::chrono_literals;

namespace {

// Keeps the summary of every notification it is asked to show.
class RecordingNotifier final : public Notifier {
public:
    explicit RecordingNotifier(QStringList& shown)
        : m_shown(shown)
    {
    }
    void notify(const Notification& notification) override { m_shown.append(notification.summary); }

private:
    QStringList& m_shown;
};

const LocalTime start = LocalTime::fromLocal(2026, 3, 2, 9, 0, 0, 0);
constexpr std::chrono::microseconds day = 24h;

qint64 us(const Instant& at)
{
    return at.wall.microsecondsSinceEpoch();
}

// Plays a day of the program's life, a second at a time, on a clock moved
// by hand. Steps, separated by spaces:
//   up / down / red     the sensor answers 600 ppm / does not answer / answers 1500 ppm
//   run:S               S seconds pass awake: each one polls, evaluates and checks the alert
//   sleep:S             the machine sleeps S seconds
//   wall:S              the wall clock is set by S seconds (negative: back)
struct Life {
    ManualClock clock { start };
    SensorStatus status;
    Co2Alert alert { status, clock };
    enum class Sensor { Up, Down, Red } sensor = Sensor::Up;
    qint64 awakeSeconds = 0;
    qint64 offlineAt = -1; // the awake second the status turned offline, if it did

    void play(const QString& script)
    {
        status.start(clock.now());
        for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString word = step.section(QLatin1Char(':'), 0, 0);
            const qint64 seconds = step.section(QLatin1Char(':'), 1).toLongLong();
            if (word == QLatin1String("up"))
                sensor = Sensor::Up;
            else if (word == QLatin1String("down"))
                sensor = Sensor::Down;
            else if (word == QLatin1String("red"))
                sensor = Sensor::Red;
            else if (word == QLatin1String("sleep"))
                clock.suspend(std::chrono::seconds(seconds));
            else if (word == QLatin1String("wall"))
                clock.setWall(std::chrono::seconds(seconds));
            else if (word == QLatin1String("run"))
                run(seconds);
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    void run(qint64 seconds)
    {
        const QString address = QStringLiteral("http://127.0.0.1:9");
        for (qint64 s = 0; s < seconds; ++s) {
            clock.advance(1s);
            ++awakeSeconds;
            status.evaluate(clock.now());
            if (sensor == Sensor::Down) {
                status.recordFailure(address, PollFailure::Refused, 0, {}, clock.now());
            } else {
                status.recordGood(address, clock.now());
                alert.reading(sensor == Sensor::Red ? 1500 : 600);
            }
            alert.check();
            if (!status.isOnline() && offlineAt < 0)
                offlineAt = awakeSeconds;
        }
    }
};

// The archive's file, looked into with a connection of the test's own.
class Peek {
public:
    explicit Peek(const QString& path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Peek() { QSqlDatabase::removeDatabase(m_name); }
    std::set<qint64> keys(const QString& sql) const
    {
        std::set<qint64> all;
        QSqlQuery query(QSqlDatabase::database(m_name));
        query.exec(sql);
        while (query.next())
            all.insert(query.value(0).toLongLong());
        return all;
    }

private:
    QString m_name = QStringLiteral("peek");
};

} // namespace

class TestClocks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clockWatchTellsSleepFromStep_data();
    void clockWatchTellsSleepFromStep();
    void sleepAndClockStepsRaiseOnlyTheTruth_data();
    void sleepAndClockStepsRaiseOnlyTheTruth();
    void dayRangeFollowsAClockSetBack();
    void clockForwardThenBackDeletesNothing();

private:
    QStringList m_shown;
};

void TestClocks::init()
{
    m_shown.clear();
    Notifier::setInstance(std::make_unique<RecordingNotifier>(m_shown));
    SettingsState::alerts = true;
    SettingsState::co2Red = 1000;
}

void TestClocks::cleanup()
{
    Notifier::setInstance(nullptr);
}

void TestClocks::clockWatchTellsSleepFromStep_data()
{
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("resumed");
    QTest::addColumn<bool>("stepped");
    QTest::newRow("a second awake") << "advance:1" << false << false;
    QTest::newRow("an hour between looks") << "advance:3600" << false << false;
    QTest::newRow("two hours asleep") << "suspend:7200" << true << false;
    QTest::newRow("wall back an hour") << "wall:-3600" << false << true;
    QTest::newRow("wall forward 40 days") << "wall:3456000" << false << true;
    QTest::newRow("NTP's half second") << "wall:0.5" << false << false;
}

void TestClocks::clockWatchTellsSleepFromStep()
{
    QFETCH(QString, move);
    QFETCH(bool, resumed);
    QFETCH(bool, stepped);
    ManualClock clock(start);
    ClockWatch watch;
    watch.observe(clock.now());
    const auto by = std::chrono::microseconds(qint64(move.section(QLatin1Char(':'), 1).toDouble() * 1e6));
    const QString how = move.section(QLatin1Char(':'), 0, 0);
    if (how == QLatin1String("advance"))
        clock.advance(by);
    else if (how == QLatin1String("suspend"))
        clock.suspend(by);
    else
        clock.setWall(by);
    const ClockWatch::Seen seen = watch.observe(clock.now());
    QCOMPARE(seen.resumed, resumed);
    QCOMPARE(seen.wallStepped, stepped);

    // The wall clock earns trust by keeping pace for an hour, sleep included.
    clock.advance(ClockWatch::trustedAfter - 1s);
    QVERIFY(!watch.wallTrusted(clock.now()) || !stepped);
    clock.suspend(1s);
    QVERIFY(watch.wallTrusted(clock.now()));
}

void TestClocks::sleepAndClockStepsRaiseOnlyTheTruth_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<qint64>("offlineAt");
    QTest::addColumn<QStringList>("notifications");

    QTest::newRow("suspend 2 h, then resume") << "up run:30 sleep:7200 run:30" << qint64(-1) << QStringList {};
    // The polls cut by the sleep and a network slow to come back are not the
    // sensor's silence: the 10 s start at the resume.
    QTest::newRow("suspend while failing, answers 9 s after resume")
        << "up run:5 down run:6 sleep:7200 run:9 up run:20" << qint64(-1) << QStringList {};
    // The 10 s count from the first look after the resume, the 6th second.
    QTest::newRow("dead sensor after resume: offline 10 s after it")
        << "up run:5 sleep:7200 down run:70" << qint64(16) << QStringList { "CO2 sensor offline" };
    QTest::newRow("clock back 1 h: dead sensor offline at 10 s")
        << "up run:5 wall:-3600 down run:70" << qint64(15) << QStringList { "CO2 sensor offline" };
    QTest::newRow("clock back 1 h: back online is told")
        << "up run:5 down run:70 wall:-3600 up run:5" << qint64(15)
        << QStringList { "CO2 sensor offline", "CO2 sensor back online" };
    QTest::newRow("clock forward 40 days: nothing")
        << "up run:5 wall:3456000 run:30 wall:-3456000 run:30" << qint64(-1) << QStringList {};
    // A red alert needs 15 s of red after the median's first 15 s: it
    // comes about 30 s in, and its reminder 15 minutes later.
    QTest::newRow("clock back 1 h: reminder on time")
        << "red run:35 wall:-3600 run:900" << qint64(-1) << QStringList { "CO2 1500 ppm", "CO2 1500 ppm" };
    QTest::newRow("clock forward 1 h: no early reminder")
        << "red run:35 wall:3600 run:890" << qint64(-1) << QStringList { "CO2 1500 ppm" };
}

void TestClocks::sleepAndClockStepsRaiseOnlyTheTruth()
{
    QFETCH(QString, script);
    QFETCH(qint64, offlineAt);
    QFETCH(QStringList, notifications);
    Life life;
    life.play(script);
    QCOMPARE(life.offlineAt, offlineAt);
    QCOMPARE(m_shown, notifications);
}

void TestClocks::dayRangeFollowsAClockSetBack()
{
    // One reading a second, stamped by the wall clock, as the poll does.
    ManualClock clock(start);
    std::vector<ArchiveRow> stored;
    RangeWindow window(ChartRange::Day, [&stored](qint64 from, qint64 to, qint64) -> QCoro::Task<ArchiveSpan> {
        ArchiveSpan span { from, to, false, {}, {}, 0, {} };
        for (const ArchiveRow& row : stored)
            if (row.timeUs >= from && row.timeUs < to)
                span.rows.push_back(row);
        std::sort(span.rows.begin(), span.rows.end(), [](auto& a, auto& b) { return a.timeUs < b.timeUs; });
        co_return span;
    });
    const auto second = [&](qint64 co2) {
        clock.advance(1s);
        stored.push_back({ us(clock.now()), co2, 40.0, 21.0, 69.8 });
        QCoro::waitFor(window.follow(us(clock.now())));
    };
    for (int s = 0; s < 120; ++s)
        second(500);
    clock.setWall(-1h);
    for (int s = 0; s < 5; ++s) {
        second(700 + s);
        // The newest reading is the window's last point, and the window ends now.
        QCOMPARE(window.toUs(), us(clock.now()));
        const ChartSeries::ChartLines lines = window.lines();
        QVERIFY(!lines[0].isEmpty());
        QCOMPARE(lines[0].values.back(), 700.0 + s);
        QCOMPARE(lines[0].keys.back(), clock.now().wall);
    }
}

void TestClocks::clockForwardThenBackDeletesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("readings.sqlite"));
    ManualClock clock(start);
    const qint64 now = us(clock.now());
    Archive archive(nullptr, clock);
    archive.open(path);
    // A month of readings, one every 10 minutes, and one too old to keep.
    archive.append(ArchiveRow { now - 32 * day.count(), 450, 40.0, 21.0, 69.8 });
    for (qint64 t = now - 30 * day.count(); t < now; t += std::chrono::microseconds(10min).count())
        archive.append(ArchiveRow { t, 500, 40.0, 21.0, 69.8 });
    // A reading and a commit per tick, as the program does every second.
    const auto tick = [&](std::chrono::microseconds by) {
        clock.advance(by);
        archive.append(ArchiveRow { us(clock.now()), 600, 40.0, 21.0, 69.8 });
        // One commit at a time: a tick during one is carried out right after
        // it, so wait until everything handed over is in the file.
        do {
            archive.commit();
            QCoro::waitFor(archive.settled());
        } while (archive.commitInFlight() || archive.unwritten() > 0);
    };
    const auto tooOld = [&] { return QCoro::waitFor(archive.read(0, now - 31 * day.count(), false)).rows.size(); };

    // In the first hour the wall clock is not trusted yet: nothing goes.
    for (int i = 0; i < 59; ++i)
        tick(1min);
    QCOMPARE(tooOld(), std::size_t(1));
    // Then retention deletes what is older than 31 days, once summarised.
    for (int i = 0; i < 300 && tooOld() > 0; ++i)
        tick(1min);
    QCOMPARE(tooOld(), std::size_t(0));

    std::set<qint64> rowsBefore;
    std::set<qint64> minutesBefore;
    {
        Peek peek(path);
        rowsBefore = peek.keys(QStringLiteral("SELECT t FROM readings"));
        minutesBefore = peek.keys(QStringLiteral("SELECT m FROM minutes"));
    }
    QVERIFY(rowsBefore.size() > 4000);
    QVERIFY(minutesBefore.size() > 4000);

    // The clock 40 days ahead for 10 minutes, then put right, and more than
    // an hour on.
    clock.setWall(40 * day);
    for (int i = 0; i < 60; ++i)
        tick(10s);
    clock.setWall(-40 * day);
    for (int i = 0; i < 80; ++i)
        tick(1min);

    Peek peek(path);
    const std::set<qint64> rowsAfter = peek.keys(QStringLiteral("SELECT t FROM readings"));
    const std::set<qint64> minutesAfter = peek.keys(QStringLiteral("SELECT m FROM minutes"));
    QVERIFY(std::includes(rowsAfter.begin(), rowsAfter.end(), rowsBefore.begin(), rowsBefore.end()));
    QVERIFY(std::includes(minutesAfter.begin(), minutesAfter.end(), minutesBefore.begin(), minutesBefore.end()));
    QCOMPARE(rowsAfter.size(), rowsBefore.size() + 60 + 80);
}

CO2_TEST_MAIN(TestClocks)
#include "tst_clocks.moc"
