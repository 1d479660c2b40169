/*
 * Tests the CSV export of the charts screen, from single rows up to whole files. CsvRows is
 * checked directly for quoting, headers, local time text and number text. Screen5 is driven
 * through its export button, with the save dialog replaced so each test picks the path. Home-page
 * readings and the archive's day and week ranges each go through the full export. Each finished
 * file is read back by Python's csv module and compared value by value with its source. Tests run
 * in Berlin time so both offsets and the repeated autumn hour show up, and init gives every test a
 * fresh temporary Documents folder.
 */
#include "testmain.h"

#include "documentsfixture.h"
#include "sharedarchive.h"

#include "archive/archive.h"
#include "archive/archivestore.h"
#include "charts/rangechoice.h"
#include "charts/screen5.h"
#include "charts/screen5state.h"
#include "common/numbers.h"
#include "export/csvexport.h"
#include "export/csvrows.h"
#include "export/readingcsvsource.h"
#include "history/fileutils.h"
#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"
#include "shared/scaledtext.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <ctime>
#include <limits>
#include <memory>

namespace {

// Every time in these tests is counted in microseconds since the epoch, as ArchiveRow,
// ArchiveMinute and LocalTime take them.
constexpr qint64 second = 1'000'000; // µs

// Central European time: +01:00 in winter, +02:00 in summer, so a file
// shows both offsets and the hour repeated when the clocks go back.
constexpr const char* zone = "Europe/Berlin";

// The QDateTime gives milliseconds, so the result always ends in three zero digits; utcUs(2026, 3,
// 5, 13, 7, 3, 123) is 13:07:03.123000 UTC. The parameter named second hides the constant inside
// this function.
qint64 utcUs(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond), Qt::UTC).toMSecsSinceEpoch()
        * 1000;
}

// Fahrenheit is derived from Celsius, so rows stay consistent: -5.25 °C gives -5.25 * 9 / 5 + 32 =
// 22.55 °F.
WifiData reading(qint64 us, qint64 co2, double humi, double temp)
{
    WifiData r;
    r.co2 = co2;
    r.humi = humi;
    r.temp = temp;
    r.far = temp * 9 / 5 + 32;
    r.czas = LocalTime(us);
    return r;
}

// The rows of a CSV file as Python's csv module reads them, each time
// turned into UTC milliseconds by Python's own ISO 8601 reader.
QJsonArray readByPython(const QString& path)
{
    // The script keeps the header row as it is and turns each first field into rounded UTC
    // milliseconds. strict=True makes malformed quoting an error, and the assert fails any time
    // written without an offset. The other fields stay text, so the tests parse the numbers
    // themselves.
    const QString script = QStringLiteral(R"(
import csv, datetime, json, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    rows = list(csv.reader(f, strict=True))
out = [rows[0]]
for row in rows[1:]:
    t = datetime.datetime.fromisoformat(row[0])
    assert t.utcoffset() is not None, row[0]
    out.append([round(t.timestamp() * 1000)] + row[1:])
print(json.dumps(out))
)");
    QProcess python;
    // Needs python3 on the PATH; the file path is passed as sys.argv[1].
    python.start(QStringLiteral("python3"), { QStringLiteral("-c"), script, path });
    // A timeout, crash or non-zero exit (a failed assert or a csv error) returns an empty array,
    // so the caller's row count comparison fails.
    if (!python.waitForFinished(60'000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        qWarning() << "python3 failed:" << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

} // namespace

// Each test gets new shared home-page state, settings and a new temporary folder from init. Tests
// that open an archive or fix the clock release them afterwards.
class TestExport final : public QObject {
    Q_OBJECT

private:
    // Held in an optional so init can emplace a new directory for each test, which removes the one
    // before it.
    std::optional<QTemporaryDir> m_place;
    QString m_documents;
    // TZ as it was before the test case, restored in cleanupTestCase.
    QByteArray m_oldZone;

    std::unique_ptr<Screen5> shownScreen(const QString& answer)
    {
        auto screen = std::make_unique<Screen5>();
        screen->setSaveDialog([this, answer](QWidget*, const QString& suggested) {
            m_suggested = suggested;
            return answer;
        });
        screen->setResetConfirmation([](QWidget*) { return true; });
        screen->resize(1280, 800);
        screen->show();
        return screen;
    }
    QString m_suggested;
    std::unique_ptr<Archive> m_archive;

    // The archive is kept in m_archive, so cleanup can release it after each test.
    Archive& openArchive() { return openSharedArchive(m_archive, m_place->path()); }

private slots:
    void initTestCase()
    {
        // Saved before TZ is overwritten, so the process's own zone can be put back at the end.
        m_oldZone = qgetenv("TZ");
        qputenv("TZ", zone);
        // tzset makes the C library read TZ again, so local time conversions use Berlin time from
        // here on.
        tzset();
    }

    void cleanup()
    {
        // The shared pointer is cleared before the owned archive is destroyed, so nothing can
        // reach a deleted archive in between.
        Archive::setShared(nullptr);
        m_archive.reset();
    }

    void cleanupTestCase()
    {
        qputenv("TZ", m_oldZone);
        tzset();
        // Tests that fix the clock also clear it themselves; this catches one that stopped early
        // on a failed check.
        LocalTime::setClockForTesting({});
    }

    void init()
    {
        // The readings list and its flags are static, so they would carry over between tests
        // without this reset.
        HomePageState::resetSharedValuesForTesting();
        SettingsState::resetForTesting();
        FileUtils::resetForTesting();
        m_place.emplace();
        m_documents = m_place->path() + QStringLiteral("/Documents");
        QDir().mkpath(m_documents);
        // Points the program's Documents location at the temporary folder, so suggested names and
        // the tests' files land there.
        setDocumentsEntry(m_documents);
        m_suggested.clear();
    }

    // ---- the rows --------------------------------------------------------

    void fieldsAreQuotedOnlyWhenTheyMustBe_data()
    {
        // Expected: a field is quoted only if it holds a comma, a quote, LF or CR, with inner
        // quotes doubled. Empty and non-ASCII text pass unchanged.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << QStringLiteral("co2_ppm") << QStringLiteral("co2_ppm");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
        QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QStringLiteral("\"say \"\"hi\"\"\"");
        QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("\"a\nb\"");
        QTest::newRow("carriage return") << QStringLiteral("a\rb") << QStringLiteral("\"a\rb\"");
        QTest::newRow("non-ASCII stays as it is") << QStringLiteral("°C µs") << QStringLiteral("°C µs");
    }

    void fieldsAreQuotedOnlyWhenTheyMustBe()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(CsvRows::field(text), field);
    }

    void recordsJoinFieldsAndEndWithCrLf()
    {
        // An empty last field still leaves its separator, so the record ends ",\r\n" rather than
        // dropping the column.
        QCOMPARE(CsvRows::record({ QStringLiteral("a"), QStringLiteral("b,c"), QString() }),
            QStringLiteral("a,\"b,c\",\r\n"));
    }

    void headersNameEveryColumn()
    {
        // Five columns for raw readings; the minute header has 1 + 4 × 3 = 13 columns, which
        // longRangeExportsMinutesWithTheirSpread checks.
        QCOMPARE(
            CsvRows::fullHeader(), QStringLiteral("time,co2_ppm,humidity_percent,temperature_c,temperature_f\r\n"));
        QCOMPARE(CsvRows::minuteHeader(),
            QStringLiteral("time,co2_ppm_min,co2_ppm_mean,co2_ppm_max,"
                           "humidity_percent_min,humidity_percent_mean,humidity_percent_max,"
                           "temperature_c_min,temperature_c_mean,temperature_c_max,"
                           "temperature_f_min,temperature_f_mean,temperature_f_max\r\n"));
    }

    void timesAreLocalWithTheirOffset_data()
    {
        QTest::addColumn<qint64>("utc");
        QTest::addColumn<QString>("text");
        // 13:07 UTC in March is 14:07 at +01:00; 12:00 UTC in July is 14:00 at +02:00.
        QTest::newRow("winter") << utcUs(2026, 3, 5, 13, 7, 3, 123) << QStringLiteral("2026-03-05T14:07:03.123+01:00");
        QTest::newRow("summer") << utcUs(2026, 7, 5, 12, 0, 0, 5) << QStringLiteral("2026-07-05T14:00:00.005+02:00");
        // 999 µs past .123 still prints .123, so sub-millisecond parts are truncated.
        QTest::newRow("microseconds cut, not rounded")
            << utcUs(2026, 3, 5, 13, 7, 3, 123) + 999 << QStringLiteral("2026-03-05T14:07:03.123+01:00");
        // The hour repeated when the clocks go back keeps its two offsets.
        QTest::newRow("first 02:30") << utcUs(2026, 10, 25, 0, 30, 0, 0)
                                     << QStringLiteral("2026-10-25T02:30:00.000+02:00");
        // 00:30 and 01:30 UTC on the last Sunday of October both read 02:30 locally; only the
        // offset tells them apart.
        QTest::newRow("second 02:30") << utcUs(2026, 10, 25, 1, 30, 0, 0)
                                      << QStringLiteral("2026-10-25T02:30:00.000+01:00");
        // The local date, not the UTC date, decides the year: 23:00 UTC on 31 December is already
        // 2027 in Berlin.
        QTest::newRow("new year") << utcUs(2026, 12, 31, 23, 0, 0, 0)
                                  << QStringLiteral("2027-01-01T00:00:00.000+01:00");
    }

    void timesAreLocalWithTheirOffset()
    {
        QFETCH(qint64, utc);
        QFETCH(QString, text);
        CsvRows rows;
        QCOMPARE(rows.timeText(utc), text);
    }

    void rowsUseTheProgramsNumberTexts()
    {
        CsvRows rows;
        QString out;
        // CO2 prints as a whole number, while humidity and temperatures keep at least one decimal
        // ("45.0").
        rows.appendRow(out, ArchiveRow { utcUs(2026, 3, 5, 13, 7, 3, 123), 612, 45.0, 22.5, 72.5 });
        QCOMPARE(out, QStringLiteral("2026-03-05T14:07:03.123+01:00,612,45.0,22.5,72.5\r\n"));

        out.clear();
        ArchiveMinute minute;
        minute.minuteUs = utcUs(2026, 3, 5, 13, 7, 0, 0);
        minute.count = 60;
        minute.co2 = { 600, 612.25, 640 };
        minute.humi = { 44.5, 45.0, 45.5 };
        minute.temp = { 22.0, 22.1, 22.5 };
        minute.far = { 71.6, 71.78, 72.5 };
        // In a minute row the CO2 min and max print without decimals ("600", "640"), the mean
        // keeps its fraction, and humidity keeps "45.0".
        rows.appendRow(out, minute);
        QCOMPARE(out,
            QStringLiteral(
                "2026-03-05T14:07:00.000+01:00,600,612.25,640,44.5,45.0,45.5,22.0,22.1,22.5,71.6,71.78,72.5\r\n"));
    }

    void defaultNameIsTheRangeInLocalTime()
    {
        // Both ends are local time to the minute with seconds dropped: 13:07:03 and 13:07:59 UTC
        // both become 1407.
        QCOMPARE(CsvExport::defaultFileName(utcUs(2026, 3, 5, 13, 7, 3, 0), utcUs(2026, 3, 6, 13, 7, 59, 0)),
            QStringLiteral("co2-2026-03-05_1407-2026-03-06_1407.csv"));
    }

    // ---- the file --------------------------------------------------------

    void exportReadsBackAsTheReadings()
    {
        // Across the night the clocks went back, with a value of each kind
        // that a careless writer would spoil: a fraction, a whole number,
        // a negative temperature.
        const qint64 start = utcUs(2026, 10, 24, 23, 59, 58, 250);
        // Starts at 01:59:58.250 local summer time. 5000 readings one second apart span about 83
        // minutes across the 01:00 UTC change. The extra 17 µs must vanish from the millisecond
        // text.
        for (int i = 0; i < 5000; ++i)
            HomePageState::wwifidata.push_back(
                reading(start + i * second + 17, 400 + i % 900, 30.0 + (i % 301) * 0.1, -5.25 + (i % 40) * 0.5));
        const QString path = m_documents + QStringLiteral("/run.csv");
        const auto screen = shownScreen(path);
        screen->exportButton()->click();
        QTRY_COMPARE(screen->state()->csvExport().state, Screen5State::CsvExportState::Done);
        QCOMPARE(screen->statusLine()->text(), QStringLiteral("Exported: ") + path);
        QVERIFY(contentOf(path).startsWith("time,co2_ppm,"));
        // i = 3601 is 00:59:59.250 UTC, the last summer second of the repeated hour; the next
        // reading, 01:00:00.250 UTC, reads 02:00:00.250+01:00.
        QVERIFY(contentOf(path).contains("2026-10-25T02:59:59.250+02:00"));
        QVERIFY(contentOf(path).contains("2026-10-25T02:00:00.250+01:00"));

        const QJsonArray rows = readByPython(path);
        // One row per reading plus the header; any dropped, duplicated or split record changes the
        // count.
        QCOMPARE(rows.size(), qsizetype(HomePageState::wwifidata.size()) + 1);
        QCOMPARE(rows[0].toArray().toVariantList(),
            QVariantList({ QStringLiteral("time"), QStringLiteral("co2_ppm"), QStringLiteral("humidity_percent"),
                QStringLiteral("temperature_c"), QStringLiteral("temperature_f") }));
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const QJsonArray row = rows[i].toArray();
            const WifiData& r = HomePageState::wwifidata[std::size_t(i - 1)];
            QCOMPARE(row.size(), 5);
            // Python's rounded milliseconds must equal the reading's microseconds divided down;
            // the 17 µs are truncated on both sides.
            QCOMPARE(qint64(row[0].toDouble()), r.czas.microsecondsSinceEpoch() / 1000);
            QCOMPARE(row[1].toString().toLongLong(), r.co2);
            // Exact double comparison: the text must round-trip to the same value, so a shortened
            // or rounded decimal fails here.
            QCOMPARE(row[2].toString().toDouble(), r.humi);
            QCOMPARE(row[3].toString().toDouble(), r.temp);
            QCOMPARE(row[4].toString().toDouble(), r.far);
        }
    }

    void exportSuggestsTheDefaultNameInTheDocuments()
    {
        const qint64 start = utcUs(2026, 3, 5, 13, 7, 3, 0);
        // Readings at 13:07:03 and 14:07:03 UTC name the file from 1407 to 1507 local time.
        HomePageState::wwifidata = { reading(start, 612, 45, 22), reading(start + 3600 * second, 615, 45, 22) };
        const auto screen = shownScreen(QString());
        screen->exportButton()->click();
        // The dialog is answered with an empty string, which cancels the export.
        QTRY_VERIFY(!m_suggested.isEmpty());
        QCOMPARE(m_suggested, m_documents + QStringLiteral("/co2-2026-03-05_1407-2026-03-05_1507.csv"));
        // Cancelled: nothing written, nothing shown.
        QTest::qWait(20);
        QCOMPARE(screen->state()->csvExport().state, Screen5State::CsvExportState::None);
        QCOMPARE(screen->statusLine()->text(), QString());
        QCOMPARE(QDir(m_documents).entryList(QDir::Files), QStringList());
    }

    void exportActionFollowsSaveWithItsIconAndName()
    {
        const auto screen = shownScreen(QString());
        QToolButton* exportButton = screen->exportButton();
        QCOMPARE(exportButton->objectName(), QStringLiteral("exportCsv"));
        QCOMPARE(exportButton->toolTip(), QStringLiteral("Export CSV"));
        QCOMPARE(exportButton->accessibleName(), QStringLiteral("Export CSV"));
        QCOMPARE(exportButton->iconSize(), QSize(24, 24));
        QVERIFY(!exportButton->icon().isNull());
        // The export button must sit to the right of the save button in the laid-out window.
        QVERIFY(screen->saveButton()->x() < exportButton->x());
    }

    void failedExportShowsTheReasonAndKeepsTheOldFile()
    {
        HomePageState::wwifidata = { reading(utcUs(2026, 3, 5, 13, 7, 3, 0), 612, 45, 22) };
        // The "gone" folder is never created, so opening the file for writing has to fail.
        const QString missing = m_documents + QStringLiteral("/gone/run.csv");
        {
            const auto screen = shownScreen(missing);
            screen->exportButton()->click();
            QTRY_COMPARE(screen->state()->csvExport().state, Screen5State::CsvExportState::Failed);
            const QString status = screen->statusLine()->text();
            QVERIFY2(
                status.startsWith(QStringLiteral("Export failed: Unable to write ") + missing + QStringLiteral(": ")),
                qPrintable(status));
            // The status must go on past the colon, so the reason reported by the write error is
            // shown and not just the prefix.
            QVERIFY(status.size()
                > (QStringLiteral("Export failed: Unable to write ") + missing + QStringLiteral(": ")).size());
        }

        // A reset in the middle ends the export; the earlier file stays whole.
        const QString path = m_documents + QStringLiteral("/run.csv");
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
        earlier.close();
        HomePageState::wwifidata.clear();
        // 100,000 readings keep the export running long enough for the reset click to land while
        // it is in progress.
        for (int i = 0; i < 100'000; ++i)
            HomePageState::wwifidata.push_back(reading(utcUs(2026, 3, 5, 0, 0, 0, 0) + i * second, 500, 45, 22));
        const auto screen = shownScreen(path);
        screen->exportButton()->click();
        QTRY_COMPARE(screen->state()->csvExport().state, Screen5State::CsvExportState::Running);
        screen->resetButton()->click();
        QTRY_COMPARE(screen->state()->csvExport().state, Screen5State::CsvExportState::Failed);
        QCOMPARE(
            screen->statusLine()->text(), QStringLiteral("Export failed: the history was reset during the export"));
        QCOMPARE(contentOf(path), QByteArray("earlier\r\n"));
        // No partial or temporary file may be left beside the kept one.
        QCOMPARE(QDir(m_documents).entryList(QDir::Files), QStringList { QStringLiteral("run.csv") });
    }

    void longExportGoesInPiecesWithItsProgress()
    {
        const qint64 start = utcUs(2026, 3, 5, 0, 0, 0, 0);
        for (int i = 0; i < 200'000; ++i)
            HomePageState::wwifidata.push_back(reading(start + i * second, 500 + i % 700, 45, 22));
        const QString path = m_documents + QStringLiteral("/long.csv");
        const auto screen = shownScreen(path);
        // Turns of the event loop while the file is written: each is a
        // chance for the window to paint.
        int turns = 0;
        // With a zero interval the timer fires on each turn of the event loop. If the export ran
        // in one block, turns would stay near zero.
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&] { ++turns; });
        QList<double> shares;
        // Only progress reported while Running is recorded; Done and other states are ignored.
        connect(screen->state(), &Screen5State::statusChanged, [&] {
            if (screen->state()->csvExport().state == Screen5State::CsvExportState::Running)
                shares.append(screen->state()->csvExport().progress);
        });
        ticker.start();
        screen->exportButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(screen->state()->csvExport().state, Screen5State::CsvExportState::Done, 60'000);
        ticker.stop();
        QVERIFY2(turns > 10, qPrintable(QString::number(turns)));
        QVERIFY(shares.size() > 5);
        // Progress shares must never go back, and the last one seen must be close to complete.
        QVERIFY(std::is_sorted(shares.begin(), shares.end()));
        QVERIFY(shares.constLast() > 0.9);
        // 200,000 records plus the header, each ending in CRLF, give 200,001 line feeds.
        QCOMPARE(contentOf(path).count('\n'), 200'001);
    }

    void exportLeavesOutMadeUpReadings_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("the start-up seed") << false;
        QTest::newRow("the reading the reset leaves") << true;
    }

    void exportLeavesOutMadeUpReadings()
    {
        QFETCH(bool, reset);
        const qint64 start = utcUs(2026, 3, 5, 13, 7, 3, 0);
        // A fixed clock makes the reset's leftover reading and the seed carry a known time.
        LocalTime::setClockForTesting([start] { return start; });
        const auto screen = shownScreen(m_documents + QStringLiteral("/run.csv"));
        if (reset) {
            HomePageState::wwifidata = { reading(start - 60 * second, 700, 40, 21) };
            screen->resetButton()->click();
        } else {
            // As the home state's start leaves the list.
            HomePageState::wwifidata = { WifiData { 400, 0.0, 0.0, 0.0, LocalTime(start) } };
            // The seed built here is marked as not measured, as the home state does at start-up.
            HomePageState::madeUpFront = true;
        }
        QCOMPARE(HomePageState::wwifidata.size(), std::size_t(1));
        // Before any answer there is nothing to export but the header. The
        // file appears whole, once complete.
        const QString path = m_documents + QStringLiteral("/run.csv");
        screen->exportButton()->click();
        // The file is expected to appear only when complete, so once it exists it is checked whole
        // after Done.
        QTRY_VERIFY(QFile::exists(path));
        QTRY_COMPARE(screen->state()->csvExport().state, Screen5State::CsvExportState::Done);
        // With only the made-up reading the export holds just the header.
        QCOMPARE(contentOf(path), CsvRows::fullHeader().toUtf8());

        // Removed so the second export's file is known to be new.
        QVERIFY(QFile::remove(path));
        HomePageState::wwifidata.push_back(reading(start + 2 * second, 612, 45, 22));
        HomePageState::wwifidata.push_back(reading(start + 3 * second, 615, 45, 22));
        screen->exportButton()->click();
        QTRY_VERIFY(QFile::exists(path));
        QTRY_COMPARE(screen->state()->csvExport().state, Screen5State::CsvExportState::Done);
        const QJsonArray rows = readByPython(path);
        // Header plus the two measured readings; the made-up one at the front is left out again.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].toArray()[1].toString(), QStringLiteral("612"));
        QCOMPARE(rows[2].toArray()[1].toString(), QStringLiteral("615"));
        // The name starts at the first measured reading.
        QCOMPARE(m_suggested, m_documents + QStringLiteral("/co2-2026-03-05_1407-2026-03-05_1407.csv"));
        LocalTime::setClockForTesting({});
    }

    // ---- ranges of the archive -------------------------------------------

    void failedArchiveReadEndsTheExport_data()
    {
        QTest::addColumn<ChartRange>("range");
        QTest::addColumn<QString>("table"); // what goes missing under the archive
        // The day range exports raw readings and is broken by losing its readings table; the week
        // range exports minutes and here loses the meta table.
        QTest::newRow("readings of a day") << ChartRange::Day << QStringLiteral("readings");
        QTest::newRow("minutes of a week") << ChartRange::Week << QStringLiteral("meta");
    }

    void failedArchiveReadEndsTheExport()
    {
        QFETCH(ChartRange, range);
        QFETCH(QString, table);
        const qint64 now = utcUs(2026, 3, 5, 12, 0, 0, 0);
        LocalTime::setClockForTesting([now] { return now; });
        Archive& archive = openArchive();
        // 600 readings one minute apart from 20 hours before now, all inside the last day.
        for (qint64 i = 0; i < 600; ++i)
            archive.append(ArchiveRow { now - 20 * 3600 * second + i * 60 * second, 500, 40.0, 20.0, 68.0 });
        // Checks that the archive is readable before it is damaged, so the later failure comes
        // only from the dropped table.
        QCOMPARE(QCoro::waitFor(archive.read(now - 86'400 * second, now + 1, false)).rows.size(), std::size_t(600));
        {
            // Another hand damages the file under the program.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
            other.setDatabaseName(archive.path());
            QVERIFY(other.open());
            QSqlQuery drop(other);
            // A second SQLite connection to the same file drops the table behind the archive.
            QVERIFY2(drop.exec(QStringLiteral("DROP TABLE %1").arg(table)), qPrintable(drop.lastError().text()));
            other.close();
        }
        // Called after the block, once the connection's QSqlDatabase and QSqlQuery objects are
        // gone; Qt warns when removing a connection still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("other"));

        const QString path = m_documents + QStringLiteral("/range.csv");
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier\r\n");
        earlier.close();
        const auto screen = shownScreen(path);
        screen->rangeChoice()->button(range)->click();
        screen->exportButton()->click();
        QTRY_COMPARE(screen->state()->csvExport().state, Screen5State::CsvExportState::Failed);
        const QString status = screen->statusLine()->text();
        const QString prefix = QStringLiteral("Export failed: the archive could not be read: ");
        QVERIFY2(status.startsWith(prefix) && status.size() > prefix.size(), qPrintable(status));
        // The SQLite error is expected to name the missing table, so the reason must carry it
        // through.
        QVERIFY2(status.contains(table), qPrintable(status));
        QVERIFY(screen->state()->statusIsFailure());
        // No file replaced, none left beside it.
        QCOMPARE(contentOf(path), QByteArray("earlier\r\n"));
        QCOMPARE(QDir(m_documents).entryList(QDir::Files), QStringList { QStringLiteral("range.csv") });
        const QString pictures = qEnvironmentVariable("CO2_SCREENSHOT_DIR");
        // Screenshots are saved only when CO2_SCREENSHOT_DIR is set, and only for the day case.
        if (!pictures.isEmpty() && range == ChartRange::Day)
            QVERIFY(screen->grab().save(pictures + QStringLiteral("/charts-export-failed.png")));
        LocalTime::setClockForTesting({});
    }

    void co2NearThe64BitLimitStaysInRange()
    {
        // 2^63 - 512 and up become 2^63 as a real, one past the largest
        // 64-bit integer; the summaries and their CSV rows hold the largest.
        constexpr qint64 largest = std::numeric_limits<qint64>::max();
        const qint64 minute = utcUs(2026, 3, 5, 12, 0, 0, 0);
        ArchiveStore store;
        QCOMPARE(store.open(m_place->path() + QStringLiteral("/limits.sqlite"), ArchiveStore::Mode::Write),
            ArchiveStore::OpenResult::Opened);
        // Two readings in the first minute at and just under the largest qint64, and the smallest
        // qint64 in the next minute.
        QVERIFY(
            store.append({ { minute, largest - 511, 40.0, 20.0, 68.0 }, { minute + second, largest, 40.0, 20.0, 68.0 },
                { minute + 60 * second, std::numeric_limits<qint64>::min(), 40.0, 20.0, 68.0 } }));
        // Retention summarises the finished minutes into the stored table.
        while (store.retentionStep(minute + 3 * 3600 * second)) { }
        QCOMPARE(store.summarisedToUs(), minute + 3 * 3600 * second);
        // The half-open span [minute, minute + 120 s) covers exactly the two minutes written.
        const std::vector<ArchiveMinute> minutes = store.minutes(minute, minute + 120 * second);
        QCOMPARE(store.readError(), QString());
        QCOMPARE(minutes.size(), std::size_t(2));
        CsvRows csv;
        QString first;
        csv.appendRow(first, minutes[0]);
        // The max, stored as the double 2^63, must print as the largest qint64, not as
        // 9223372036854775808.
        QVERIFY2(first.contains(QStringLiteral(",9223372036854775807,")), qPrintable(first));
        // From here second is this string and no longer the microsecond constant.
        QString second;
        csv.appendRow(second, minutes[1]);
        QVERIFY2(second.contains(QStringLiteral(",-9223372036854775808,")), qPrintable(second));
        QCOMPARE(Numbers::clampedInteger(minutes[0].co2.max), largest);
        QCOMPARE(Numbers::clampedInteger(minutes[1].co2.min), std::numeric_limits<qint64>::min());
    }

    void dayExportReadsBackAsArchived()
    {
        // 03:00 UTC on 25 October is 04:00 local winter time, after the clocks went back.
        const qint64 now = utcUs(2026, 10, 25, 3, 0, 0, 0);
        LocalTime::setClockForTesting([now] { return now; });
        Archive& archive = openArchive();
        // Two runs with a gap, across the night the clocks went back, and a
        // reading older than the day that is not part of it.
        archive.append(ArchiveRow { now - 25 * 3600 * second, 999, 50.0, 20.0, 68.0 });
        // 3000 readings from 00:00 local summer time with 250 ms offsets; the Fahrenheit values
        // are given directly, not derived.
        for (qint64 i = 0; i < 3000; ++i)
            archive.append(ArchiveRow { now - 5 * 3600 * second + i * second + 250'000, 420 + i % 600,
                35.0 + double(i % 200) / 10.0, -3.5 + double(i % 90) / 10.0, 25.7 + double(i % 90) * 0.18 });
        for (qint64 i = 0; i < 1000; ++i)
            archive.append(ArchiveRow { now - 3600 * second + i * second, 800, 45.5, 21.25, 70.25 });
        // 4000 rows: both runs but not the old reading. The export is compared with this read.
        const ArchiveSpan archived = QCoro::waitFor(archive.read(now - 86'400 * second, now + 1, false));
        QCOMPARE(archived.rows.size(), std::size_t(4000));

        const QString path = m_documents + QStringLiteral("/day.csv");
        const auto screen = shownScreen(path);
        screen->rangeChoice()->button(ChartRange::Day)->click();
        screen->exportButton()->click();
        QTRY_COMPARE(screen->state()->csvExport().state, Screen5State::CsvExportState::Done);
        // The day is 24 real hours from 03:00 UTC; it starts at 05:00 summer time and ends at
        // 04:00 winter time because of the repeated hour.
        QCOMPARE(m_suggested, m_documents + QStringLiteral("/co2-2026-10-24_0500-2026-10-25_0400.csv"));

        const QJsonArray rows = readByPython(path);
        QCOMPARE(rows.size(), qsizetype(archived.rows.size()) + 1);
        QCOMPARE(rows[0].toArray()[1].toString(), QStringLiteral("co2_ppm"));
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const QJsonArray row = rows[i].toArray();
            const ArchiveRow& r = archived.rows[std::size_t(i - 1)];
            QCOMPARE(qint64(row[0].toDouble()), r.timeUs / 1000);
            QCOMPARE(row[1].toString().toLongLong(), r.co2);
            QCOMPARE(row[2].toString().toDouble(), r.humi);
            QCOMPARE(row[3].toString().toDouble(), r.temp);
            QCOMPARE(row[4].toString().toDouble(), r.far);
        }
        LocalTime::setClockForTesting({});
    }

    void longRangeExportsMinutesWithTheirSpread()
    {
        const qint64 now = utcUs(2026, 3, 5, 12, 0, 0, 0);
        LocalTime::setClockForTesting([now] { return now; });
        Archive& archive = openArchive();
        // 600 readings ten seconds apart fill 100 minutes, six readings each. Starting on a whole
        // minute, each minute cycles CO2 through 500 to 1000.
        for (qint64 i = 0; i < 600; ++i)
            archive.append(
                ArchiveRow { now - 3 * 86'400 * second + i * 10 * second, 500 + (i % 6) * 100, 40.0, 20.0, 68.0 });
        // The final true asks for minute summaries instead of raw rows, as the week range exports.
        const ArchiveSpan archived = QCoro::waitFor(archive.read(now - 7 * 86'400 * second, now + 1, true));
        QCOMPARE(archived.minutes.size(), std::size_t(100));

        const QString path = m_documents + QStringLiteral("/week.csv");
        const auto screen = shownScreen(path);
        screen->rangeChoice()->button(ChartRange::Week)->click();
        screen->exportButton()->click();
        QTRY_COMPARE(screen->state()->csvExport().state, Screen5State::CsvExportState::Done);
        const QJsonArray rows = readByPython(path);
        QCOMPARE(rows.size(), qsizetype(archived.minutes.size()) + 1);
        // The week export uses the 13-column minute header instead of the five raw columns.
        QCOMPARE(rows[0].toArray().size(), 13);
        QCOMPARE(rows[0].toArray()[2].toString(), QStringLiteral("co2_ppm_mean"));
        for (qsizetype i = 1; i < rows.size(); ++i) {
            const QJsonArray row = rows[i].toArray();
            const ArchiveMinute& m = archived.minutes[std::size_t(i - 1)];
            QCOMPARE(qint64(row[0].toDouble()), m.minuteUs / 1000);
            QCOMPARE(row[1].toString().toDouble(), m.co2.min);
            QCOMPARE(row[2].toString().toDouble(), m.co2.mean);
            QCOMPARE(row[3].toString().toDouble(), m.co2.max);
            QCOMPARE(row[4].toString().toDouble(), m.humi.min);
            QCOMPARE(row[12].toString().toDouble(), m.far.max);
        }
        // The first minute's CO2 min is 500 and its max 1000, from i % 6 going 0 to 5 inside that
        // minute.
        QCOMPARE(rows[1].toArray()[1].toString(), QStringLiteral("500"));
        QCOMPARE(rows[1].toArray()[3].toString(), QStringLiteral("1000"));
        LocalTime::setClockForTesting({});
    }
};

// TestExport declares Q_OBJECT in this .cpp file, so the moc output included below is needed for
// its slots to run.
CO2_TEST_MAIN(TestExport)
#include "tst_export.moc"
