/*
 * Tests FileUtils' save path: building the JSON array text from log entries, naming the day file,
 * finding or making the documents directory, and writing through saveToFile and saveLog. Coroutine
 * tasks are started with begin, which hands them to capture so that their value or exception lands
 * in a shared Outcome; finish runs the event loop until that outcome is done, and run does both. A
 * fixed clock, installed once and moved by setClock, makes day names predictable. init clears the
 * shared HomePageState and FileUtils state, restores HOME, and points the documents entry at a
 * fresh temporary directory, so each test writes in a place of its own.
 */
#include "testmain.h"

#include "documentsfixture.h"
#include "writeprotection.h"

#include "history/fileutils.h"
#include "sensor/homepagestate.h"
#include "sensor/logentry.h"

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <optional>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

// The result of a task run to its end, failure included.
template <typename T> struct Outcome {
    // Set only once the task has ended, with a value or with an exception; finish polls it while
    // turning the event loop.
    bool done = false;
    std::optional<T> value;
    QString error;
};

// Awaits the task and stores its value, or the message of any std::exception it throws; because
// outcome is shared, the result outlives begin returning before the task ends.
template <typename T> QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        outcome->value = co_await std::move(task);
    } catch (const std::exception& e) {
        // what() is read as UTF-8 so that the tests can match the error text as a QString.
        outcome->error = QString::fromUtf8(e.what());
    }
    // Reached on both paths, so a failed task also counts as done and finish stops waiting.
    outcome->done = true;
}

// Returns as soon as the task first suspends; the rest runs on later turns of the event loop, so a
// caller can look at done, or start further tasks, before calling finish.
template <typename T> std::shared_ptr<Outcome<T>> begin(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<Outcome<T>>();
    capture(std::move(task), outcome);
    return outcome;
}

template <typename T> Outcome<T> finish(const std::shared_ptr<Outcome<T>>& outcome)
{
    // Waits up to 20 s while processing events; on timeout it only warns and returns the
    // unfinished outcome, whose done is false and whose value is empty, so the test's own checks
    // then fail.
    if (!QTest::qWaitFor([&] { return outcome->done; }, 20000))
        qWarning("a task did not complete within 20 s");
    return *outcome;
}

// Starts and waits in one call, for tests that need nothing to happen between the two.
template <typename T> Outcome<T> run(QCoro::Task<T> task)
{
    return finish(begin(std::move(task)));
}

// Microseconds since the epoch that the test clock reports; init resets it before each test.
qint64 fixedNow = 0;

void setClock(const LocalTime& time)
{
    fixedNow = time.microsecondsSinceEpoch();
}

// Only the CO2 value and the time (czas) are set; every other field keeps WifiData's defaults.
WifiData reading(const LocalTime& time, qint64 co2)
{
    WifiData r;
    r.co2 = co2;
    r.czas = time;
    return r;
}

} // namespace

class TestFileUtils final : public QObject {
    Q_OBJECT

private:
    // Optional so that init can emplace a fresh directory for each test; emplacing destroys the
    // previous one together with its files.
    std::optional<QTemporaryDir> m_place;
    QString m_documents;
    QString m_home;

private slots:
    void initTestCase()
    {
        // HOME as it was at the start, so that init can undo tests that point HOME elsewhere.
        m_home = qEnvironmentVariable("HOME");
        // The lambda reads fixedNow on each call, so a later setClock moves the clock without
        // installing it again.
        LocalTime::setClockForTesting([] { return fixedNow; });
    }

    void init()
    {
        HomePageState::resetSharedValuesForTesting();
        // Clears the day that FileUtils fixes at its first use; without this, the name fixed by
        // one test would carry into the next.
        FileUtils::resetForTesting();
        qputenv("HOME", m_home.toUtf8());
        // 5 March 2024, 14:07:30 gives 5-3-2024-co2.json to every test that does not set a clock
        // of its own.
        setClock(LocalTime::fromLocal(2024, 3, 5, 14, 7, 30, 0));
        m_place.emplace();
        QVERIFY(m_place->isValid());
        m_documents = m_place->path() + QStringLiteral("/Documents");
        QVERIFY(QDir().mkpath(m_documents));
        setDocumentsEntry(m_documents);
    }

    void cleanupTestCase() { LocalTime::setClockForTesting({}); }

    void fileContentIsAJsonArrayOfTheEntries_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("content");
        QTest::newRow("none") << QStringList {} << QStringLiteral("[]");
        // Entries are joined with ", " inside brackets; with none the text is "[]".
        QTest::newRow("one") << QStringList { QStringLiteral("{\"a\": 1}") } << QStringLiteral("[{\"a\": 1}]");
        QTest::newRow("two") << QStringList { QStringLiteral("{\"a\": 1}"), QStringLiteral("{\"b\": 2}") }
                             << QStringLiteral("[{\"a\": 1}, {\"b\": 2}]");
    }

    void fileContentIsAJsonArrayOfTheEntries()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, content);
        // fileContent takes a deque, so the list is copied into one.
        QCOMPARE(FileUtils::fileContent(std::deque<QString>(entries.begin(), entries.end())), content);
    }

    void dayFileNameHasNoLeadingZeros_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("name");
        // Neither day nor month is zero-padded: day 5, month 3 give 5-3-2024.
        QTest::newRow("5 March") << 5 << 3 << QStringLiteral("5-3-2024-co2.json");
        QTest::newRow("31 December") << 31 << 12 << QStringLiteral("31-12-2024-co2.json");
        QTest::newRow("1 January") << 1 << 1 << QStringLiteral("1-1-2024-co2.json");
    }

    void dayFileNameHasNoLeadingZeros()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(QString, name);
        QCOMPARE(FileUtils::dayFileName(LocalTime::fromLocal(2024, month, day, 0, 0, 0, 0)), name);
    }

    void getFilePathCompletesOnALaterTurn()
    {
        auto outcome = begin(FileUtils::getFilePath());
        // Not done right after begin: getFilePath suspends at least once before it yields the
        // directory.
        QVERIFY(!outcome->done);
        QCOMPARE(finish(outcome).value, m_documents);
    }

    void getFileFixesTheDayAtItsFirstUse()
    {
        const LocalTime now = LocalTime::fromLocal(2024, 3, 5, 14, 7, 30, 123456);
        setClock(now);
        // Empty because init reset FileUtils; the first getFile below sets it.
        QVERIFY(!FileUtils::dataa);
        // Only the name is built from the clock: the directory plus the day file name.
        QCOMPARE(run(FileUtils::getFile()).value, m_documents + QStringLiteral("/5-3-2024-co2.json"));
        // The fixed time as text keeps all six digits of its microseconds.
        QCOMPARE(FileUtils::dataaa, QStringLiteral("2024-03-05 14:07:30.123456"));
        QCOMPARE(FileUtils::dataa, now);
        // Only the name is built: no file appears.
        QVERIFY(!QFile::exists(m_documents + QStringLiteral("/5-3-2024-co2.json")));
    }

    void twoEntriesGiveTheDayFileOf115Characters()
    {
        HomePageState::dzejson.push_back(logEntry(reading(LocalTime::fromLocal(2024, 3, 5, 14, 7, 9, 123456), 612)));
        // The second time has 500000 µs, which logEntry writes as .500, while the first keeps
        // .123456.
        HomePageState::dzejson.push_back(logEntry(reading(LocalTime::fromLocal(2024, 3, 5, 14, 7, 19, 500000), 615)));

        const auto outcome = run(FileUtils::saveToFile(FileUtils::fileContent(HomePageState::dzejson)));

        const QString path = m_documents + QStringLiteral("/5-3-2024-co2.json");
        QCOMPARE(outcome.error, QString());
        QCOMPARE(outcome.value, path);
        const QByteArray expected = "[{\"DataTimeUTC\": \"2024-03-05 14:07:09.123456\", \"CO2\": 612}, "
                                    "{\"DataTimeUTC\": \"2024-03-05 14:07:19.500\", \"CO2\": 615}]";
        // Checks the literal's own byte count so that the expected text cannot drift from the 115
        // the test is named after.
        QCOMPARE(expected.size(), 115);
        QCOMPARE(contentOf(path), expected);
    }

    void emptyLogWritesAnEmptyArray()
    {
        // The log is empty after init's reset, so the content is "[]".
        const auto outcome = run(FileUtils::saveToFile(FileUtils::fileContent(HomePageState::dzejson)));
        QCOMPARE(outcome.error, QString());
        QCOMPARE(contentOf(m_documents + QStringLiteral("/5-3-2024-co2.json")), QByteArray("[]"));
    }

    void textIsWrittenAsUtf8()
    {
        // A degree sign and a character outside the 16-bit range test that the text is written as
        // UTF-8.
        const QString text = QStringLiteral("[\"22.5 °C\", \"\U0001F331\"]");
        const auto outcome = run(FileUtils::saveToFile(text));
        QCOMPARE(contentOf(*outcome.value), text.toUtf8());
    }

    void nameStaysFixedPastMidnight()
    {
        // The first save, ten seconds before midnight, fixes the day to 31 December 2024.
        setClock(LocalTime::fromLocal(2024, 12, 31, 23, 59, 50, 0));
        HomePageState::dzejson.push_back(QStringLiteral("{\"old\": 1}"));
        QCOMPARE(run(FileUtils::saveToFile(FileUtils::fileContent(HomePageState::dzejson))).error, QString());

        setClock(LocalTime::fromLocal(2025, 1, 1, 0, 0, 10, 0));
        HomePageState::dzejson.push_back(QStringLiteral("{\"new\": 2}"));
        // Made ten seconds after midnight: both entries still go to 31-12-2024-co2.json and no
        // 1-1-2025 file appears.
        const auto second = run(FileUtils::saveToFile(FileUtils::fileContent(HomePageState::dzejson)));

        QCOMPARE(second.value, m_documents + QStringLiteral("/31-12-2024-co2.json"));
        QCOMPARE(contentOf(*second.value), QByteArray("[{\"old\": 1}, {\"new\": 2}]"));
        QVERIFY(!QFile::exists(m_documents + QStringLiteral("/1-1-2025-co2.json")));
    }

    void noDocumentsDirectoryFailsAndWritesNothing_data()
    {
        QTest::addColumn<QString>("documentsEntry"); // empty: no user-dirs entry at all
        QTest::addColumn<QString>("home");
        // A relative entry, and a home at the root with no entry, are the two cases in which no
        // documents directory is found.
        QTest::newRow("relative directory") << QStringLiteral("Documents") << QString();
        QTest::newRow("home is the root") << QString() << QStringLiteral("/");
    }

    void noDocumentsDirectoryFailsAndWritesNothing()
    {
        QFETCH(QString, documentsEntry);
        QFETCH(QString, home);
        // An empty row value removes the user-dirs file so that no entry exists at all.
        if (documentsEntry.isEmpty())
            QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
        else
            setDocumentsEntry(documentsEntry);
        if (!home.isEmpty())
            qputenv("HOME", home.toUtf8());

        const auto outcome = run(FileUtils::saveToFile(QStringLiteral("[]")));

        // A failed save yields no path and leaves dataa and dataaa unset, so it does not fix the
        // day for later saves.
        QVERIFY(!outcome.value);
        QVERIFY2(outcome.error.contains(QStringLiteral("Unable to get application documents directory")),
            qPrintable(outcome.error));
        QVERIFY(!FileUtils::dataa);
        QVERIFY(!FileUtils::dataaa);
        QCOMPARE(QDir(m_documents).entryList(QDir::Files), QStringList());

        // A later save that finds the directory names the file after its own day.
        qputenv("HOME", m_home.toUtf8());
        setDocumentsEntry(m_documents);
        // A day later than init's: the successful save names the file after 6 March, not after the
        // failed attempt.
        setClock(LocalTime::fromLocal(2024, 3, 6, 9, 0, 0, 0));
        const auto later = run(FileUtils::saveToFile(QStringLiteral("[]")));
        QCOMPARE(later.value, m_documents + QStringLiteral("/6-3-2024-co2.json"));
    }

    void missingDocumentsDirectoryIsMadeBeforeWriting_data()
    {
        QTest::addColumn<QString>("documentsEntry"); // empty: no user-dirs entry, the platform's default
        QTest::addColumn<QString>("expected"); // below the test's place
        // With no entry and HOME at place/home, the default directory is home/Documents below the
        // test's place.
        QTest::newRow("default in a home without one") << QString() << QStringLiteral("/home/Documents");
        QTest::newRow("configured, parents missing too")
            << QStringLiteral("/a/b/Documents") << QStringLiteral("/a/b/Documents");
    }

    void missingDocumentsDirectoryIsMadeBeforeWriting()
    {
        QFETCH(QString, documentsEntry);
        QFETCH(QString, expected);
        const QString place = m_place->path();
        if (documentsEntry.isEmpty()) {
            QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
            // The home is made but its Documents is not, so the save must create it.
            QVERIFY(QDir().mkpath(place + QStringLiteral("/home")));
            qputenv("HOME", (place + QStringLiteral("/home")).toUtf8());
        } else {
            setDocumentsEntry(place + documentsEntry);
        }
        const QString directory = place + expected;
        // The directory must be absent beforehand; in the second row its parents a and b are
        // absent too.
        QVERIFY(!QFileInfo::exists(directory));

        const auto outcome = run(FileUtils::saveToFile(QStringLiteral("[]")));

        QCOMPARE(outcome.error, QString());
        QCOMPARE(outcome.value, directory + QStringLiteral("/5-3-2024-co2.json"));
        QCOMPARE(contentOf(directory + QStringLiteral("/5-3-2024-co2.json")), QByteArray("[]"));
    }

    void documentsDirectoryThatCannotBeMadeFailsTheSave()
    {
        // Its parent is a regular file: no user, root included, can make it.
        const QString blocker = m_place->path() + QStringLiteral("/file");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The entry names a directory below a regular file, so making it fails.
        setDocumentsEntry(blocker + QStringLiteral("/Documents"));

        const auto outcome = run(FileUtils::saveToFile(QStringLiteral("[]")));

        QVERIFY(!outcome.value);
        QVERIFY2(outcome.error.startsWith(QStringLiteral("Unable to write ")), qPrintable(outcome.error));
        // The error names the directory that could not be made, followed by a reason after ": ".
        QVERIFY2(outcome.error.contains(QStringLiteral("cannot create ") + blocker + QStringLiteral("/Documents: ")),
            qPrintable(outcome.error));
        // The failed save leaves the blocking file as it was.
        QVERIFY(QFileInfo(blocker).isFile());
    }

    void unwritableDirectoryFailsAndKeepsTheEarlierFile()
    {
        const QString path = m_documents + QStringLiteral("/5-3-2024-co2.json");
        // A first save, before protection, leaves the content that must survive the failure.
        QCOMPARE(run(FileUtils::saveToFile(QStringLiteral("[{\"kept\": 1}]"))).error, QString());

        const QStringList before = QDir(m_documents).entryList(QDir::Files);
        WriteProtection protection(m_documents);
        // When this user can still write to the protected directory, the failure cannot be
        // produced and the test is skipped.
        if (protection.canWrite())
            QSKIP("this user may write to any directory here");
        const auto outcome = run(FileUtils::saveToFile(QStringLiteral("[]")));

        QVERIFY(!outcome.value);
        QVERIFY2(outcome.error.startsWith(QStringLiteral("Unable to write ")), qPrintable(outcome.error));
        QCOMPARE(contentOf(path), QByteArray("[{\"kept\": 1}]"));
        // The same file list as before the failed save: nothing extra is left in the directory.
        QCOMPARE(QDir(m_documents).entryList(QDir::Files), before);
    }

    void laterPressWinsOverOneStillWaiting()
    {
        auto first = begin(FileUtils::saveToFile(QStringLiteral("[1]")));
        // Started before the first has finished; both succeed and the later text is what the file
        // ends with.
        auto second = begin(FileUtils::saveToFile(QStringLiteral("[1, 2]")));
        QCOMPARE(finish(first).error, QString());
        QCOMPARE(finish(second).error, QString());
        QCOMPARE(contentOf(m_documents + QStringLiteral("/5-3-2024-co2.json")), QByteArray("[1, 2]"));
    }

    void laterPressesWaitForTheWriteInProgress()
    {
        const QString path = m_documents + QStringLiteral("/5-3-2024-co2.json");
        // Many chunks, so that the write spans many turns.
        const QString big = QLatin1Char('[') + QString(16 * FileUtils::writeChunk, QLatin1Char('7')) + QLatin1Char(']');
        auto first = begin(FileUtils::saveToFile(big));
        // Waits until the first save is actually writing, so the later saves arrive during the
        // write rather than before it.
        QVERIFY(QTest::qWaitFor([] { return FileUtils::isWriting(); }, 10000));
        QVERIFY(!first->done);
        auto second = begin(FileUtils::saveToFile(QStringLiteral("[2]")));
        auto third = begin(FileUtils::saveToFile(QStringLiteral("[3]")));

        QCOMPARE(finish(first).error, QString());
        QCOMPARE(finish(second).error, QString());
        QCOMPARE(finish(third).error, QString());
        // Of the saves queued behind the write, the last text wins.
        QCOMPARE(contentOf(path), QByteArray("[3]"));
        // Only the day file remains: no other file is left in the directory after the queued
        // writes.
        QCOMPARE(QDir(m_documents).entryList(QDir::Files), QStringList { QStringLiteral("5-3-2024-co2.json") });
    }

    void savedLogEqualsItsFileContent_data()
    {
        QTest::addColumn<int>("entries");
        QTest::newRow("none") << 0;
        QTest::newRow("one") << 1;
        // Fifty thousand entries give a content that spans several write chunks.
        QTest::newRow("pieces of several chunks") << 50'000;
    }

    void savedLogEqualsItsFileContent()
    {
        QFETCH(int, entries);
        const LocalTime start = LocalTime::fromLocal(2024, 3, 5, 0, 0, 0, 0);
        for (int i = 0; i < entries; ++i)
            HomePageState::dzejson.push_back(
                logEntry(reading(LocalTime(start.microsecondsSinceEpoch() + qint64(i) * 10'000'000), 400 + i)));
        // The expected bytes come from the log before the save begins.
        const QByteArray expected = FileUtils::fileContent(HomePageState::dzejson).toUtf8();

        auto outcome = begin(FileUtils::saveLog(HomePageState::dzejson));
        // Entries logged after the press belong to the next save.
        HomePageState::dzejson.push_back(QStringLiteral("{\"late\": 1}"));
        QCOMPARE(finish(outcome).error, QString());
        // The file holds the log as it was at the call, without the late entry.
        QCOMPARE(contentOf(*outcome->value), expected);
    }

    void replacedLogIsStillSavedWhole()
    {
        // 100,000 entries, so that the write is still going on after isWriting first reports true.
        for (int i = 0; i < 100'000; ++i)
            HomePageState::dzejson.push_back(
                QStringLiteral("{\"DataTimeUTC\": \"2024-03-05 14:07:09.123\", \"CO2\": %1}").arg(i));
        const QByteArray expected = FileUtils::fileContent(HomePageState::dzejson).toUtf8();
        auto outcome = begin(FileUtils::saveLog(HomePageState::dzejson));
        QVERIFY(QTest::qWaitFor([] { return FileUtils::isWriting(); }, 10000));
        QVERIFY(!outcome->done);

        // What the chart reset does to the log while the file is written.
        FileUtils::handOverLog(HomePageState::dzejson);
        HomePageState::dzejson = std::deque<QString> {};
        HomePageState::dzejson.push_back(QStringLiteral("{\"after reset\": 1}"));

        QCOMPARE(finish(outcome).error, QString());
        QCOMPARE(contentOf(*outcome->value), expected);
    }

    // A month of running logs about 260,000 entries, some 15 MB: the window
    // must keep painting while they are written.
    void monthLogSaveKeepsTheLoopTurning()
    {
        constexpr int entries = 260'000;
        const LocalTime start = LocalTime::fromLocal(2024, 3, 1, 0, 0, 0, 0);
        for (int i = 0; i < entries; ++i) {
            // Ten seconds apart plus 123456 µs, so that each time is written with six fraction
            // digits, as in a month of real readings.
            const LocalTime time(start.microsecondsSinceEpoch() + qint64(i) * 10'000'000 + 123456);
            HomePageState::dzejson.push_back(logEntry(reading(time, 400 + i % 1200)));
        }

        // Stands in for the window's painting: the longest time between two
        // of its turns is the longest the window would freeze.
        QTimer frames;
        // With interval 0 the timer fires on each turn of the loop, so the gap between two
        // timeouts measures how long one turn took.
        frames.setInterval(0);
        qint64 lastFrame = 0;
        qint64 longestStall = 0;
        int turns = 0;
        QElapsedTimer frameClock;
        connect(&frames, &QTimer::timeout, this, [&] {
            const qint64 now = frameClock.nsecsElapsed();
            // The first timeout only records its time; gaps are measured from the second on, while
            // turns counts all of them.
            if (turns++ > 0)
                longestStall = std::max(longestStall, now - lastFrame);
            // Read again after the update, so the lambda's own work is not counted in the next
            // gap.
            lastFrame = frameClock.nsecsElapsed();
        });
        frameClock.start();
        frames.start();

        QElapsedTimer clock;
        clock.start();
        // The press itself is part of what the window waits for.
        auto pending = begin(FileUtils::saveLog(HomePageState::dzejson));
        // How long saveLog took to hand control back to the caller.
        const qint64 pressMs = clock.elapsed();
        const bool doneAtPress = pending->done;
        const auto outcome = finish(pending);
        const qint64 saveMs = clock.elapsed();
        frames.stop();

        QCOMPARE(outcome.error, QString());
        const qint64 size = QFileInfo(*outcome.value).size();
        // More than 14 MB confirms the file is about a month's size.
        QVERIFY(size > 14'000'000);
        qInfo("month log: %lld bytes; press %lld ms; saved in %lld ms over %d turns, longest stall %.1f ms", size,
            pressMs, saveMs, turns, double(longestStall) / 1e6);
        // The loop went on turning while the file was written, and the press
        // returned before the save was done. How long the longest stall is
        // depends on the machine and its load: scripts/bench measures it
        // (harness_save, goal 50 ms).
        QVERIFY(turns > 10);
        QVERIFY(!doneAtPress);
    }

    // What the commit alone costs when nothing was flushed before it: the
    // stall that flushing piece by piece avoids.
    void measureCommitOfAMonthLogWrittenAtOnce()
    {
        // Fifteen MB written in one call, then only the commit is timed; the result is logged, not
        // checked.
        const QByteArray bytes(15'000'000, 'x');
        QSaveFile file(m_documents + QStringLiteral("/commit-probe.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(file.commit());
        const double commitMs = double(clock.nsecsElapsed()) / 1e6;
        qInfo("commit of 15 MB: %.1f ms", commitMs);
    }
};

CO2_TEST_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
