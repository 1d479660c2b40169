/*
 * Tests the CO2 report from end to end: parsing of occupied-hours text and period names, agreement
 * of ReportFigures with DailyLevels over whole days, a `--report` run of the built program into a
 * PDF, and the Charts screen's report dialog. The school-week test builds readings from a CO2
 * curve for each day and writes them to an archive in a temporary home. From the same readings it
 * works out each day's figures by itself, then runs the program and reads the PDF back through
 * pdftotext to match table rows and summary sentences. ReportHome provides the temporary config
 * and data folders and runs the binary, while pdfText and simplified turn the PDF into text that
 * can be compared.
 */
#include "testmain.h"

#include "archive/archive.h"
#include "charts/rangechoice.h"
#include "levels/dailylevels.h"
#include "programenvironment.h"
#include "report/occupiedhours.h"
#include "report/reportdialog.h"
#include "report/reportfigures.h"
#include "report/reportperiod.h"
#include "settingsfile.h"
#include "sharedarchive.h"
#include "shownscreen5.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <map>

namespace {

// Archive times are in microseconds, so a second is a million and a minute sixty million; readings
// are written every ten seconds, which is six per minute.
constexpr qint64 second = 1'000'000;
constexpr qint64 minute = 60 * second;
constexpr qint64 readingStep = 10 * second;

// Microseconds since the epoch for a local wall-clock time on the given day, in the same unit as
// ArchiveRow and ArchiveMinute times.
qint64 localUs(QDate day, int hour, int minuteOfHour, int secondOfMinute = 0)
{
    return QDateTime(day, QTime(hour, minuteOfHour, secondOfMinute), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
}

// One simulated school day: CO2 by the time since 07:00, or nothing where the
// sensor gave no reading.
struct SchoolDay {
    QDate date;
    // Returning nullopt skips the reading at that time, which leaves a gap in the archive.
    std::function<std::optional<double>(double minutesSince7)> co2;
};

// CO2 decays exponentially towards 420 ppm, the outdoor level set below, at the given air changes
// per hour; for example, a peak of 1300 at 6 per hour after 10 minutes gives 420 + 880·e⁻¹ ≈ 744
// ppm.
double airing(double peak, double airChangesPerHour, double minutes)
{
    return 420.0 + (peak - 420.0) * std::exp(-airChangesPerHour * minutes / 60.0);
}

// A lesson's rise, straight from `from` to `to` ppm over [start, end) minutes.
double rise(double from, double to, double start, double end, double t)
{
    // For example, rise(450, 1300, 60, 180, 120) = 450 + 850·60/120 = 875 ppm.
    return from + (to - from) * (t - start) / (end - start);
}

// Mornings rise from 450 ppm at 08:00 to `peak` at 10:00, the room is aired
// for 10 minutes at `rate`, then CO2 rises to `evening` at 16:00 and falls
// slowly until the sensor's readings stop at 17:00.
std::optional<double> ordinaryDay(double t, double peak, double rate, double evening)
{
    // t counts minutes since 07:00, so 60 is 08:00, 180 is 10:00, 190 is 10:10 and 540 is 16:00;
    // before 08:00 the level stays flat at 440 ppm.
    if (t < 60)
        return 440.0;
    if (t < 180)
        return rise(450, peak, 60, 180, t);
    if (t < 190)
        return airing(peak, rate, t - 180);
    // The level at the end of the airing is where the afternoon rise starts, so the curve has no
    // jump at 10:10.
    const double after = airing(peak, rate, 10);
    if (t < 540)
        return rise(after, evening, 190, 540, t);
    // After 16:00 the decay uses a fixed 0.5 changes per hour; those readings fall outside the
    // hours the test counts.
    return airing(evening, 0.5, t - 540);
}

// The week the test writes, and what it expects the report to say about it.
struct Expected {
    QDate date;
    // mean and max are whole ppm over readings from 08:00 up to 16:00; aboveYellow and aboveRed
    // count minutes whose mean reaches 800 or 1400; longest is the longest run of consecutive
    // minutes at or above 2000; missingMinutes is 480 minus the minutes that have any reading.
    qint64 mean = 0, max = 0, aboveYellow = 0, aboveRed = 0, longest = 0, missingMinutes = 0;
    // sum and count keep the raw reading totals, so the period mean can be taken over all readings
    // rather than over day means; greatestMinuteMean decides whether the day reached 1500.
    double sum = 0, count = 0, greatestMinuteMean = 0;
    // Minutes in each band of excess over 420 ppm, split at 550, 800 and 1350.
    std::array<qint64, 4> categories {};
    // Airing rates built into the day's curve, in air changes per hour; the report's rate column
    // is compared with their median.
    QList<double> rates;
};

} // namespace

// Each private slot is a test, and each _data slot feeds rows to the slot of the same name without
// the suffix.
class TestReport : public QObject {
    Q_OBJECT

private slots:
    void occupiedHoursForms_data();
    void occupiedHoursForms();
    void periodNames_data();
    void periodNames();
    void figuresEqualTheDailyLevelsOverWholeDays();
    void commandLineReportOfASchoolWeek();
    void emptyPeriodSaysSoInsteadOfFailing();
    void unwritableFileEndsWithOneLine();
    void chartsScreenOffersTheReportOnWeekAndMonth();
};

// Each row gives the text, whether it parses, and the minutes occupied on a Monday, Friday and
// Sunday; rows that don't parse carry zeros that are never read. For example, "two ranges" gives
// Monday 270 + 165 = 435 and Friday only 08:00–12:30, which is 270.
void TestReport::occupiedHoursForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("mondayMinutes");
    QTest::addColumn<int>("fridayMinutes");
    QTest::addColumn<int>("sundayMinutes");

    QTest::newRow("default") << "Mon-Fri 08:00-16:00" << true << 480 << 480 << 0;
    QTest::newRow("two ranges") << "Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00" << true << 435 << 270 << 0;
    QTest::newRow("list of days") << "Mon,Wed,Fri 09:00-10:00" << true << 60 << 60 << 0;
    QTest::newRow("one day") << "Sun 10:00-11:30" << true << 0 << 0 << 90;
    QTest::newRow("whole week, whole days") << "Mon-Sun 00:00-24:00" << true << 1440 << 1440 << 1440;
    // Overlapping ranges are joined: 08:00–14:00 is 360 minutes, not 240 + 240.
    QTest::newRow("overlap counted once") << "Mon 08:00-12:00; Mon 10:00-14:00" << true << 360 << 0 << 0;
    QTest::newRow("spaces and case") << "  mon - FRI   8:00 - 16:00 " << true << 480 << 480 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0 << 0;
    QTest::newRow("trailing separator") << "Mon-Fri 08:00-16:00;" << false << 0 << 0 << 0;
    QTest::newRow("no times") << "Mon-Fri" << false << 0 << 0 << 0;
    QTest::newRow("no days") << "08:00-16:00" << false << 0 << 0 << 0;
    QTest::newRow("hours only") << "Mon-Fri 8-16" << false << 0 << 0 << 0;
    QTest::newRow("ends before it starts") << "Mon-Fri 16:00-08:00" << false << 0 << 0 << 0;
    QTest::newRow("empty span") << "Mon 08:00-08:00" << false << 0 << 0 << 0;
    QTest::newRow("past midnight") << "Mon 08:00-24:30" << false << 0 << 0 << 0;
    QTest::newRow("minute 60") << "Mon 08:60-09:00" << false << 0 << 0 << 0;
    QTest::newRow("days backwards") << "Fri-Mon 08:00-16:00" << false << 0 << 0 << 0;
    QTest::newRow("unknown day") << "Mo-Fr 08:00-16:00" << false << 0 << 0 << 0;
    QTest::newRow("three days in a span") << "Mon-Wed-Fri 08:00-16:00" << false << 0 << 0 << 0;
}

void TestReport::occupiedHoursForms()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const OccupiedHours::Parsed parsed = OccupiedHours::parse(text);
    QCOMPARE(parsed.hours.has_value(), valid);
    // A parse gives either hours with an empty error or no hours with a message; checking both
    // catches a result that sets only one of them.
    QCOMPARE(parsed.error.isEmpty(), valid);
    if (!valid)
        return;
    QFETCH(int, mondayMinutes);
    QFETCH(int, fridayMinutes);
    QFETCH(int, sundayMinutes);
    // 7, 11 and 13 December 2026 are a Monday, a Friday and a Sunday.
    QCOMPARE(parsed.hours->minutesOn(QDate(2026, 12, 7)), mondayMinutes);
    QCOMPARE(parsed.hours->minutesOn(QDate(2026, 12, 11)), fridayMinutes);
    QCOMPARE(parsed.hours->minutesOn(QDate(2026, 12, 13)), sundayMinutes);
}

// A row with invalid dates expects the text to be rejected for that kind; the same text can be
// valid as one kind and not as the other.
void TestReport::periodNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("week");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    // Weeks follow ISO 8601: they run Monday to Sunday, week 1 can begin in the previous year, and
    // a year has 52 or 53 weeks.
    QTest::newRow("week 50") << "2026-W50" << true << QDate(2026, 12, 7) << QDate(2026, 12, 13);
    QTest::newRow("week 1 starts in the year before") << "2026-W01" << true << QDate(2025, 12, 29) << QDate(2026, 1, 4);
    QTest::newRow("2026 has 53 weeks") << "2026-W53" << true << QDate(2026, 12, 28) << QDate(2027, 1, 3);
    QTest::newRow("2027 has 52") << "2027-W53" << true << QDate() << QDate();
    QTest::newRow("week 0") << "2026-W00" << true << QDate() << QDate();
    QTest::newRow("a month for a week") << "2026-11" << true << QDate() << QDate();
    QTest::newRow("November") << "2026-11" << false << QDate(2026, 11, 1) << QDate(2026, 11, 30);
    QTest::newRow("February of a leap year") << "2028-02" << false << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    QTest::newRow("month 13") << "2026-13" << false << QDate() << QDate();
    QTest::newRow("a week for a month") << "2026-W50" << false << QDate() << QDate();
}

void TestReport::periodNames()
{
    QFETCH(QString, text);
    QFETCH(bool, week);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const auto kind = week ? ReportPeriod::Kind::Week : ReportPeriod::Kind::Month;
    const std::optional<ReportPeriod> period = ReportPeriod::parse(kind, text);
    // A valid expected first date means the text should be accepted.
    QCOMPARE(period.has_value(), first.isValid());
    if (!period)
        return;
    QCOMPARE(period->first, first);
    QCOMPARE(period->last, last);
    // These check a round trip: name() gives back the text, and the period containing the last day
    // equals the parsed period, so the last day lies inside it.
    QCOMPARE(period->name(), text);
    QCOMPARE(ReportPeriod::containing(kind, last), *period);
}

void TestReport::figuresEqualTheDailyLevelsOverWholeDays()
{
    // Over whole days, the report's days and total are those of the Charts
    // screen's hours above the levels and the daily CSV.
    const ReportPeriod period = *ReportPeriod::parse(ReportPeriod::Kind::Week, QStringLiteral("2026-W50"));
    ReportSettings settings;
    settings.occupiedText = QStringLiteral("Mon-Sun 00:00-24:00");
    // The parsed hours are stored beside their text; dereferencing the optional relies on this
    // text being valid.
    settings.occupied = *OccupiedHours::parse(settings.occupiedText).hours;
    std::vector<ArchiveMinute> minutes;
    // The fixed seed gives the same minutes on every run, so a failure repeats.
    QRandomGenerator random(7);
    for (qint64 t = period.fromUs(); t < period.toUs(); t += minute) {
        // About one minute in ten is left out, so the comparison also covers days with gaps.
        if (random.bounded(10) == 0)
            continue; // a gap
        ArchiveMinute m;
        m.minuteUs = t;
        // Each minute holds 1 to 6 readings with a mean of 400 to 2199 ppm, and min and max lie 20
        // ppm either side of it.
        m.count = 1 + random.bounded(6);
        m.co2.mean = 400 + random.bounded(1800);
        m.co2.min = m.co2.mean - 20;
        m.co2.max = m.co2.mean + 20;
        minutes.push_back(m);
    }
    const ReportFigures figures = ReportFigures::compute(settings, period, minutes, {});
    // DailyLevels is fed the same minutes with the same yellow and red levels taken from the
    // settings.
    DailyLevels levels(settings.yellow, settings.red);
    for (const ArchiveMinute& m : minutes)
        levels.add(m);
    const std::vector<DailyLevels::Day> days = levels.days();
    // The day counts must match first, or the loop below could index past the end of one list.
    QCOMPARE(figures.days.size(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        QCOMPARE(figures.days[i].date, days[i].date);
        QCOMPARE(figures.days[i].levels.minutesAboveYellow, days[i].minutesAboveYellow);
        QCOMPARE(figures.days[i].levels.minutesAboveRed, days[i].minutesAboveRed);
        QCOMPARE(figures.days[i].levels.max, days[i].max);
        QCOMPARE(figures.days[i].levels.mean(), days[i].mean());
    }
    QCOMPARE(figures.total.levels.minutesAboveYellow, levels.total().minutesAboveYellow);
    QCOMPARE(figures.total.levels.minutesAboveRed, levels.total().minutesAboveRed);
    QCOMPARE(figures.total.levels.mean(), levels.total().mean());
    QCOMPARE(figures.total.levels.max, levels.total().max);
}

namespace {

// A throwaway home for the real program: settings with the sensor at
// 127.0.0.1, an archive folder, and a run of `--report` in it.
struct ReportHome {
    // QTemporaryDir deletes the folder when ReportHome goes out of scope, so each test gets its
    // own home.
    QTemporaryDir root;
    QString config() const { return root.path() + QStringLiteral("/config"); }
    QString data() const { return root.path() + QStringLiteral("/data"); }
    // The test writes its archive at this path under the data folder before starting the program.
    QString archivePath() const { return data() + QStringLiteral("/verdalis/co2-sensor/readings.sqlite"); }

    struct Run {
        int exitCode = -1;
        QString standardError;
    };

    // Runs the built binary with the home's environment and the given LANGUAGE, waiting up to 120
    // s. On timeout the process is killed and the default Run is returned, with exit code −1 and
    // empty stderr. A crash also gives −1, so exit code 0 means a normal exit that reported
    // success.
    Run report(const QStringList& arguments, const QString& language = QStringLiteral("en")) const
    {
        QProcess program;
        QProcessEnvironment environment = programEnvironment(root.path(), config(), data());
        environment.insert(QStringLiteral("LANGUAGE"), language);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(CO2_SENSOR_BIN), arguments);
        Run run;
        if (!program.waitForFinished(120'000)) {
            program.kill();
            program.waitForFinished();
            return run;
        }
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        run.standardError = QString::fromLocal8Bit(program.readAllStandardError());
        return run;
    }
};

QString pdfText(const QString& pdf)
{
    QProcess extract;
    // -layout keeps each table row on one text line, which rowOf depends on; "-" sends the text to
    // standard output.
    extract.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    // If the process times out or doesn't start, an empty string is returned, and callers treat
    // that as a failure.
    if (!extract.waitForFinished(60'000))
        return QString();
    return QString::fromUtf8(extract.readAllStandardOutput());
}

QString simplified(const QString& text)
{
    // No-break spaces become plain spaces before runs of whitespace are collapsed, so text matches
    // patterns written with ordinary single spaces.
    return QString(text).replace(QChar(0x00A0), QLatin1Char(' ')).simplified();
}

} // namespace

void TestReport::commandLineReportOfASchoolWeek()
{
    // Fails early, naming the path, if the binary set at build time isn't executable.
    QVERIFY2(QFileInfo(QStringLiteral(CO2_SENSOR_BIN)).isExecutable(), CO2_SENSOR_BIN);
    ReportHome home;
    // Yellow 800, red 1400 and outdoor 420 are the thresholds the expected figures use below;
    // changing one means changing the other.
    writeSettings(home.config(),
        QJsonObject { { "ipip", "127.0.0.1:9" }, { "co2Yellow", 800 }, { "co2Red", 1400 }, { "co2Outdoor", 420 } });

    // Last week: its readings are still kept whole, so airings are found.
    const ReportPeriod period = ReportPeriod::containing(ReportPeriod::Kind::Week, QDate::currentDate()).previous();
    // The days are Monday to Friday of that week.
    const QDate monday = period.first;
    const std::vector<SchoolDay> week {
        { monday, [](double t) { return ordinaryDay(t, 1300, 6.0, 1400); } },
        { monday.addDays(1),
            [](double t) -> std::optional<double> {
                // An afternoon at 2,100 ppm from 13:00 for 35 minutes.
                if (t >= 360 && t < 395)
                    return 2100.0;
                // Tuesday: after the 10:00 airing CO2 rises to 1950 by 13:00, stays at 2100 for 35
                // minutes, then climbs from 1900 to 1990 by 16:00. Only the 2100 stretch is at or
                // above 2000, so the longest run is 35 minutes.
                if (t >= 190 && t < 360)
                    return rise(airing(1500, 9.0, 10), 1950, 190, 360, t);
                if (t >= 395 && t < 540)
                    return rise(1900, 1990, 395, 540, t);
                return ordinaryDay(t, 1500, 9.0, 1990);
            } },
        { monday.addDays(2), [](double) { return 430.0; } }, // a holiday: the sensor ran, no one came
        { monday.addDays(3),
            [](double t) -> std::optional<double> {
                // No readings from 13:00 to 13:48.
                if (t >= 360 && t < 408)
                    return std::nullopt;
                // Thursday keeps the ordinary curve everywhere except the gap.
                return ordinaryDay(t, 1200, 12.0, 1300);
            } },
        { monday.addDays(4),
            [](double t) -> std::optional<double> {
                // A second airing at noon.
                if (t >= 190 && t < 300)
                    return rise(airing(1100, 4.0, 10), 1450, 190, 300, t);
                // Friday: after the 4-per-hour morning airing CO2 rises to 1450 by 12:00, is aired
                // at 15 per hour until 12:10, then moves to 1250 by 16:00.
                if (t >= 300 && t < 310)
                    return airing(1450, 15.0, t - 300);
                if (t >= 310 && t < 540)
                    return rise(airing(1450, 15.0, 10), 1250, 310, 540, t);
                return ordinaryDay(t, 1100, 4.0, 1250);
            } },
    };
    // The airing rates written into each day's curve, keyed by date; Wednesday has none. They
    // become Expected::rates.
    const std::map<QDate, QList<double>> rates { { monday, { 6.0 } }, { monday.addDays(1), { 9.0 } },
        { monday.addDays(3), { 12.0 } }, { monday.addDays(4), { 4.0, 15.0 } } };

    // The readings, and what the test works out from them by itself.
    std::vector<Expected> expected;
    {
        // The archive's folder has to exist before Archive::open is called.
        QDir().mkpath(QFileInfo(home.archivePath()).absolutePath());
        Archive archive;
        archive.open(home.archivePath());
        for (const SchoolDay& day : week) {
            Expected e;
            e.date = day.date;
            // Keys are minute indexes (microseconds divided by a minute), so consecutive minutes
            // differ by one.
            std::map<qint64, std::pair<double, int>> minutes; // occupied minute -> sum, count
            double sum = 0;
            qint64 count = 0;
            // Readings every 10 s from 07:00 up to 17:00 local time, each taken from the curve at
            // its minutes since 07:00.
            for (qint64 t = localUs(day.date, 7, 0); t < localUs(day.date, 17, 0); t += readingStep) {
                const double since7 = double(t - localUs(day.date, 7, 0)) / double(minute);
                const std::optional<double> value = day.co2(since7);
                if (!value)
                    continue;
                const qint64 co2 = std::llround(*value);
                // Every reading is archived, but only those from 08:00 up to 16:00 feed the
                // expected figures, the occupied hours the report is expected to use.
                archive.append(ArchiveRow { t, co2, 45.0, 21.0, 69.8 });
                if (t < localUs(day.date, 8, 0) || t >= localUs(day.date, 16, 0))
                    continue;
                // std::map inserts a zero pair the first time a minute is used.
                auto& [minuteSum, minuteCount] = minutes[t / minute];
                minuteSum += double(co2);
                ++minuteCount;
                sum += double(co2);
                ++count;
                e.max = std::max<qint64>(e.max, co2);
            }
            // Rounded to whole ppm, as the table's mean is compared with number(e.mean).
            e.mean = std::llround(sum / double(count));
            e.sum = sum;
            e.count = double(count);
            // 08:00–16:00 has 480 minutes, and a minute with no reading counts as missing;
            // Thursday's gap from 13:00 to 13:48 gives 48.
            e.missingMinutes = 480 - qint64(minutes.size());
            // previous holds the last minute at or above 2000; its starting value of −2 can never
            // equal key − 1 for these minute keys.
            qint64 run = 0, previous = -2;
            for (const auto& [key, value] : minutes) {
                const double mean = value.first / value.second;
                e.greatestMinuteMean = std::max(e.greatestMinuteMean, mean);
                e.aboveYellow += mean >= 800;
                e.aboveRed += mean >= 1400;
                // A run grows only when this minute directly follows the last one at or above
                // 2000; it restarts at 1 after a gap and drops to 0 below 2000. Tuesday's minutes
                // from 13:00 to 13:34 give 35.
                run = mean >= 2000 ? (previous == key - 1 ? run + 1 : 1) : 0;
                if (mean >= 2000)
                    previous = key;
                e.longest = std::max(e.longest, run);
                const double excess = mean - 420;
                // The excess over 420 ppm picks the band; for example, a 1000 ppm minute has an
                // excess of 580, which is band 1.
                ++e.categories[excess <= 550 ? 0 : excess <= 800 ? 1 : excess <= 1350 ? 2 : 3];
            }
            if (auto found = rates.find(day.date); found != rates.end())
                e.rates = found->second;
            expected.push_back(e);
        }
        // Commits, then blocks until archive.settled() completes, before the Archive goes out of
        // scope and the program is started.
        archive.commit();
        QCoro::waitFor(archive.settled());
    }
    // These check the simulated week itself: Tuesday's 35-minute stretch and Thursday's 48-minute
    // gap, so a change to the curves can't quietly weaken the checks below.
    QCOMPARE(expected[1].longest, qint64(35));
    QCOMPARE(expected[3].missingMinutes, qint64(48));

    const QString pdf = home.root.path() + QStringLiteral("/week.pdf");
    const ReportHome::Run run = home.report({ QStringLiteral("--report"), QStringLiteral("week"),
        QStringLiteral("--period"), period.name(), QStringLiteral("--out"), pdf });
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    // CO2_SCREENSHOT_DIR=<folder> keeps the PDF, to look at.
    if (const QString keep = qEnvironmentVariable("CO2_SCREENSHOT_DIR"); !keep.isEmpty()) {
        QFile::copy(pdf, keep + QStringLiteral("/report-week.pdf"));
        // And the month holding that week, in English and German.
        const QString month = ReportPeriod::containing(ReportPeriod::Kind::Month, monday).name();
        for (const QString& language : { QStringLiteral("en"), QStringLiteral("de") }) {
            const QString out = keep + QStringLiteral("/report-month-%1.pdf").arg(language);
            home.report({ QStringLiteral("--report"), QStringLiteral("month"), QStringLiteral("--period"), month,
                            QStringLiteral("--out"), out },
                language);
            home.report({ QStringLiteral("--report"), QStringLiteral("week"), QStringLiteral("--period"), period.name(),
                            QStringLiteral("--out"), keep + QStringLiteral("/report-week-%1.pdf").arg(language) },
                language);
        }
    }
    const QString text = pdfText(pdf);
    QVERIFY2(!text.isEmpty(), "pdftotext gave no text");
    const QString flat = simplified(text);

    // US English formatting matches the run with LANGUAGE=en and gives the separators and "ddd d
    // MMM" labels to look for; for example, 1400 becomes "1,400".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const auto number = [&](qint64 value) { return english.toString(value); };
    const auto day = [&](QDate date) { return english.toString(date, QStringLiteral("ddd d MMM")); };
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The table's rows, after its heading: the chart and the carpet name the days too.
    const auto rowOf = [&](const QString& label) {
        bool inTable = false;
        for (const QString& line : lines) {
            const QString s = simplified(line);
            inTable = inTable || s.startsWith(QStringLiteral("Day by day"));
            if (inTable && s.startsWith(label + QLatin1Char(' ')))
                return s;
        }
        return QString();
    };

    // The counted days: every column of the table.
    std::vector<const Expected*> counted;
    for (const Expected& e : expected) {
        // Wednesday is the holiday, checked separately below.
        if (e.date == monday.addDays(2))
            continue;
        counted.push_back(&e);
        QList<double> sorted = e.rates;
        std::sort(sorted.begin(), sorted.end());
        // The median of the day's rates; Friday's 4 and 15 give 9.5.
        const double median = sorted.size() % 2 ? sorted[sorted.size() / 2]
                                                : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
        const QString row = rowOf(day(e.date));
        // The table's leading columns in order: day, mean, max, minutes above yellow, minutes
        // above red, longest run and number of airings.
        const QString start = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 ")
                                  .arg(day(e.date), number(e.mean), number(e.max), number(e.aboveYellow),
                                      number(e.aboveRed), number(e.longest), number(e.rates.size()));
        QVERIFY2(row.startsWith(start), qPrintable(row + QStringLiteral(" | expected ") + start));
        const QStringList cells = row.mid(start.size()).split(QLatin1Char(' '));
        QCOMPARE(cells.size(), 5); // rate, missing, %, mean verdict, peak verdict
        // The rate found in the PDF may differ from the curve's median by up to 0.2 changes per
        // hour.
        QVERIFY2(std::abs(english.toDouble(cells[0]) - median) <= 0.2, qPrintable(row));
        // Missing minutes as a share of 480 with one decimal; Thursday's 48 gives 10.0.
        QCOMPARE(cells[1], english.toString(100.0 * double(e.missingMinutes) / 480.0, 'f', 1));
        // The verdicts are a mean of at most 1500 and a longest run of at most 20 minutes.
        QCOMPARE(cells[3], e.mean <= 1500 ? QStringLiteral("yes") : QStringLiteral("no"));
        QCOMPARE(cells[4], e.longest <= 20 ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    // The holiday is listed, not counted.
    QVERIFY2(rowOf(day(monday.addDays(2))).contains(QStringLiteral("not counted")), qPrintable(text));

    // The period: the counted days together.
    double sum = 0, readings = 0;
    qint64 max = 0, yellow = 0, red = 0, missing = 0, airings = 0;
    std::array<qint64, 4> categories {};
    QList<double> allRates;
    int daysReaching = 0;
    // Period totals cover only the counted days; the mean comes from the sum and count of all
    // readings, not from an average of day means.
    for (const Expected* e : counted) {
        sum += e->sum;
        readings += e->count;
        max = std::max(max, e->max);
        yellow += e->aboveYellow;
        red += e->aboveRed;
        missing += e->missingMinutes;
        airings += e->rates.size();
        allRates += e->rates;
        daysReaching += e->greatestMinuteMean >= 1500;
        for (int i = 0; i < 4; ++i)
            categories[std::size_t(i)] += e->categories[std::size_t(i)];
    }
    const QString totalRow = rowOf(QStringLiteral("Period"));
    // 35 is Tuesday's run, the longest of the week.
    QVERIFY2(totalRow.startsWith(QStringLiteral("Period %1 %2 %3 %4 35 %5 ")
                                     .arg(number(std::llround(sum / readings)), number(max), number(yellow),
                                         number(red), number(airings))),
        qPrintable(totalRow));
    // Missing minutes are shared over 4 counted days of 480 minutes each.
    QVERIFY2(totalRow.contains(english.toString(100.0 * double(missing) / (480.0 * 4), 'f', 1) + QStringLiteral(" %")),
        qPrintable(totalRow));
    std::sort(allRates.begin(), allRates.end());
    // The element at size/2 of the sorted rates; the five rates 4, 6, 9, 12 and 15 give 9.0.
    QVERIFY2(totalRow.contains(QStringLiteral(" %1 ").arg(english.toString(allRates[allRates.size() / 2], 'f', 1))),
        qPrintable(totalRow));

    // The summary, the yardsticks and the categories.
    QVERIFY2(flat.contains(QStringLiteral("CO2 was above 1,500 ppm on %1 of 4 occupied days; the longest stretch "
                                          "above 2,000 ppm was 35 min on %2.")
                               .arg(daysReaching)
                               .arg(english.dayName(monday.addDays(1).dayOfWeek()))),
        qPrintable(flat));
    // Tuesday is the only day with a run longer than 20 minutes.
    QVERIFY2(flat.contains(QStringLiteral("Never above 2,000 ppm for more than 20 minutes in a row not met: 3 of 4 "
                                          "days")),
        qPrintable(flat));
    // Minutes with readings on the counted days are the base of the category shares.
    const qint64 recorded = 480 * 4 - missing;
    for (int i = 0; i < 4; ++i) {
        const QString share = english.toString(100.0 * double(categories[std::size_t(i)]) / double(recorded), 'f', 1);
        const QString name = QStringList { "I:", "II:", "III:", "IV:" }[i];
        // The lookbehind stops "I:" from matching inside "II:" or "III:", and "II:" from matching
        // inside "III:"; [^%]* keeps each match within one entry, up to its first percent sign.
        const QRegularExpression line(QStringLiteral("(?<!I)") + QRegularExpression::escape(name)
            + QStringLiteral(" [^%]*above outdoor ") + QRegularExpression::escape(share) + QStringLiteral(" %"));
        QVERIFY2(flat.contains(line), qPrintable(name + QLatin1Char(' ') + share + QLatin1Char('\n') + flat));
    }
    QVERIFY(flat.contains(QStringLiteral("Building Bulletin 101")));
    QVERIFY(flat.contains(QStringLiteral("EN 16798-1")));
}

void TestReport::emptyPeriodSaysSoInsteadOfFailing()
{
    // Only the sensor address is set and no archive is written, so February 2026 has no readings;
    // the program should still exit with 0 and write a PDF that says so.
    ReportHome home;
    writeSettings(home.config(), QJsonObject { { "ipip", "127.0.0.1:9" } });
    const QString pdf = home.root.path() + QStringLiteral("/month.pdf");
    const ReportHome::Run run = home.report({ QStringLiteral("--report"), QStringLiteral("month"),
        QStringLiteral("--period"), QStringLiteral("2026-02"), QStringLiteral("--out"), pdf });
    QVERIFY2(run.exitCode == 0, qPrintable(run.standardError));
    QVERIFY(simplified(pdfText(pdf)).contains(QStringLiteral("holds no readings for the occupied hours")));
}

void TestReport::unwritableFileEndsWithOneLine()
{
    ReportHome home;
    writeSettings(home.config(), QJsonObject { { "ipip", "127.0.0.1:9" } });
    // There is no --period, and the target folder doesn't exist; the run should end with exit code
    // 1 and exactly one newline-terminated line on stderr.
    const ReportHome::Run run = home.report({ QStringLiteral("--report"), QStringLiteral("week"),
        QStringLiteral("--out"), home.root.path() + QStringLiteral("/no/such/folder/week.pdf") });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.standardError.count(QLatin1Char('\n')), 1);
    QVERIFY2(run.standardError.startsWith(QStringLiteral("co2-sensor: the report cannot be written to ")),
        qPrintable(run.standardError));
}

void TestReport::chartsScreenOffersTheReportOnWeekAndMonth()
{
    QTemporaryDir place;
    std::unique_ptr<Archive> archive;
    Archive& shared = openSharedArchive(archive, place.path());
    const QDate today = QDate::currentDate();
    // Half an hour of 900 ppm readings from today's midnight gives the shared archive data for
    // today.
    for (qint64 t = localUs(today, 0, 0); t < localUs(today, 0, 30); t += readingStep)
        shared.append(ArchiveRow { t, 900, 45.0, 21.0, 69.8 });
    auto screen = shownScreen5();
    // The report button starts hidden, and each range is expected to show it only for week and
    // month.
    QVERIFY(!screen->reportButton()->isVisible());
    const std::pair<ChartRange, bool> ranges[] = { { ChartRange::Day, false }, { ChartRange::Week, true },
        { ChartRange::Month, true }, { ChartRange::Year, false } };
    for (const auto& [range, offered] : ranges) {
        screen->rangeChoice()->button(range)->click();
        // QTRY_COMPARE keeps checking until the value matches or its timeout passes, which gives
        // the screen time to update after the click.
        QTRY_COMPARE(screen->reportButton()->isVisible(), offered);
    }

    // The month's dialog offers this month and eleven before it, and saves
    // the chosen one's PDF.
    screen->rangeChoice()->button(ChartRange::Month)->click();
    QTRY_VERIFY(screen->reportButton()->isVisible());
    screen->reportButton()->click();
    auto* dialog = screen->findChild<ReportDialog*>();
    QVERIFY(dialog);
    QCOMPARE(dialog->periodChoice()->count(), ReportDialog::periodsOffered);
    QCOMPARE(dialog->chosenPeriod(), ReportPeriod::containing(ReportPeriod::Kind::Month, today));
    // Index 0 is the current month and index 1 the one before it; the test goes back to 0 before
    // saving.
    dialog->periodChoice()->setCurrentIndex(1);
    QCOMPARE(dialog->chosenPeriod(), ReportPeriod::containing(ReportPeriod::Kind::Month, today).previous());
    dialog->periodChoice()->setCurrentIndex(0);
    const QString pdf = place.filePath(QStringLiteral("month.pdf"));
    // Replaces the file dialog: it returns the temporary path only if the suggested name ends in
    // co2-report-<period>.pdf, and otherwise an empty string, so a wrong suggestion never reaches
    // the expected file.
    dialog->setSaveDialog([&](QWidget*, const QString& suggested) {
        return suggested.endsWith(QStringLiteral("co2-report-%1.pdf").arg(dialog->chosenPeriod().name())) ? pdf
                                                                                                          : QString();
    });
    QSignalSpy done(dialog, &ReportDialog::reportDone);
    dialog->savePdf();
    // Waits up to 60 s for one reportDone; its first argument, read as a bool, must be true, and
    // the status line is shown on failure.
    QTRY_VERIFY2_WITH_TIMEOUT(done.count() == 1, qPrintable(dialog->statusLine()->text()), 60'000);
    QVERIFY2(done.first().first().toBool(), qPrintable(dialog->statusLine()->text()));
    QVERIFY(
        simplified(pdfText(pdf))
            .contains(QStringLiteral("CO2 report: %1").arg(QLocale().toString(today, QStringLiteral("MMMM yyyy")))));
    dialog->close();
    // Clears the shared archive before the folder in place is deleted at the end of scope.
    Archive::setShared(nullptr);
}

CO2_TEST_MAIN(TestReport)
#include "tst_report.moc"
