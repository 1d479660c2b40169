/*
 * Exercises the readings archive end to end: ArchiveStore's direct writes, its minute and bucket
 * summaries and its retention; the Archive front end's asynchronous open, append, commit and read,
 * with its states and status reports; ArchiveWorker's cap on held readings; and real program
 * processes polling a sensor simulator. Before every test, init provides a fresh temporary folder
 * and fixes the clock a day after base, and cleanup undoes the clock override and the shared
 * archive so nothing leaks into the next test. All times are microseconds since the epoch, built
 * from the second, minute and day constants and the row helper. Peek opens the SQLite file on a
 * connection of its own, so tests can check what actually reached disk, and ProgramHome lays out
 * the folders a spawned program uses.
 */
#include "testmain.h"

#include "programenvironment.h"
#include "shownscreen5.h"
#include "simulatorprocess.h"
#include "streamcapture.h"
#include "writeprotection.h"

#include "archive/archive.h"
#include "archive/archivestore.h"
#include "archive/archivesummaries.h"
#include "archive/archiveworker.h"
#include "carpet/carpetwindow.h"
#include "charts/archivestatusline.h"
#include "charts/screen5state.h"
#include "common/localtime.h"
#include "common/numbers.h"
#include "history/rangewindow.h"
#include "levels/levelswindow.h"
#include "sensor/homepagestate.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>

#include <chrono>
#include <csignal>
#include <ctime>
#include <map>
#include <numeric>
#include <set>
#include <sys/resource.h>

// Lets the data functions put whole vectors of rows into a QTest column, and lets QFETCH take them
// back out, as appendedRowsReadBackInOrder does.
Q_DECLARE_METATYPE(std::vector<ArchiveRow>)

namespace {

using namespace std::chrono_literals;

// Every time in these tests is in microseconds since the epoch, the unit of ArchiveRow::timeUs, so
// a second is a million of them and a day is 86,400,000,000.
constexpr qint64 second = 1'000'000;
constexpr qint64 minute = 60 * second;
constexpr qint64 day = 86'400 * second;

// 2026-03-05 14:07:00 UTC, a minute's start.
constexpr qint64 base = 1'772'719'620'000'000;

// Turns a UTC calendar time into epoch microseconds: Qt gives milliseconds, which are multiplied
// by 1000 here, so one second after the epoch gives 1,000,000.
qint64 utc(int year, int month, int dayOfMonth, int hour, int minuteOfHour, int secondOfMinute)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(hour, minuteOfHour, secondOfMinute), QTimeZone::utc())
               .toMSecsSinceEpoch()
        * 1000;
}

// Builds a reading whose Fahrenheit value follows from its Celsius one, so 22.5 gives 72.5 and
// 19.0 gives 66.2; tests that need an independent value build ArchiveRow directly.
ArchiveRow row(qint64 timeUs, qint64 co2, double humi = 45.3, double temp = 22.5)
{
    return ArchiveRow { timeUs, co2, humi, temp, temp * 9.0 / 5.0 + 32.0 };
}

// The four-iterator std::equal is false for vectors of different lengths, and the doubles are
// compared exactly, so any rounding on the way through the file makes it fail.
bool sameRows(const std::vector<ArchiveRow>& a, const std::vector<ArchiveRow>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const ArchiveRow& x, const ArchiveRow& y) {
        return x.timeUs == y.timeUs && x.co2 == y.co2 && x.humi == y.humi && x.temp == y.temp && x.far == y.far;
    });
}

// A connection of the test's own that looks into the file as the sqlite3
// tool would.
class Peek {
public:
    // Every Peek registers the same connection name, so only one Peek may be alive at a time; the
    // tests keep each one inside a scope or a single call.
    explicit Peek(const QString& path)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        m_db.open();
    }
    // The handle is closed and replaced by an empty one before removeDatabase, because Qt expects
    // no QSqlDatabase to be using the connection when it is removed.
    ~Peek()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // finds nothing; toLongLong turns that into 0.
    QVariant value(const QString& sql)
    {
        QSqlQuery query(m_db);
        if (!query.exec(sql) || !query.next())
            return {};
        return query.value(0);
    }
    // Returns the first column of each row as text, in the order the query gives them; a failing
    // query gives an empty list.
    QStringList column(const QString& sql)
    {
        QStringList values;
        QSqlQuery query(m_db);
        query.exec(sql);
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

private:
    QString m_name = QStringLiteral("peek");
    QSqlDatabase m_db;
};

// A throwaway home for a real program polling the simulator: its settings
// file, its data folder and the environment that points it at both.
struct ProgramHome {
    // Handed to each spawned program through setProcessEnvironment.
    QProcessEnvironment environment;
    // Where the test expects the program's archive under the data folder; newest reads from this
    // path.
    QString archivePath;
    // True only when the settings file opened and took at least one byte.
    bool settingsWritten = false;

    // The key of the newest reading in its archive.
    qint64 newest() const
    {
        // Opens a new connection on each call, so the figure is read fresh from the file every
        // time; an empty table gives 0, because max(t) is then NULL.
        Peek peek(archivePath);
        return peek.value(QStringLiteral("SELECT max(t) FROM readings")).toLongLong();
    }
};

// Lays out home, config and data folders under root and writes the settings file, naming the
// simulator's address under the ipip key. It returns the environment and archive path that a
// spawned program and the test share. Calling it twice with the same root gives the same paths, so
// runs within one test meet the same archive.
ProgramHome programHome(const QString& root, const QString& simAddress)
{
    const QString home = root + QStringLiteral("/home");
    const QString config = home + QStringLiteral("/config");
    const QString data = home + QStringLiteral("/data");
    ProgramHome result;
    QDir().mkpath(config + QStringLiteral("/verdalis"));
    QFile settings(config + QStringLiteral("/verdalis/co2-sensor.json"));
    result.settingsWritten = settings.open(QIODevice::WriteOnly)
        && settings.write(QJsonDocument(QJsonObject { { "ipip", simAddress } }).toJson()) > 0;
    settings.close();
    result.environment = programEnvironment(home, config, data, root);
    result.archivePath = data + QStringLiteral("/verdalis/co2-sensor/readings.sqlite");
    return result;
}

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name, and init and cleanup wrap every test.
class TestArchive : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void appendedRowsReadBackInOrder_data();
    void appendedRowsReadBackInOrder();
    void readsCoverOnlyTheSpanAsked();
    void perMinuteSummariesBeforeAndAfterRetention();
    void bucketsJoinMinutesAndHours_data();
    void bucketsJoinMinutesAndHours();
    void retentionKeepsMonthOfRowsAndYearsOfMinutes();
    void pollReadingsAreArchivedButNotSeedOrReset();
    void damagedFileIsMovedAside_data();
    void damagedFileIsMovedAside();
    void unwritableIsReportedOnceAndResumes_data();
    void unwritableIsReportedOnceAndResumes();
    void secondInstanceReadsButDoesNotWrite();
    void killedProgramLosesAtMostTheLastSecond();
    void damagedTwiceKeepsEachCopy();
    void readingsOfOneInstantTakeNeighbouringKeys_data();
    void readingsOfOneInstantTakeNeighbouringKeys();
    void oneCommitAtATimeTakesAllPending();
    void secondInstanceTakesOverAndItsLineGoes();
    void readOnlyArchiveIsShownAndResumes_data();
    void readOnlyArchiveIsShownAndResumes();
    void fullDiskHoldsReadingsAndResumes();
    void heldReadingsAreCappedAndCounted();
    void quitCountsWhatWasNotWritten();
    void readingsBeforeTheOpenWaitForIt_data();
    void readingsBeforeTheOpenWaitForIt();
    void secondProgramWritesOnceTheFirstEnds();
    void supersededReadIsDroppedPartWay_data();
    void supersededReadIsDroppedPartWay();
    void summaryArithmeticWithoutTheDatabase();
    void rangeReadsAnswerWhatTheyDraw_data();
    void rangeReadsAnswerWhatTheyDraw();

private:
    // The layout under the temporary folder matches the one programHome builds under its data
    // folder.
    QString archivePath() const { return m_dir->path() + QStringLiteral("/verdalis/co2-sensor/readings.sqlite"); }

    // Replaced by init before each test and deleted by cleanup, which removes the folder and every
    // archive written in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestArchive::initTestCase()
{
    // A zone with a repeated hour in the autumn, whatever the machine's.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library reread TZ after qputenv has changed it, so local times in the
    // process follow the new zone.
    tzset();
}

void TestArchive::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Clears the static values a previous test's HomePageState may have left, so every test starts
    // from the same shared values.
    HomePageState::resetSharedValuesForTesting();
    // Retention runs at every commit: the rows of these tests are a day old.
    LocalTime::setClockForTesting([] { return base + day; });
}

void TestArchive::cleanup()
{
    // An empty function ends the clock override. The shared archive is cleared before the folder
    // goes, as a test may have pointed it at a local Archive that no longer exists.
    LocalTime::setClockForTesting({});
    Archive::setShared(nullptr);
    m_dir.reset();
}

void TestArchive::appendedRowsReadBackInOrder_data()
{
    QTest::addColumn<std::vector<ArchiveRow>>("rows");
    QTest::addColumn<QStringList>("localTimes"); // as shown, when they matter
    // The time 123,456 µs past base is not a whole second, so the key must be kept to the
    // microsecond.
    QTest::newRow("one reading") << std::vector<ArchiveRow> { row(base + 123'456, 612) } << QStringList();
    // Europe/Berlin puts the clocks back at 03:00 CEST on 25 October 2026:
    // 02:30 local comes twice, an hour apart in UTC.
    QTest::newRow("repeated hour") << std::vector<ArchiveRow> {
        row(utc(2026, 10, 25, 0, 30, 0), 600),
        row(utc(2026, 10, 25, 0, 59, 59), 601),
        row(utc(2026, 10, 25, 1, 30, 0), 602),
    } << QStringList { "2026-10-25 02:30:00.000", "2026-10-25 02:59:59.000", "2026-10-25 02:30:00.000" };
    // Both readings carry the same key; the test expects the second one on the next microsecond,
    // base + 1.
    QTest::newRow("same microsecond twice")
        << std::vector<ArchiveRow> { row(base, 500), row(base, 501) } << QStringList();
    // Values with many decimals, a sum that a double cannot hold as exactly 0.3, a tiny
    // temperature and a Fahrenheit value not derived from the Celsius one; sameRows compares all
    // of them bit for bit.
    QTest::newRow("values not in hundredths") << std::vector<ArchiveRow> {
        ArchiveRow { base, 400, 45.123456, -3.25, 26.15 },
        ArchiveRow { base + second, 1200, 0.1 + 0.2, 1e-7, -459.67 },
    } << QStringList();
}

void TestArchive::appendedRowsReadBackInOrder()
{
    QFETCH(std::vector<ArchiveRow>, rows);
    QFETCH(QStringList, localTimes);
    {
        Archive archive;
        // Created before open, so it sees every state change from the start.
        QSignalSpy states(&archive, &Archive::stateChanged);
        archive.open(archivePath());
        // open returns before the file is ready, so the archive is still Opening here, and the
        // appends below must be held until the open is done.
        QCOMPARE(archive.state(), Archive::State::Opening);
        for (const ArchiveRow& r : rows)
            archive.append(r);
        // Awaiting a read waits for the open and the held appends. The end is a second past the
        // last reading because a span excludes its end.
        const ArchiveSpan span = QCoro::waitFor(archive.read(rows.front().timeUs, rows.back().timeUs + second, false));
        QCOMPARE(archive.state(), Archive::State::Writable);
        // Two changes: from Closed to Opening, then from Opening to Writable.
        QCOMPARE(states.count(), 2);
        // A copy of the input with the key each reading should end up under: base and base become
        // base and base + 1, while keys that already increase stay as they are.
        std::vector<ArchiveRow> expected = rows;
        // Two readings of the same microsecond stay two readings.
        for (std::size_t i = 1; i < expected.size(); ++i)
            if (expected[i].timeUs <= expected[i - 1].timeUs)
                expected[i].timeUs = expected[i - 1].timeUs + 1;
        QVERIFY(sameRows(span.rows, expected));
        // Only the repeated-hour row lists local times: its first and third readings are an hour
        // apart in UTC yet both show 02:30, so the keys must stay distinct in UTC.
        if (!localTimes.isEmpty()) {
            QStringList shown;
            for (const ArchiveRow& r : span.rows)
                shown << LocalTime(r.timeUs).timeText();
            QCOMPARE(shown, localTimes);
        }
        // Rows were asked for, not minutes.
        QVERIFY(!span.perMinute);
        QCOMPARE(span.fromUs, rows.front().timeUs);
    }
    // Committed on closing, found again by the next run.
    Archive again;
    again.open(archivePath());
    // A day of margin on each side, so the count checks only that nothing was lost or added.
    const ArchiveSpan span = QCoro::waitFor(again.read(rows.front().timeUs - day, rows.back().timeUs + day, false));
    QCOMPARE(span.rows.size(), rows.size());
}

void TestArchive::readsCoverOnlyTheSpanAsked()
{
    Archive archive;
    archive.open(archivePath());
    // Ten readings a second apart from base, with CO2 from 500 to 509.
    for (int i = 0; i < 10; ++i)
        archive.append(row(base + i * second, 500 + i));
    // A span includes its start and excludes its end: base + 2 s up to base + 5 s holds the
    // readings at 2, 3 and 4 s, with CO2 502 to 504.
    const ArchiveSpan middle = QCoro::waitFor(archive.read(base + 2 * second, base + 5 * second, false));
    QCOMPARE(middle.rows.size(), std::size_t(3));
    QCOMPARE(middle.rows.front().co2, 502);
    QCOMPARE(middle.rows.back().co2, 504);
    // A span whose start equals its end returns no rows.
    QVERIFY(QCoro::waitFor(archive.read(base + 5 * second, base + 5 * second, false)).rows.empty());
    // A day later there are no minutes.
    QVERIFY(QCoro::waitFor(archive.read(base + day, base + 2 * day, true)).minutes.empty());
    // Hour-long buckets: all ten readings fall in base's hour, giving one bucket with mean (500 +
    // ... + 509) / 10 = 504.5, keyed by base rounded down to a multiple of an hour since the
    // epoch.
    const ArchiveSpan hour = QCoro::waitFor(archive.read(base - day, base + day, std::chrono::minutes(60)));
    QVERIFY(hour.perMinute);
    QCOMPARE(hour.bucketUs, 60 * minute);
    QCOMPARE(hour.minutes.size(), std::size_t(1));
    QCOMPARE(hour.minutes[0].count, 10);
    QCOMPARE(hour.minutes[0].co2.mean, 504.5);
    QCOMPARE(hour.minutes[0].minuteUs, base / (60 * minute) * 60 * minute);

    // Never opened: a read still completes, returns no rows and leaves the state Closed.
    Archive closed;
    const ArchiveSpan none = QCoro::waitFor(closed.read(base, base + day, false));
    QVERIFY(none.rows.empty());
    QCOMPARE(closed.state(), Archive::State::Closed);
}

void TestArchive::perMinuteSummariesBeforeAndAfterRetention()
{
    // ArchiveStore is used directly, with no Archive around it, so each call does its work at once
    // and returns the result.
    ArchiveStore store;
    QCOMPARE(store.open(m_dir->path() + QStringLiteral("/store.sqlite"), ArchiveStore::Mode::Write),
        ArchiveStore::OpenResult::Opened);
    // Two minutes with readings and one without, then the current minute.
    QVERIFY(store.append({
        row(base + 1 * second, 600, 40.0, 20.0),
        row(base + 30 * second, 900, 51.5, 21.0),
        row(base + 59 * second, 300, 45.0, 19.0),
        row(base + minute, 1000, 60.0, 25.0),
        row(base + 3 * minute + 5 * second, 700, 55.0, 23.0),
    }));
    // The expected values for the three minutes that have readings; the empty minute at base + 2
    // min has no entry. In the first minute, CO2 600, 900 and 300 give a mean of 600; humidity 40,
    // 51.5 and 45 give 45.5; temperatures 19 to 21 give Fahrenheit 66.2 to 69.8.
    const auto check = [](const std::vector<ArchiveMinute>& minutes) {
        QCOMPARE(minutes.size(), std::size_t(3));
        const ArchiveMinute& first = minutes[0];
        QCOMPARE(first.minuteUs, base);
        QCOMPARE(first.count, 3);
        QCOMPARE(first.co2.min, 300.0);
        QCOMPARE(first.co2.mean, 600.0);
        QCOMPARE(first.co2.max, 900.0);
        QCOMPARE(first.humi.min, 40.0);
        QCOMPARE(first.humi.mean, 45.5);
        QCOMPARE(first.humi.max, 51.5);
        QCOMPARE(first.temp.min, 19.0);
        QCOMPARE(first.temp.mean, 20.0);
        QCOMPARE(first.temp.max, 21.0);
        QCOMPARE(first.far.min, 66.2);
        QCOMPARE(first.far.max, 69.8);
        QCOMPARE(minutes[1].minuteUs, base + minute);
        QCOMPARE(minutes[1].count, 1);
        QCOMPARE(minutes[1].co2.mean, 1000.0);
        QCOMPARE(minutes[2].minuteUs, base + 3 * minute);
        QCOMPARE(minutes[2].temp.max, 23.0);
    };
    // Nothing summarised yet: made from the full rows.
    check(store.minutes(base, base + 10 * minute));
    // A failing QCOMPARE inside the lambda returns only from the lambda, so the failure is caught
    // here and the test stops before comparing again.
    if (QTest::currentTestFailed())
        return;
    // Summarised up to the current minute, which stays made from rows.
    const qint64 now = base + 3 * minute + 30 * second;
    // retentionStep does one piece of work per call and returns true while more remains, so
    // looping until it returns false finishes all of it.
    while (store.retentionStep(now)) { }
    // Summaries end at the start of the current minute, base + 3 min; the reading inside that
    // minute stays a row.
    QCOMPARE(store.summarisedToUs(), base + 3 * minute);
    check(store.minutes(base, base + 10 * minute));
    if (QTest::currentTestFailed())
        return;
    // A span starting inside a minute leaves that minute out.
    QCOMPARE(store.minutes(base + 1, base + 10 * minute).size(), std::size_t(2));
    // A reading that arrives late (the clock went back) joins its minute.
    QVERIFY(store.append({ row(base + 2 * second, 1500) }));
    const std::vector<ArchiveMinute> late = store.minutes(base, base + minute);
    QCOMPARE(late.size(), std::size_t(1));
    // The first minute now holds four readings, and its maximum rises from 900 to 1500.
    QCOMPARE(late[0].count, 4);
    QCOMPARE(late[0].co2.max, 1500.0);
}

void TestArchive::bucketsJoinMinutesAndHours_data()
{
    QTest::addColumn<int>("bucketMinutes");
    QTest::addColumn<bool>("summarised");
    // Four bucket sizes, each read once from rows alone and once after retention has summarised
    // them: eight rows in all.
    for (const bool summarised : { false, true }) {
        const char* when = summarised ? "after retention" : "before retention";
        QTest::addRow("1 min, %s", when) << 1 << summarised;
        QTest::addRow("15 min, %s", when) << 15 << summarised;
        QTest::addRow("1 h, %s", when) << 60 << summarised;
        QTest::addRow("2 h, %s", when) << 120 << summarised;
    }
}

void TestArchive::bucketsJoinMinutesAndHours()
{
    QFETCH(int, bucketMinutes);
    QFETCH(bool, summarised);
    ArchiveStore store;
    QCOMPARE(store.open(m_dir->path() + QStringLiteral("/store.sqlite"), ArchiveStore::Mode::Write),
        ArchiveStore::OpenResult::Opened);
    // Three hours of a reading every 10 s from half past, so hours are cut.
    const qint64 hour = 60 * minute;
    // base lies seven minutes into its hour, so (base / hour + 1) * hour is the start of the next
    // hour, and start is half an hour before that, 23 minutes after base.
    const qint64 start = (base / hour + 1) * hour - 30 * minute;
    const qint64 end = start + 3 * hour;
    std::vector<ArchiveRow> rows;
    // A reading every 10 s for three hours, 1,080 rows: CO2 cycles through 400 to 1299, humidity
    // through 30 to 34.9 and temperature through 20 to 20.6.
    for (qint64 t = start, i = 0; t < end; t += 10 * second, ++i)
        rows.push_back(row(t, 400 + (i * 37) % 900, 30.0 + double(i % 50) / 10.0, 20.0 + double(i % 7) / 10.0));
    QVERIFY(store.append(rows));
    if (summarised) {
        // now is end + 1 h. Because end falls at half past an hour, end + 30 min is where the
        // hourly summaries stop.
        while (store.retentionStep(end + hour)) { }
        // Up to the last whole hour before the current minute.
        QCOMPARE(store.hoursSummarisedToUs(), end + 30 * minute);
    }

    const qint64 bucket = bucketMinutes * minute;
    const qint64 from = start + 10 * minute; // inside the first hour
    const qint64 to = end - 5 * minute;
    // Buckets are keyed on multiples of their size since the epoch, not on from, so a 2 h bucket
    // can start before from and hold only the part that lies inside the span.
    const std::vector<ArchiveMinute> found = store.minutes(from, to, bucket);
    // What the buckets must hold, straight from the rows.
    std::map<qint64, std::vector<const ArchiveRow*>> expected;
    // A row counts when it is at or after from and its minute starts before to, the same rule
    // minutes applies; each row goes under its bucket's start, time / bucket * bucket.
    for (const ArchiveRow& r : rows)
        if (r.timeUs >= from && ArchiveStore::minuteStart(r.timeUs) < to)
            expected[r.timeUs / bucket * bucket].push_back(&r);
    QCOMPARE(found.size(), expected.size());
    // std::map iterates in key order, the same order as found, so the two are walked side by side.
    auto bucketRows = expected.cbegin();
    for (const ArchiveMinute& summary : found) {
        QCOMPARE(summary.minuteUs, bucketRows->first);
        const std::vector<const ArchiveRow*>& inside = bucketRows->second;
        QCOMPARE(summary.count, qint64(inside.size()));
        double co2Sum = 0;
        // The starting values lie outside the data's ranges: humidity is never below 30 and
        // temperature never above 20.6.
        double humiMax = 0;
        double tempMin = 100;
        for (const ArchiveRow* r : inside) {
            co2Sum += double(r->co2);
            humiMax = std::max(humiMax, r->humi);
            tempMin = std::min(tempMin, r->temp);
        }
        // QCOMPARE on doubles is fuzzy, so a mean summed in a different order still matches.
        QCOMPARE(summary.co2.mean, co2Sum / double(inside.size()));
        QCOMPARE(summary.humi.max, humiMax);
        QCOMPARE(summary.temp.min, tempMin);
        ++bucketRows;
    }
}

void TestArchive::retentionKeepsMonthOfRowsAndYearsOfMinutes()
{
    ArchiveStore store;
    QCOMPARE(store.open(m_dir->path() + QStringLiteral("/store.sqlite"), ArchiveStore::Mode::Write),
        ArchiveStore::OpenResult::Opened);
    // Forty days with a reading every two minutes, and a gap of two days.
    std::vector<ArchiveRow> rows;
    // A reading every two minutes from base, aligned to the minute, skipping days 10 and 11: 38
    // days at 720 a day, 27,360 rows.
    for (qint64 t = base; t < base + 40 * day; t += 2 * minute)
        if (t < base + 10 * day || t >= base + 12 * day)
            rows.push_back(row(t, 400 + (t / minute) % 600));
    QVERIFY(store.append(rows));

    const qint64 now = base + 40 * day;
    int steps = 0;
    // steps counts the calls that found work to do.
    while (store.retentionStep(now))
        ++steps;
    // Small steps: an hour of readings each, the gap skipped in one.
    QVERIFY2(steps > 30 * 24 && steps < 2 * 40 * 24, qPrintable(QString::number(steps)));
    // Rows older than 31 days go: cutoff is base + 9 days, and the first row kept is the first
    // two-minute reading at or after it.
    const qint64 cutoff = now - 31 * day;
    const std::vector<ArchiveRow> kept = store.rows(base, now);
    QVERIFY(!kept.empty());
    QVERIFY(kept.front().timeUs >= cutoff);
    QVERIFY(kept.front().timeUs < cutoff + 2 * minute);
    // Day 9 and days 12 to 39 remain: 29 days of 720 readings, 20,880 rows.
    QCOMPARE(kept.size(), std::size_t(std::count_if(rows.cbegin(), rows.cend(), [&](const ArchiveRow& r) {
        return r.timeUs >= cutoff;
    })));
    // Every minute with a reading is still there, summarised.
    const std::vector<ArchiveMinute> minutes = store.minutes(base, now);
    // There is one reading per minute, so there is one minute summary per row, the pruned rows
    // included.
    QCOMPARE(minutes.size(), rows.size());
    QCOMPARE(minutes.front().minuteUs, base);
    QCOMPARE(minutes.front().co2.mean, double(rows.front().co2));
    // Each hour with data holds 30 readings, and the hours' counts add up to every reading, so no
    // minute was lost when its rows went.
    const std::vector<ArchiveMinute> hours = store.minutes(base, now, 60 * minute);
    std::set<qint64> hourStarts;
    for (const ArchiveRow& r : rows)
        hourStarts.insert(r.timeUs / (60 * minute) * 60 * minute);
    QCOMPARE(hours.size(), hourStarts.size());
    QCOMPARE(std::accumulate(hours.cbegin(), hours.cend(), qint64(0),
                 [](qint64 sum, const ArchiveMinute& h) { return sum + h.count; }),
        qint64(rows.size()));

    // Five years on, the oldest minutes go too, a day of them per step.
    const qint64 later = base + (5 * 365 + 2) * day + 20 * day;
    steps = 0;
    while (store.retentionStep(later))
        ++steps;
    // By now every row is past the 31-day window.
    QVERIFY(store.rows(base, later).empty());
    const std::vector<ArchiveMinute> left = store.minutes(base, later);
    QVERIFY(!left.empty());
    QVERIFY(left.front().minuteUs >= later - (5 * 365 + 2) * day);
    // The last reading's time is itself a minute start, since the rows are minute aligned, so it
    // equals that minute's key.
    QCOMPARE(left.back().minuteUs, rows.back().timeUs);
    const std::vector<ArchiveMinute> hoursLeft = store.minutes(base, later, 60 * minute);
    QVERIFY(!hoursLeft.empty());
    // An hour bucket may start up to an hour before the oldest minute kept.
    QVERIFY(hoursLeft.front().minuteUs >= later - (5 * 365 + 2) * day - 60 * minute);
    // Twenty days of minutes fall out of the window, at a day per step.
    QVERIFY2(steps >= 20, qPrintable(QString::number(steps)));
}

void TestArchive::pollReadingsAreArchivedButNotSeedOrReset()
{
    QHttpServer sensor;
    // A local HTTP server that answers every request with one reading whose values are strings.
    sensor.route("/", [] {
        return QHttpServerResponse(
            "application/json", R"([{"co2": "900", "humidity": "45", "temperature": "22.5", "fahrenheit": "72.5"}])");
    });
    // listen picks any free port and returns 0 on failure.
    const quint16 port = sensor.listen(QHostAddress::LocalHost);
    QVERIFY(port != 0);
    // The settings the program reads name the server's address under ipip; Truncate drops anything
    // an earlier run left in the file.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/verdalis");
    QDir().mkpath(config);
    QFile settings(config + QStringLiteral("/co2-sensor.json"));
    QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("{\"ipip\": \"127.0.0.1:" + QByteArray::number(port) + "\"}");
    settings.close();

    Archive archive;
    archive.open(archivePath());
    // HomePageState appends its readings to the shared archive, so the test's archive is the one
    // that receives them.
    Archive::setShared(&archive);
    HomePageState state;
    StreamCapture stdoutCapture(stdout);
    state.start();
    // Awaited so the state's setup is finished before the poll.
    QCoro::waitFor(state.initDataAsync());
    // One poll by hand; together with the entry already present, the list reaches two.
    state.getWifiData(state.pollTimer());
    QTRY_COMPARE(HomePageState::wwifidata.size(), std::size_t(2));
    Screen5State charts;
    // The reset leaves one placeholder entry in the list, and that entry must not be archived.
    charts.chartReset();
    // No further polls, so the archive holds only this one reading.
    state.pollTimer()->stop();

    // From the epoch to a day past LocalTime's clock, so the span covers the reading whatever time
    // it carries.
    const ArchiveSpan span = QCoro::waitFor(archive.read(0, LocalTime::now().microsecondsSinceEpoch() + day, false));
    // Only the polled reading: neither the earlier entry nor the reset's placeholder was archived.
    QCOMPARE(span.rows.size(), std::size_t(1));
    QCOMPARE(span.rows[0].co2, 900);
    QCOMPARE(span.rows[0].far, 72.5);
    QCOMPARE(HomePageState::wwifidata.size(), std::size_t(1)); // the reset's placeholder
}

void TestArchive::damagedFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<QString>("reason");
    // Plain text repeated 300 times, so the file does not begin the way an SQLite database does.
    QTest::newRow("not a database") << QByteArray("day,co2\n5-3-2024,612\n").repeated(300) << "not a database";
    // An empty damage tells the test to build a sound archive and spoil one of its pages instead.
    QTest::newRow("broken page") << QByteArray() << "integrity check";
}

void TestArchive::damagedFileIsMovedAside()
{
    QFETCH(QByteArray, damage);
    QFETCH(QString, reason);
    const QString path = archivePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (damage.isEmpty()) {
        // A sound archive of many pages, then garbage over one in the middle.
        {
            ArchiveStore store;
            QCOMPARE(store.open(path, ArchiveStore::Mode::Write), ArchiveStore::OpenResult::Opened);
            std::vector<ArchiveRow> rows;
            for (int i = 0; i < 20000; ++i)
                rows.push_back(row(base + i * second, 400 + i % 500));
            QVERIFY(store.append(rows));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // More than 40 pages of 4,096 bytes, so the page written over lies well inside the file.
        QVERIFY(file.size() > 40 * 4096);
        // Starts eight bytes into the 21st page and overwrites 2,000 bytes, all within that page.
        file.seek(20 * 4096 + 8);
        file.write(QByteArray(2000, '\x5a'));
        file.close();
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damage);
        file.close();
    }
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The damaged bytes as they are now; they are compared below with the copy moved aside, which
    // must be identical.
    const QByteArray before = original.readAll();
    original.close();

    StreamCapture stderrCapture(stderr);
    Archive archive;
    archive.open(path);
    // Appended while the open is still under way; it ends up in the fresh archive.
    archive.append(row(base, 777));
    const ArchiveSpan span = QCoro::waitFor(archive.read(base - day, base + day, false));
    stderrCapture.restore();
    QCOMPARE(archive.state(), Archive::State::Writable);
    // Only the new reading: nothing from the damaged file is carried into the new one.
    QCOMPARE(span.rows.size(), std::size_t(1));
    QCOMPARE(span.rows[0].co2, 777);
    const QStringList lines = stderrCapture.lines();
    // A single line covers the whole damage, naming the path, the reason and the copy.
    QVERIFY2(lines.size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(lines[0].startsWith(QStringLiteral("Archive: %1 is damaged (").arg(path)), qPrintable(lines[0]));
    QVERIFY2(lines[0].contains(reason), qPrintable(lines[0]));
    const QString copy = archive.status().damagedCopy;
    // The copy's name is the path followed by .damaged- and eight digits, a dash and six digits.
    QVERIFY2(QRegularExpression(QStringLiteral("^%1\\.damaged-\\d{8}-\\d{6}$").arg(QRegularExpression::escape(path)))
                 .match(copy)
                 .hasMatch(),
        qPrintable(copy));
    QVERIFY2(
        lines[0].endsWith(QStringLiteral("moved aside to %1, a new archive started").arg(copy)), qPrintable(lines[0]));
    QFile aside(copy);
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), before);
}

void TestArchive::damagedTwiceKeepsEachCopy()
{
    const QString path = archivePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QStringList copies;
    // Two different damages, each with its own -wal file written beside the database.
    for (const QByteArray& damage : { QByteArray("first damage ").repeated(400), QByteArray("second").repeated(700) }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damage);
        file.close();
        // A log of its own goes along with each.
        QFile wal(path + QStringLiteral("-wal"));
        QVERIFY(wal.open(QIODevice::WriteOnly));
        wal.write(damage.left(100));
        wal.close();
        Archive archive;
        archive.open(path);
        // settled waits for the open to finish, including the handling of the damage.
        QCoro::waitFor(archive.settled());
        QCOMPARE(archive.state(), Archive::State::Writable);
        copies << archive.status().damagedCopy;
        QFile kept(copies.back());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The copy holds this round's damage, and its -wal copy holds the 100 bytes written for
        // it.
        QCOMPARE(kept.readAll(), damage);
        QFile keptWal(copies.back() + QStringLiteral("-wal"));
        QVERIFY(keptWal.open(QIODevice::ReadOnly));
        QCOMPARE(keptWal.readAll(), damage.left(100));
        // On screen too, by the copy's name.
        const QString line = ArchiveStatusLine::lineFor(archive.status());
        QCOMPARE(line,
            QStringLiteral("archive damaged: moved aside to %1, a new one started")
                .arg(QFileInfo(copies.back()).fileName()));
    }
    QCOMPARE(copies.size(), 2);
    // The second damage gets a name of its own instead of overwriting the first copy, whose bytes
    // are checked next.
    QVERIFY2(copies[0] != copies[1], qPrintable(copies.join(QLatin1Char(' '))));
    QFile first(copies[0]);
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), QByteArray("first damage ").repeated(400));
}

void TestArchive::unwritableIsReportedOnceAndResumes_data()
{
    QTest::addColumn<bool>("whileRunning");
    QTest::newRow("folder not writable at opening") << false;
    QTest::newRow("file not writable while running") << true;
}

void TestArchive::unwritableIsReportedOnceAndResumes()
{
    QFETCH(bool, whileRunning);
    const QString folder = QFileInfo(archivePath()).absolutePath();
    QDir().mkpath(folder);
    StreamCapture stderrCapture(stderr);
    Archive archive;
    // A zero retry interval lets the commit that follows the lifted protection try again straight
    // away.
    archive.setRetryInterval(0ms);
    std::vector<std::unique_ptr<WriteProtection>> protections;
    if (whileRunning) {
        archive.open(archivePath());
        // One reading written before the protection, while the file can still be written.
        archive.append(row(base - second, 499));
        // An empty read waits for the open and the append to finish.
        QCoro::waitFor(archive.read(base, base, false));
        QCOMPARE(archive.state(), Archive::State::Writable);
        // As a full disk does: every write into the file fails.
        for (const QString& part : { QString(), QStringLiteral("-wal") })
            protections.push_back(std::make_unique<WriteProtection>(archivePath() + part));
    } else {
        // The folder is protected before the open, so the file cannot even be created.
        protections.push_back(std::make_unique<WriteProtection>(folder));
        archive.open(archivePath());
    }
    // If the system still allows the write, the failure cannot be produced and the test is
    // skipped.
    if (protections.front()->canWrite())
        QSKIP("this system lets the test write into a protected file");

    // Five readings, each followed by a commit that fails; the failure must be reported once, not
    // five times.
    for (int i = 0; i < 5; ++i) {
        archive.append(row(base + i * second, 500 + i));
        archive.commit();
    }
    QCoro::waitFor(archive.settled());
    QCOMPARE(archive.state(), Archive::State::Failed);
    // The file exists only when it was created before the protection.
    QCOMPARE(QFile::exists(archivePath()), whileRunning);

    // Lifts every protection.
    protections.clear();
    archive.append(row(base + 5 * second, 505));
    archive.commit();
    QTRY_COMPARE(archive.state(), Archive::State::Writable);
    const ArchiveSpan span = QCoro::waitFor(archive.read(base - day, base + day, false));
    stderrCapture.restore();
    // Nothing appended meanwhile is lost.
    QCOMPARE(span.rows.size(), std::size_t(whileRunning ? 7 : 6));
    QCOMPARE(span.rows.back().co2, 505);
    const QStringList lines = stderrCapture.lines();
    // Two lines in all: one when writing first fails and one when it works again.
    QVERIFY2(lines.size() == 2, qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(
        lines[0].startsWith(QStringLiteral("Archive: cannot write to %1 (").arg(archivePath())), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("Archive: writing to %1 again").arg(archivePath()));
}

void TestArchive::secondInstanceReadsButDoesNotWrite()
{
    Archive first;
    first.open(archivePath());
    first.append(row(base, 600));
    // A one-microsecond read waits for the open and the append, after which this archive is the
    // writer.
    QCoro::waitFor(first.read(base, base + 1, false));
    QCOMPARE(first.state(), Archive::State::Writable);

    StreamCapture stderrCapture(stderr);
    Archive reader;
    reader.open(archivePath());
    // The second Archive in the same process finds the file taken and only reads it.
    QTRY_COMPARE(reader.state(), Archive::State::ReadOnly);
    // Offered to the reader, which must not write it.
    reader.append(row(base + second, 700));
    reader.commit();
    first.append(row(base + 2 * second, 800));
    first.commit();
    QCoro::waitFor(first.settled());
    // Minute summaries read through the reader show one minute with the first archive's two
    // readings, 600 and 800, so the reader's 700 never reached the file.
    const ArchiveSpan seen = QCoro::waitFor(reader.read(base, base + day, true));
    stderrCapture.restore();

    QCOMPARE(seen.minutes.size(), std::size_t(1));
    QCOMPARE(seen.minutes[0].count, 2);
    QCOMPARE(seen.minutes[0].co2.max, 800.0);
    const ArchiveSpan written = QCoro::waitFor(first.read(base, base + day, false));
    QCOMPARE(written.rows.size(), std::size_t(2));
    const QStringList lines = stderrCapture.lines();
    // One line, naming this process's own id, since the writer is in the same process.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QStringLiteral("Archive: %1 is written by another running instance (process %2)")
                                     .arg(archivePath())
                                     .arg(QCoreApplication::applicationPid())),
        qPrintable(lines[0]));
}

void TestArchive::killedProgramLosesAtMostTheLastSecond()
{
    const QString simulator = qEnvironmentVariable("CO2_SENSOR_SIM");
    // The test is skipped unless the environment names an executable simulator; CO2_SENSOR_BIN is
    // the program under test and must exist.
    if (simulator.isEmpty() || !QFileInfo(simulator).isExecutable())
        QSKIP("CO2_SENSOR_SIM does not name the sensor simulator (ctest sets it)");
    QVERIFY2(QFileInfo(QStringLiteral(CO2_SENSOR_BIN)).isExecutable(), CO2_SENSOR_BIN);

    QProcess sim;
    const QString simAddress = startSimulator(sim, simulator, {});
    // Without an address the test ends here.
    if (simAddress.isEmpty())
        return;

    // Throwaway settings pointed at the simulator and a throwaway data folder.
    const ProgramHome home = programHome(m_dir->path(), simAddress);
    QVERIFY(home.settingsWritten);
    const QProcessEnvironment& environment = home.environment;
    const QString& path = home.archivePath;
    // Both lambdas work in epoch microseconds, the unit of the archive's keys, so their results
    // compare directly.
    const auto newest = [&home] { return home.newest(); };
    const auto nowUs = [] { return QDateTime::currentMSecsSinceEpoch() * 1000; };

    // Killed at different points of the commit second.
    qint64 kept = 0;
    // Run lengths 350 ms apart, so the kill lands at a different point within the second each
    // time.
    for (const int runFor : { 1500, 1850, 2200, 2550 }) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(CO2_SENSOR_BIN), {});
        QVERIFY(program.waitForStarted());
        const qint64 started = nowUs();
        // Waits until the file holds a reading newer than this run's start, so this run has
        // committed at least once.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path) && newest() > started, 10000);
        QTest::qWait(runFor);
        ::kill(pid_t(program.processId()), SIGKILL);
        const qint64 killed = nowUs();
        QVERIFY(program.waitForFinished(5000));
        // SIGKILL gives the program no chance to finish a commit or to close the file.
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        // No Archive: line on stderr: the file left by the previous kill opened without any
        // archive complaint.
        QVERIFY2(!errors.contains(QStringLiteral("Archive:")), qPrintable(errors));

        Peek peek(path);
        // SQLite's own check of the whole file after the kill.
        QCOMPARE(peek.column(QStringLiteral("PRAGMA integrity_check")), QStringList { "ok" });
        const qint64 last = peek.value(QStringLiteral("SELECT max(t) FROM readings")).toLongLong();
        // The newest reading kept is at most 2.5 s older than the kill.
        QVERIFY2(killed - last <= 2500 * 1000, qPrintable(QString::number((killed - last) / 1000)));
        const qint64 count = peek.value(QStringLiteral("SELECT count(*) FROM readings")).toLongLong();
        // Each run adds readings to those of the runs before it.
        QVERIFY2(count > kept, qPrintable(QString::number(count)));
        kept = count;
    }
    sim.terminate();
    sim.waitForFinished(5000);
}

void TestArchive::readingsOfOneInstantTakeNeighbouringKeys_data()
{
    QTest::addColumn<int>("taken"); // keys already in the file from base on
    QTest::addColumn<int>("count"); // readings appended, all stamped base
    QTest::newRow("one answer of 10,000") << 0 << 10'000;
    // A run of 5,000 taken keys starting at base, so the three readings at base go after it, at
    // base + 5,000 to base + 5,002.
    QTest::newRow("clock back into a run of taken keys") << 5'000 << 3;
}

void TestArchive::readingsOfOneInstantTakeNeighbouringKeys()
{
    QFETCH(int, taken);
    QFETCH(int, count);
    QDir().mkpath(QFileInfo(archivePath()).absolutePath());
    ArchiveStore store;
    QCOMPARE(store.open(archivePath(), ArchiveStore::Mode::Write), ArchiveStore::OpenResult::Opened);
    std::vector<ArchiveRow> before;
    // Keys base to base + taken - 1, one microsecond apart.
    for (int i = 0; i < taken; ++i)
        before.push_back(row(base + i, 400));
    QVERIFY(store.append(before));
    std::vector<ArchiveRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(row(base, 1000 + i));
    QVERIFY(store.append(rows));
    const std::vector<ArchiveRow> stored = store.rows(base, base + day);
    QCOMPARE(stored.size(), std::size_t(taken + count));
    // Every reading kept, in order, each on the next free microsecond.
    for (int i = 0; i < taken + count; ++i) {
        // With 5,000 taken and 3 appended, entries 0 to 4,999 keep their keys and CO2 400, while
        // entries 5,000 to 5,002 sit at base + 5,000 onward with CO2 1000 to 1002.
        QCOMPARE(stored[std::size_t(i)].timeUs, base + i);
        QCOMPARE(stored[std::size_t(i)].co2, i < taken ? 400 : 1000 + (i - taken));
    }
}

void TestArchive::oneCommitAtATimeTakesAllPending()
{
    Archive archive;
    archive.open(archivePath());
    // The open is finished first, so the commit below really writes.
    QCoro::waitFor(archive.settled());
    // Counts the commits that finish.
    QSignalSpy commits(&archive, &Archive::committed);
    archive.append(row(base, 500));
    archive.commit();
    // The first commit has started and not yet finished.
    QVERIFY(archive.commitInFlight());
    // Ticks while it is under way post nothing; what they would have taken
    // goes with one commit right after it.
    archive.append(row(base + second, 501));
    archive.commit();
    archive.append(row(base + 2 * second, 502));
    archive.commit();
    // Two commits only: the first, and then one carrying both readings appended while the first
    // ran.
    QTRY_COMPARE(commits.count(), 2);
    QVERIFY(!archive.commitInFlight());
    // Nothing is left waiting.
    QCOMPARE(archive.unwritten(), 0);
    const ArchiveSpan span = QCoro::waitFor(archive.read(base, base + day, false));
    QCOMPARE(span.rows.size(), std::size_t(3));
    // The read started no third commit.
    QCOMPARE(commits.count(), 2);
}

void TestArchive::secondInstanceTakesOverAndItsLineGoes()
{
    // Held in a unique_ptr so that reset can end this writer part way through the test.
    auto writer = std::make_unique<Archive>();
    writer->open(archivePath());
    writer->append(row(base, 600));
    QCoro::waitFor(writer->read(base, base + 1, false));
    QCOMPARE(writer->state(), Archive::State::Writable);

    StreamCapture stderrCapture(stderr);
    Archive other;
    other.setRetryInterval(0ms);
    // The screen shows the shared archive's status, so the shared archive must be this one.
    Archive::setShared(&other);
    const std::unique_ptr<Screen5> screen = shownScreen5();
    other.open(archivePath());
    QTRY_COMPARE(other.state(), Archive::State::ReadOnly);
    // The Charts screen says so, to screen readers too.
    const ArchiveStatusLine* line = screen->archiveStatusLine();
    QTRY_VERIFY(line->isVisible());
    QVERIFY2(line->text().startsWith(QStringLiteral("archive read-only: another window of this program writes it")),
        qPrintable(line->text()));
    QCOMPARE(line->accessibleName(), line->text());
    // Still only reading while the writer runs.
    other.commit();
    QCoro::waitFor(other.settled());
    QCOMPARE(other.state(), Archive::State::ReadOnly);

    // Destroying the writer releases the file.
    writer.reset();
    // The next commit tick takes the lock: readings from then on are kept.
    QTRY_COMPARE(other.state(), Archive::State::Writable);
    // Once the archive is writable again, the status line hides.
    QTRY_VERIFY(!line->isVisible());
    other.append(row(base + 5 * second, 605));
    const ArchiveSpan span = QCoro::waitFor(other.read(base, base + day, false));
    stderrCapture.restore();
    // The writer's 600 and the 605 appended after the takeover.
    QCOMPARE(span.rows.size(), std::size_t(2));
    QCOMPARE(span.rows.back().co2, 605);
    const QStringList lines = stderrCapture.lines();
    // Two lines: the read-only notice and the takeover.
    QVERIFY2(lines.size() == 2, qPrintable(lines.join(QLatin1Char('\n'))));
    QCOMPARE(lines[1], QStringLiteral("Archive: the other instance ended; this one writes %1 now").arg(archivePath()));
}

void TestArchive::readOnlyArchiveIsShownAndResumes_data()
{
    QTest::addColumn<QString>("protectedPart"); // "" for the database itself
    QTest::newRow("read-only database") << QString();
    QTest::newRow("read-only index file left behind") << QStringLiteral("-shm");
}

void TestArchive::readOnlyArchiveIsShownAndResumes()
{
    QFETCH(QString, protectedPart);
    {
        Archive archive;
        archive.open(archivePath());
        archive.append(row(base, 610));
        // Creates the archive with one reading and closes it at the brace, before any protection
        // is applied.
        QCoro::waitFor(archive.read(base, base + 1, false));
    }
    const QString target = archivePath() + protectedPart;
    // A side file has to exist before it can be protected; opening it write-only creates it empty.
    if (!protectedPart.isEmpty()) {
        QFile side(target);
        QVERIFY(side.open(QIODevice::WriteOnly));
    }
    auto protection = std::make_unique<WriteProtection>(target);
    if (protection->canWrite())
        QSKIP("this system lets the test write into a read-only file");

    StreamCapture stderrCapture(stderr);
    Archive archive;
    archive.setRetryInterval(0ms);
    archive.open(archivePath());
    // What it holds is still shown.
    const ArchiveSpan shown = QCoro::waitFor(archive.read(base - day, base + day, false));
    // Failed after the open, yet the read above still returned the stored reading.
    QCOMPARE(archive.state(), Archive::State::Failed);
    QCOMPARE(shown.rows.size(), std::size_t(1));
    archive.append(row(base + second, 611));
    archive.append(row(base + 2 * second, 612));
    archive.commit();
    // Two readings are held, not written.
    QTRY_COMPARE(archive.status().waiting, 2);
    const ArchiveStatus status = archive.status();
    QVERIFY(status.readable);
    const QString text = ArchiveStatusLine::lineFor(status);
    QVERIFY2(text.startsWith(QStringLiteral("archive read-only: ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("(2 readings waiting)")), qPrintable(text));
    // The file that is the problem, by name.
    if (!protectedPart.isEmpty())
        QVERIFY2(status.reason.contains(target), qPrintable(status.reason));

    // Lifts the protection; the next commit writes the held readings.
    protection.reset();
    archive.commit();
    QTRY_COMPARE(archive.state(), Archive::State::Writable);
    const ArchiveSpan span = QCoro::waitFor(archive.read(base - day, base + day, false));
    stderrCapture.restore();
    // The first reading and the two held ones.
    QCOMPARE(span.rows.size(), std::size_t(3));
    QCOMPARE(span.rows.back().co2, 612);
    // The status line is empty once the archive is writable.
    QVERIFY(ArchiveStatusLine::lineFor(archive.status()).isEmpty());
    const QStringList lines = stderrCapture.lines();
    QVERIFY2(lines.size() == 2, qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(
        lines[0].startsWith(QStringLiteral("Archive: cannot write to %1 (").arg(archivePath())), qPrintable(lines[0]));
    if (!protectedPart.isEmpty())
        QVERIFY2(lines[0].contains(target), qPrintable(lines[0]));
}

void TestArchive::fullDiskHoldsReadingsAndResumes()
{
    Archive archive;
    archive.setRetryInterval(0ms);
    archive.open(archivePath());
    archive.append(row(base, 620));
    QCoro::waitFor(archive.read(base, base + 1, false));
    QCOMPARE(archive.state(), Archive::State::Writable);

    // As a full disk does, without a mount: no file of this process may
    // grow past its size now (the signal that would end the process is
    // ignored, so the write fails instead).
    const qint64 largest = std::max(QFileInfo(archivePath()).size(), QFileInfo(archivePath() + "-wal").size());
    rlimit saved {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail instead of killing the test process; the
    // previous handler is kept so it can be restored.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = rlim_t(largest + 4096);
    // The limit applies to every file this process writes, not only the archive.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<ArchiveRow> flood;
    // Twenty thousand readings a millisecond apart, far more than 4,096 bytes can hold.
    for (int i = 1; i <= 20'000; ++i)
        archive.append(row(base + i * 1000, 400 + i % 900));
    archive.commit();
    // The commit fails at the limit.
    QTRY_COMPARE(archive.state(), Archive::State::Failed);
    const ArchiveStatus status = archive.status();
    // The limit and the signal handling are restored before the remaining checks.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, previousHandler);
    // All 20,000 readings are still held; none was dropped.
    QCOMPARE(status.waiting, 20'000);
    const QString text = ArchiveStatusLine::lineFor(status);
    QVERIFY2(text.startsWith(QStringLiteral("archive cannot be written: ")), qPrintable(text));
    // The count is shown with a thousands separator.
    QVERIFY2(text.contains(QStringLiteral("(20,000 readings waiting)")), qPrintable(text));

    // The same held readings, now with room to write them.
    archive.commit();
    QTRY_COMPARE(archive.state(), Archive::State::Writable);
    const ArchiveSpan span = QCoro::waitFor(archive.read(base - day, base + day, false));
    // The first reading plus the 20,000 held ones.
    QCOMPARE(span.rows.size(), std::size_t(20'001));
    QCOMPARE(archive.unwritten(), 0);
}

void TestArchive::heldReadingsAreCappedAndCounted()
{
    const QString folder = QFileInfo(archivePath()).absolutePath();
    QDir().mkpath(folder);
    WriteProtection protection(folder);
    if (protection.canWrite())
        QSKIP("this system lets the test write into a protected folder");
    StreamCapture stderrCapture(stderr);
    // The worker is called directly, so open and commit return their status at once.
    ArchiveWorker worker;
    QCOMPARE(worker.open(archivePath()).state, ArchiveState::Failed);
    // 1,204 more rows than the worker holds at most.
    std::vector<ArchiveRow> rows(ArchiveWorker::maxHeldRows + 1204, row(base, 640));
    const ArchiveStatus status = worker.commit(std::move(rows), base, ArchiveStore::Pruning::Allowed);
    stderrCapture.restore();
    // Readings are held up to the cap, and the rest are counted as dropped.
    QCOMPARE(status.waiting, qint64(ArchiveWorker::maxHeldRows));
    QCOMPARE(status.dropped, 1204);
    QVERIFY2(ArchiveStatusLine::lineFor(status).endsWith(QStringLiteral("; 1,204 readings could not be kept")),
        qPrintable(ArchiveStatusLine::lineFor(status)));
    const QStringList lines = stderrCapture.lines();
    // Two lines: the write failure and the count of dropped readings.
    QVERIFY2(lines.size() == 2 && lines[1].contains(QStringLiteral("dropped")), qPrintable(lines.join('\n')));
}

void TestArchive::quitCountsWhatWasNotWritten()
{
    const QString folder = QFileInfo(archivePath()).absolutePath();
    QDir().mkpath(folder);
    WriteProtection protection(folder);
    if (protection.canWrite())
        QSKIP("this system lets the test write into a protected folder");
    StreamCapture stderrCapture(stderr);
    {
        Archive archive;
        archive.open(archivePath());
        for (int i = 0; i < 3; ++i)
            archive.append(row(base + i * second, 650));
        // The first three readings fail to write and stay held.
        archive.commit();
        // One more reading, appended after the commit and never committed.
        archive.append(row(base + 3 * second, 653));
    }
    stderrCapture.restore();
    const QStringList lines = stderrCapture.lines();
    QVERIFY2(lines.size() == 2, qPrintable(lines.join('\n')));
    // Closing with readings held reports all four: the three whose commit failed and the one never
    // committed.
    QCOMPARE(
        lines[1], QStringLiteral("Archive: 4 readings were not written: %1 could not be written").arg(archivePath()));
}

void TestArchive::readingsBeforeTheOpenWaitForIt_data()
{
    QTest::addColumn<bool>("opened"); // the open comes, or the program quits first
    QTest::newRow("opened after the first frame") << true;
    QTest::newRow("quit before the first frame") << false;
}

// The program opens its archive once its first frame is painted; on a busy
// machine a poll can be answered before that.
void TestArchive::readingsBeforeTheOpenWaitForIt()
{
    QFETCH(bool, opened);
    StreamCapture stderrCapture(stderr);
    {
        Archive archive;
        archive.append(row(base, 600)); // not told of an open to come: let go
        // Names the path to open later without opening it; the state becomes Opening, so appends
        // from now on are held.
        archive.openLater(archivePath());
        QCOMPARE(archive.state(), Archive::State::Opening);
        archive.append(row(base + second, 601));
        archive.append(row(base + 2 * second, 602));
        // open on the same path is the open that openLater announced.
        if (opened) {
            archive.open(archivePath());
            archive.append(row(base + 3 * second, 603));
            QTRY_COMPARE(archive.state(), Archive::State::Writable);
        }
    }
    stderrCapture.restore();
    // No stderr lines in either case.
    QCOMPARE(stderrCapture.lines(), QStringList());
    // Peek runs after the Archive has gone; 601 and 602 reach the file in both cases, so quitting
    // before the open still writes the held readings.
    Peek peek(archivePath());
    const QStringList expected = opened ? QStringList { "601", "602", "603" } : QStringList { "601", "602" };
    QCOMPARE(peek.column(QStringLiteral("SELECT co2 FROM readings ORDER BY t")), expected);
}

void TestArchive::secondProgramWritesOnceTheFirstEnds()
{
    const QString simulator = qEnvironmentVariable("CO2_SENSOR_SIM");
    if (simulator.isEmpty() || !QFileInfo(simulator).isExecutable())
        QSKIP("CO2_SENSOR_SIM does not name the sensor simulator (ctest sets it)");
    QProcess sim;
    const QString simAddress = startSimulator(sim, simulator, {});
    if (simAddress.isEmpty())
        return;
    const ProgramHome home = programHome(m_dir->path(), simAddress);
    QVERIFY(home.settingsWritten);
    const QProcessEnvironment& environment = home.environment;
    const QString& path = home.archivePath;
    const auto newest = [&home] { return home.newest(); };
    const auto nowUs = [] { return QDateTime::currentMSecsSinceEpoch() * 1000; };

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(CO2_SENSOR_BIN), {});
    QVERIFY(first.waitForStarted());
    // The first program is now writing.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path) && newest() > 0, 10000);
    QProcess later;
    later.setProcessEnvironment(environment);
    later.start(QStringLiteral(CO2_SENSOR_BIN), {});
    QVERIFY(later.waitForStarted());
    QByteArray laterErrors;
    // readAllStandardError drains what it returns, so the text is gathered across retries until
    // the notice appears.
    QTRY_VERIFY_WITH_TIMEOUT(
        (laterErrors += later.readAllStandardError()).contains("is written by another running instance"), 10000);

    ::kill(pid_t(first.processId()), SIGKILL);
    // The kill time in epoch microseconds, so archive keys after it can only come from the second
    // program.
    const qint64 killed = nowUs();
    QVERIFY(first.waitForFinished(5000));
    // Only the second one can have written these.
    QTRY_VERIFY_WITH_TIMEOUT(newest() > killed, 10000);
    // The second program took over within ten seconds of the kill.
    QVERIFY2(nowUs() - killed < 10'000'000, qPrintable(QString::number((nowUs() - killed) / 1000)));
    later.terminate();
    QVERIFY(later.waitForFinished(5000));
    sim.terminate();
    sim.waitForFinished(5000);
}

void TestArchive::supersededReadIsDroppedPartWay_data()
{
    QTest::addColumn<bool>("perMinute");
    QTest::newRow("full rows") << false;
    QTest::newRow("minutes") << true;
}

void TestArchive::supersededReadIsDroppedPartWay()
{
    QFETCH(bool, perMinute);
    // Far more rows than one batch: the long read has many chances to stop.
    constexpr qint64 count = 40 * ArchiveStore::batchRows;
    std::vector<ArchiveRow> rows;
    // One reading a second, ending a second before base. Since base is a minute start, the rows
    // cover (count + 59) / 60 minutes: for example, 100 rows would fill the last minute and 40
    // seconds of the one before it, which is two minutes.
    for (qint64 i = 0; i < count; ++i)
        rows.push_back(row(base - count * second + i * second, 400 + i % 100));
    QVERIFY(QDir().mkpath(QFileInfo(archivePath()).absolutePath()));
    // The same rows go into the archive's own file, read through Archive below, and into a
    // separate file for the direct store checks.
    for (const QString& path : { archivePath(), m_dir->path() + QStringLiteral("/store.sqlite") }) {
        ArchiveStore store;
        QCOMPARE(store.open(path, ArchiveStore::Mode::Write), ArchiveStore::OpenResult::Opened);
        QVERIFY(store.append(rows));
    }
    {
        ArchiveStore store;
        QCOMPARE(store.open(m_dir->path() + QStringLiteral("/store.sqlite"), ArchiveStore::Mode::Write),
            ArchiveStore::OpenResult::Opened);

        // A ticket already superseded reads nothing at all.
        ReadLane lane;
        // Taking a second ticket from the same lane supersedes the first.
        const ReadTicket old = lane.next();
        lane.next();
        // With that ticket, each read stops before returning anything and records Superseded as
        // its failure.
        QVERIFY(store.rows(base - day, base, old).empty());
        QCOMPARE(store.readFailure(), ArchiveReadFailure::Superseded);
        QVERIFY(store.minutes(base - day, base, ArchiveStore::minuteUs, old).empty());
        QCOMPARE(store.readFailure(), ArchiveReadFailure::Superseded);
        qint64 visited = 0;
        store.eachCo2(
            base - day, base, [&visited](qint64, double) { ++visited; }, old);
        QCOMPARE(visited, 0);
        QCOMPARE(store.readFailure(), ArchiveReadFailure::Superseded);
        // Retention after it reads all it needs: the ticket went with the read.
        while (store.retentionStep(base)) { }
        // All rows are summarised up to base, the start of the minute after the last reading.
        QCOMPARE(store.summarisedToUs(), base);
        QCOMPARE(qint64(store.minutes(base - day, base).size()), (count + 59) / 60);
    }

    Archive archive;
    archive.open(archivePath());
    ReadLane lane;
    // The whole span, then, before it can end, the range is switched away:
    // the newer read supersedes it.
    const auto readAll = [&](const ReadTicket& ticket) {
        return perMinute ? archive.read(base - day, base, std::chrono::minutes(1), ticket)
                         : archive.read(base - day, base, false, ticket);
    };
    // Started first, over the whole day.
    QCoro::Task<ArchiveSpan> old = readAll(lane.next());
    // Started second, with the newer ticket, over the last ten seconds: base - 10 s to base - 1 s,
    // ten rows.
    QCoro::Task<ArchiveSpan> latest = archive.read(base - 10 * second, base, false, lane.next());
    // The newer read is awaited first; the older one is then found dropped part way, with fewer
    // results than the whole and a non-empty error.
    const ArchiveSpan newer = QCoro::waitFor(std::move(latest));
    const ArchiveSpan dropped = QCoro::waitFor(std::move(old));
    QCOMPARE(newer.failure, ArchiveReadFailure::None);
    QCOMPARE(newer.rows.size(), std::size_t(10));
    QCOMPARE(dropped.failure, ArchiveReadFailure::Superseded);
    QVERIFY(!dropped.error.isEmpty());
    // The whole read: (count + 59) / 60 minute summaries, or one row per reading.
    const std::size_t whole = perMinute ? std::size_t((count + 59) / 60) : std::size_t(count);
    const std::size_t got = perMinute ? dropped.minutes.size() : dropped.rows.size();
    QVERIFY2(got < whole, qPrintable(QStringLiteral("%1 of %2").arg(got).arg(whole)));
    // Read again with a ticket that stays the latest, it is whole.
    const ArchiveSpan again = QCoro::waitFor(readAll(lane.next()));
    QCOMPARE(again.failure, ArchiveReadFailure::None);
    QCOMPARE(perMinute ? again.minutes.size() : again.rows.size(), whole);
}

void TestArchive::rangeReadsAnswerWhatTheyDraw_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("part");
    // The chart's buckets, the carpet's cells, the hours above the levels.
    QTest::newRow("7 days, chart") << int(ChartRange::Week) << QStringLiteral("chart");
    QTest::newRow("7 days, levels") << int(ChartRange::Week) << QStringLiteral("levels");
    QTest::newRow("30 days, chart") << int(ChartRange::Month) << QStringLiteral("chart");
    QTest::newRow("30 days, carpet") << int(ChartRange::Month) << QStringLiteral("carpet");
    QTest::newRow("30 days, levels") << int(ChartRange::Month) << QStringLiteral("levels");
    QTest::newRow("year, chart") << int(ChartRange::Year) << QStringLiteral("chart");
    QTest::newRow("year, carpet") << int(ChartRange::Year) << QStringLiteral("carpet");
}

void TestArchive::rangeReadsAnswerWhatTheyDraw()
{
    QFETCH(int, range);
    QFETCH(QString, part);
    ArchiveStore store;
    QCOMPARE(store.open(m_dir->path() + QStringLiteral("/store.sqlite"), ArchiveStore::Mode::Write),
        ArchiveStore::OpenResult::Opened);
    // 31 days, two readings a minute at uneven seconds, CO2 through both
    // levels every few hours; all of it summarised but the current minute.
    const qint64 hour = 60 * minute;
    // now lies 31 seconds into a minute, so in the current minute it has passed :07 but not :41.
    const qint64 now = base + 17 * hour + 23 * minute + 31 * second;
    // The readings start at the minute 31 days before now.
    const qint64 start = ArchiveStore::minuteStart(now - 31 * day);
    std::vector<ArchiveRow> rows;
    for (qint64 m = start, i = 0; m <= now; m += minute, ++i) {
        for (const qint64 at : { 7 * second, 41 * second }) {
            // In the current minute only the reading at :07 is taken; the one at :41 would fall
            // after now.
            if (m + at > now)
                break;
            // CO2 runs over 420 to 1519, crossing 600 and 1000 as i and the second vary; humidity
            // cycles over 30 to 69.9 and temperature over 18 to 26.9.
            const qint64 co2 = 420 + (i * 53 + at / second * 29) % 1100;
            rows.push_back(row(m + at, co2, 30.0 + double((i + at) % 400) / 10.0, 18.0 + double(i % 90) / 10.0));
        }
    }
    QVERIFY(store.append(rows));
    // Paused pruning keeps every row while summarising, so the full rows stay for comparison.
    while (store.retentionStep(now, ArchiveStore::Pruning::Paused)) { }
    // Summaries end at the start of the current minute.
    QCOMPARE(store.summarisedToUs(), ArchiveStore::minuteStart(now));

    // The chosen range's span in microseconds; from lies that far before now.
    const qint64 spanUs = ChartRanges::info(ChartRange(range)).spanUs;
    const qint64 from = now - spanUs;
    // Each row answered can be a point drawn (a pixel column of a curve
    // takes four: first, lowest, highest, last) on a 1280-pixel window, and
    // none answers more rows than the span has buckets. The hours above the
    // levels also read no more: 43,200 minutes before.
    constexpr qint64 drawable = 4 * 1280;
    // What the full rows say, minute by minute.
    const qint64 firstMinute = -Numbers::floorDiv(-from, minute) * minute;
    std::vector<ArchiveRow> spanRows;
    for (const ArchiveRow& r : rows)
        if (ArchiveStore::minuteStart(r.timeUs) >= firstMinute)
            spanRows.push_back(r);
    // The reference: minute summaries made straight from the rows, without the database.
    const std::vector<ArchiveMinute> fullMinutes = ArchiveSummaries::summarise(spanRows);

    if (part == QStringLiteral("levels")) {
        // The levels view buckets a span this long by the hour.
        const qint64 bucket = LevelsWindow::bucketMinutesFor(from, now) * minute;
        QCOMPARE(bucket, hour);
        // The end of now + 1 µs makes the span include now itself; 600 and 1000 are the two CO2
        // levels counted.
        const std::vector<ArchiveLevelBucket> buckets = store.levelBuckets(from, now + 1, bucket, { 600, 1000 });
        // The buckets at both ends may be partial, and the current minute
        // comes from its rows (two here).
        QVERIFY2(store.rowsRead() <= spanUs / bucket + 4, qPrintable(QString::number(store.rowsRead())));
        // Per-day tallies against the same two levels, 600 and 1000, fed first from the read
        // buckets and then from the full-row minutes.
        DailyLevels read(600, 1000);
        for (const ArchiveLevelBucket& b : buckets)
            read.add(b);
        DailyLevels full(600, 1000);
        for (const ArchiveMinute& m : fullMinutes)
            full.add(m);
        const std::vector<DailyLevels::Day> readDays = read.days();
        const std::vector<DailyLevels::Day> fullDays = full.days();
        QCOMPARE(readDays.size(), fullDays.size());
        for (std::size_t d = 0; d < readDays.size(); ++d) {
            QCOMPARE(readDays[d].date, fullDays[d].date);
            QCOMPARE(readDays[d].minutesAboveYellow, fullDays[d].minutesAboveYellow);
            QCOMPARE(readDays[d].minutesAboveRed, fullDays[d].minutesAboveRed);
            QCOMPARE(readDays[d].minutesRecorded, fullDays[d].minutesRecorded);
            QCOMPARE(readDays[d].readings, fullDays[d].readings);
            QCOMPARE(readDays[d].max, fullDays[d].max);
            // Added up in another order: equal to rounding.
            QCOMPARE(readDays[d].mean(), fullDays[d].mean());
        }
        // The data reach both levels, so the comparisons above were not between empty days.
        QVERIFY(read.total().minutesAboveRed > 0);
        QVERIFY(read.total().minutesAboveYellow > read.total().minutesAboveRed);
        return;
    }
    // The carpet's cell size for the range, or else the chart's bucket for it.
    const qint64 bucket = part == QStringLiteral("carpet") ? CarpetWindow::cellMinutesFor(ChartRange(range)) * minute
                                                           : RangeWindow(ChartRange(range), {}).bucketUs();
    const std::vector<ArchiveMinute> found = store.minutes(from, now + 1, bucket);
    // The chart and the carpet answer no more buckets than they draw; they
    // still read the stored summaries row by row, as SQLite's GROUP BY
    // costs more than it saves.
    QVERIFY(qint64(found.size()) <= std::min(drawable, spanUs / bucket + 4));
    // The reference buckets: the full-row minutes merged with the same bucket size.
    const std::vector<ArchiveMinute> expected = ArchiveSummaries::merge(fullMinutes, bucket);
    QCOMPARE(found.size(), expected.size());
    for (std::size_t b = 0; b < found.size(); ++b) {
        QCOMPARE(found[b].minuteUs, expected[b].minuteUs);
        QCOMPARE(found[b].count, expected[b].count);
        // Pointers to members let one set of checks walk all four bands.
        for (const auto band :
            { &ArchiveMinute::co2, &ArchiveMinute::humi, &ArchiveMinute::temp, &ArchiveMinute::far }) {
            QCOMPARE((found[b].*band).min, (expected[b].*band).min);
            QCOMPARE((found[b].*band).max, (expected[b].*band).max);
            QCOMPARE((found[b].*band).mean, (expected[b].*band).mean);
        }
    }
}

void TestArchive::summaryArithmeticWithoutTheDatabase()
{
    // Two minutes, the first with a reading before the epoch's minute edge.
    const std::vector<ArchiveRow> rows {
        row(base - second, 700, 40.0, 20.0),
        row(base, 400, 40.0, 20.0),
        row(base + 30 * second, 600, 50.0, 22.0),
        row(base + minute, 1000, 60.0, 24.0),
    };
    // Three minutes: base - 1 min holding the 700 reading, base holding 400 and 600, and base + 1
    // min holding 1000.
    const std::vector<ArchiveMinute> minutes = ArchiveSummaries::summarise(rows);
    QCOMPARE(minutes.size(), std::size_t(3));
    QCOMPARE(minutes[0].minuteUs, base - minute);
    QCOMPARE(minutes[1].minuteUs, base);
    QCOMPARE(minutes[1].count, 2);
    QCOMPARE(minutes[1].co2.min, 400.0);
    // (400 + 600) / 2.
    QCOMPARE(minutes[1].co2.mean, 500.0);
    QCOMPARE(minutes[1].co2.max, 600.0);
    QCOMPARE(minutes[1].humi.mean, 45.0);
    // One microsecond before base belongs to the minute before, because a minute's start rounds
    // down.
    QCOMPARE(ArchiveSummaries::minuteStart(base - 1), base - minute);

    // Joined into buckets of two minutes on multiples of two since the epoch,
    // the means weighted by how many readings each minute holds.
    const qint64 bucket = 2 * minute;
    // base minus a minute is a multiple of two minutes, so the first bucket joins the minute at
    // base - 1 min with the one at base.
    QCOMPARE(base % bucket, minute); // base is an odd minute
    const std::vector<ArchiveMinute> joined = ArchiveSummaries::merge(minutes, bucket);
    QCOMPARE(joined.size(), std::size_t(2));
    QCOMPARE(joined[0].minuteUs, base - minute);
    QCOMPARE(joined[0].count, 3);
    QCOMPARE(joined[0].co2.min, 400.0);
    QCOMPARE(joined[0].co2.max, 700.0);
    // The means are weighted by count: 700 once and the mean of 500 twice, 1700 / 3.
    QCOMPARE(joined[0].co2.mean, (700.0 + 2 * 500.0) / 3.0);
    // The minute at base + 1 min starts a bucket of its own.
    QCOMPARE(joined[1].count, 1);
    // A minute's bucket leaves them as they are.
    QCOMPARE(ArchiveSummaries::merge(minutes, minute).size(), minutes.size());
}

CO2_TEST_MAIN(TestArchive)
#include "tst_archive.moc"
