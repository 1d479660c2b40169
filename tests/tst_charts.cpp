/*
 * Tests the charts screen of the program, from the pure helpers up to the shown window.
 * ChartSeries turns the readings into curves, splits them at gaps and reduces each curve to at
 * most four points per plot column; ChartScale picks round time and value axes; and ReadingDots
 * sizes the dots drawn on sparse curves. HistoryChart and Screen5 are then checked through shared
 * static state (HomePageState, SettingsState, FileUtils), which init resets before every test and
 * which the refresh (getWykres) reads. The clock is replaced by fixedNow, and readings come from
 * seeded generators placed relative to runStart, so every run is the same. Saves go to a Documents
 * directory inside a fresh temporary directory.
 */
#include "testmain.h"

#include "documentsfixture.h"
#include "shownscreen5.h"
#include "writeprotection.h"

#include "charts/chartdots.h"
#include "charts/historychart.h"
#include "charts/screen5.h"
#include "charts/screen5state.h"
#include "history/chartscale.h"
#include "history/chartseries.h"
#include "history/fileutils.h"
#include "history/readingdots.h"
#include "sensor/homepagestate.h"
#include "sensor/logentry.h"
#include "settings/settingsstate.h"
#include "shared/scaledtext.h"
#include "shared/titlebar.h"

#include <QCategoryAxis>
#include <QDateTimeAxis>
#include <QDir>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

using ChartSeries::Piece;

// Registering these lets vectors be QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(std::vector<qint64>)
Q_DECLARE_METATYPE(std::vector<ChartSeries::Piece>)
Q_DECLARE_METATYPE(std::vector<qreal>)

namespace {

constexpr qint64 second = 1'000'000; // µs

// The value the replaced clock returns; init sets it to 14:30, half an hour after runStart, and
// reset placeholders are stamped with it.
qint64 fixedNow = 0;

const LocalTime runStart = LocalTime::fromLocal(2024, 3, 5, 14, 0, 0, 0);

// Builds one reading at a time offset from runStart, deriving far from temp: the default 22 °C
// gives 71.6.
WifiData reading(qint64 microsecondsAfterStart, qint64 co2, double humi = 45.0, double temp = 22.0)
{
    WifiData r;
    r.co2 = co2;
    r.humi = humi;
    r.temp = temp;
    r.far = temp * 9 / 5 + 32;
    r.czas = LocalTime(runStart.microsecondsSinceEpoch() + microsecondsAfterStart);
    return r;
}

// One reading a second, as the poll timer gets them, with values that drift
// as in a room where people work: CO2 rising between 420 and 1600 ppm,
// humidity 30 to 60 %, temperature 19 to 25 °C. The same seed gives the
// same run every time.
ReadingList plausibleRun(int seconds, qint64 offset = 0, unsigned seed = 7)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    ReadingList run;
    double co2 = 640;
    double humi = 41;
    double temp = 21.6;
    for (int i = 0; i < seconds; ++i) {
        co2 = std::clamp(co2 + 1.1 + 3.0 * noise(random), 420.0, 1600.0);
        humi = std::clamp(humi + 0.004 + 0.05 * noise(random), 30.0, 60.0);
        temp = std::clamp(temp + 0.002 + 0.01 * noise(random), 19.0, 25.0);
        run.push_back(reading(offset + qint64(i) * second, qint64(std::lround(co2)), std::round(humi * 10) / 10,
            std::round(temp * 10) / 10));
    }
    return run;
}

// Weeks of a room used by day: CO2 climbing while people are in and falling
// back towards fresh air at night, humidity and temperature following the
// day's rhythm. One reading a second.
ReadingList roomOverDays(int days)
{
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 1.0);
    ReadingList run;
    double co2 = 520;
    for (qint64 s = 0; s < qint64(days) * 86'400; ++s) {
        // The hour starts at 14 to match runStart's 14:00, so second 0 falls in the afternoon of
        // the first day.
        const double hour = std::fmod(14.0 + double(s) / 3600.0, 24.0);
        const int weekday = int((double(s) / 3600.0 + 14.0) / 24.0) % 7;
        const bool occupied = weekday < 5 && hour >= 8.5 && hour < 17.5;
        const double target = occupied ? 1150 + 250 * std::sin(hour) : 430;
        // Each second moves CO2 by 0.06 % of its distance to the target, plus noise, so a level
        // changes over hours rather than minutes. Thirty days give 2,592,000 readings.
        co2 = std::clamp(co2 + (target - co2) * 0.0006 + 1.5 * noise(random), 420.0, 1600.0);
        const double humi = 45 + 7 * std::sin((hour - 4) / 24 * 2 * M_PI) + 0.3 * noise(random);
        const double temp = 21.5 + 1.6 * std::sin((hour - 10) / 24 * 2 * M_PI) + 0.05 * noise(random);
        run.push_back(
            reading(s * second, qint64(std::lround(co2)), std::round(humi * 10) / 10, std::round(temp * 10) / 10));
    }
    return run;
}

// Times are returned as microseconds after runStart, so the expected values in the tables stay
// small.
std::vector<qint64> microsecondsOf(const ChartLine& line)
{
    std::vector<qint64> times;
    for (const LocalTime& key : line.keys)
        times.push_back(key.microsecondsSinceEpoch() - runStart.microsecondsSinceEpoch());
    return times;
}

// The inverse of microsecondsOf for test input: pairs of a microsecond offset and a value become a
// ChartLine.
ChartLine lineOf(const std::vector<std::pair<qint64, double>>& points)
{
    ChartLine line;
    for (const auto& [us, value] : points) {
        line.keys.push_back(LocalTime(runStart.microsecondsSinceEpoch() + us));
        line.values.push_back(value);
    }
    return line;
}

// The plot area is held in chart coordinates; going through the scene gives it in the view's own
// pixels, which mouse events and plotPoint need.
QRectF plotAreaIn(HistoryChart* view)
{
    return view->mapFromScene(view->chart()->mapRectToScene(view->chart()->plotArea())).boundingRect();
}

// share runs from 0 at the plot's left edge to 1 at its right, at half the plot's height.
QPoint plotPoint(HistoryChart* view, double share)
{
    const QRectF plot = plotAreaIn(view);
    return QPointF(plot.left() + share * plot.width(), plot.center().y()).toPoint();
}

double msOf(const QDateTime& time)
{
    return double(time.toMSecsSinceEpoch());
}

} // namespace

class TestCharts final : public QObject {
    Q_OBJECT

private:
    // emplace in init destroys the previous test's directory, which QTemporaryDir then removes,
    // before making a new one.
    std::optional<QTemporaryDir> m_place;
    QString m_documents;

    // Its reset is confirmed, as by a click on "Yes".
    std::unique_ptr<Screen5> shownScreen()
    {
        auto screen = shownScreen5();
        screen->setResetConfirmation([](QWidget*) { return true; });
        return screen;
    }

private slots:
    void initTestCase()
    {
        // Every LocalTime read of "now" gets fixedNow, so times built from the clock can be
        // compared exactly.
        LocalTime::setClockForTesting([] { return fixedNow; });
    }

    void init()
    {
        HomePageState::resetSharedValuesForTesting();
        SettingsState::resetForTesting();
        FileUtils::resetForTesting();
        fixedNow = LocalTime::fromLocal(2024, 3, 5, 14, 30, 0, 0).microsecondsSinceEpoch();
        // The seed reading has 0.0 humidity and temperature; tests that assign wwifidata replace
        // it, and the others see it as reading 0.
        HomePageState::wwifidata.push_back(reading(0, 400, 0.0, 0.0)); // the seed reading
        m_place.emplace();
        m_documents = m_place->path() + QStringLiteral("/Documents");
        QDir().mkpath(m_documents);
        setDocumentsEntry(m_documents);
    }

    // An empty function hands the clock back to LocalTime's own.
    void cleanupTestCase() { LocalTime::setClockForTesting({}); }

    // ---- the curves as built -------------------------------------------

    void seriesTakeEveryStrideThReading_data()
    {
        QTest::addColumn<int>("readings");
        QTest::addColumn<qint64>("stride");
        QTest::addColumn<std::vector<qint64>>("positions");
        QTest::newRow("stride 10, 25 readings") << 25 << qint64(10) << std::vector<qint64> { 0, 10, 20 };
        QTest::newRow("stride 1") << 3 << qint64(1) << std::vector<qint64> { 0, 1, 2 };
        QTest::newRow("newest left out") << 20 << qint64(10) << std::vector<qint64> { 0, 10 };
        QTest::newRow("stride 60") << 121 << qint64(60) << std::vector<qint64> { 0, 60, 120 };
        QTest::newRow("one reading") << 1 << qint64(60) << std::vector<qint64> { 0 };
        QTest::newRow("stride 0 counts as 1") << 2 << qint64(0) << std::vector<qint64> { 0, 1 };
    }

    void seriesTakeEveryStrideThReading()
    {
        QFETCH(int, readings);
        QFETCH(qint64, stride);
        QFETCH(std::vector<qint64>, positions);
        ReadingList list;
        // The values rise with the index (CO2 500 + i, humidity 40 + i, temperature 20 + i), so
        // each kept value shows which reading was taken.
        for (int i = 0; i < readings; ++i)
            list.push_back(reading(qint64(i) * second, 500 + i, 40.0 + i, 20.0 + i));

        const ChartLine co2 = ChartSeries::createLineC(list, stride);
        const ChartLine humidity = ChartSeries::createLineH(list, stride);
        const ChartLine temperature = ChartSeries::createLineT(list, stride);

        std::vector<qint64> expectedTimes;
        std::vector<double> expectedCo2;
        for (const qint64 p : positions) {
            expectedTimes.push_back(p * second);
            expectedCo2.push_back(500.0 + double(p));
        }
        QCOMPARE(microsecondsOf(co2), expectedTimes);
        QCOMPARE(co2.values, expectedCo2);
        QCOMPARE(microsecondsOf(humidity), expectedTimes);
        QCOMPARE(humidity.values.back(), 40.0 + double(positions.back()));
        QCOMPARE(temperature.values.back(), 20.0 + double(positions.back()));
    }

    // A time seen again replaces the earlier value where it stands: 0 s with 600 then 650 gives
    // 650 in first place, and the curve keeps the order of first appearance, 0, 1 and 2 s.
    void repeatedInstantReplacesTheValueInPlace()
    {
        const ReadingList list { reading(0, 600), reading(second, 700), reading(0, 650), reading(2 * second, 800) };
        const ChartLine line = ChartSeries::createLineC(list, 1);
        QCOMPARE(microsecondsOf(line), (std::vector<qint64> { 0, second, 2 * second }));
        QCOMPARE(line.values, (std::vector<double> { 650, 700, 800 }));
    }

    void equalTimeStampsGiveOnePointWithTheLaterValue()
    {
        const ReadingList list { reading(second, 612), reading(second, 615) };
        const ChartLine line = ChartSeries::createLineC(list, 1);
        QCOMPARE(line.size(), 1);
        QCOMPARE(line.values.front(), 615.0);
    }

    // With enabletemperature set, the curve still holds 22.5, the Celsius value, not the 72.5
    // Fahrenheit one, and its unit is °C.
    void temperatureCurveIsCelsiusWhenFahrenheitIsShown()
    {
        SettingsState::enabletemperature = true;
        HomePageState::wwifidata = ReadingList { reading(0, 500, 45.0, 22.5) };
        Screen5State state;
        QCOMPARE(state.createLineT().values, std::vector<double> { 22.5 });
        QCOMPARE(QString::fromUtf8(HistoryChart::curves[HistoryChart::Temperature].unit), QStringLiteral("°C"));
    }

    void stateBuildsFromTheRunsReadingsAndStride()
    {
        // The state takes its readings from HomePageState::wwifidata and its stride from
        // sekundyCharts: 25 readings at stride 10 give points at 0, 10 and 20 s.
        HomePageState::wwifidata = plausibleRun(25);
        HomePageState::sekundyCharts = 10;
        Screen5State state;
        QCOMPARE(microsecondsOf(state.createLineC()), (std::vector<qint64> { 0, 10 * second, 20 * second }));
        QCOMPARE(state.createLineH().size(), 3);
        QCOMPARE(state.createLineT().size(), 3);
    }

    // ---- gaps and the per-column reduction -----------------------------

    void splitAtGaps_data()
    {
        // Pieces are [begin, end) index ranges. The gap limit grows with the stride: at stride 1 a
        // step of exactly 5 s still joins and one a microsecond longer breaks; at stride 10 the
        // step from 0 to 50 s joins and the one from 50 to 101 s breaks. A time earlier than the
        // one before always starts a new piece.
        QTest::addColumn<std::vector<qint64>>("times");
        QTest::addColumn<qint64>("stride");
        QTest::addColumn<std::vector<Piece>>("pieces");
        QTest::newRow("no gap") << std::vector<qint64> { 0, second, 2 * second } << qint64(1)
                                << std::vector<Piece> { { 0, 3 } };
        QTest::newRow("exactly 5 s joins")
            << std::vector<qint64> { 0, 5 * second } << qint64(1) << std::vector<Piece> { { 0, 2 } };
        QTest::newRow("5 s and a microsecond breaks") << std::vector<qint64> { 0, 5 * second + 1, 6 * second }
                                                      << qint64(1) << std::vector<Piece> { { 0, 1 }, { 1, 3 } };
        QTest::newRow("stride 10 allows 50 s") << std::vector<qint64> { 0, 50 * second, 101 * second } << qint64(10)
                                               << std::vector<Piece> { { 0, 2 }, { 2, 3 } };
        QTest::newRow("clock set back breaks") << std::vector<qint64> { 60 * second, 61 * second, 0 } << qint64(1)
                                               << std::vector<Piece> { { 0, 2 }, { 2, 3 } };
        QTest::newRow("single point") << std::vector<qint64> { 0 } << qint64(1) << std::vector<Piece> { { 0, 1 } };
        QTest::newRow("empty") << std::vector<qint64> {} << qint64(1) << std::vector<Piece> {};
    }

    void splitAtGaps()
    {
        QFETCH(std::vector<qint64>, times);
        QFETCH(qint64, stride);
        QFETCH(std::vector<Piece>, pieces);
        QCOMPARE(ChartSeries::splitAtGaps(times, ChartSeries::gapLimitMicroseconds(stride)), pieces);
    }

    // 20,000 points a minute apart, reduced into 97 columns. For every column, the kept points
    // must include its first, last, lowest and highest of the input, with no more than four per
    // column in all.
    void m4KeepsFirstLowestHighestAndLastOfEachColumn()
    {
        std::mt19937 random(3);
        std::normal_distribution<double> noise(0.0, 5.0);
        constexpr int count = 20'000;
        constexpr int columns = 97;
        std::vector<double> xs(count);
        std::vector<double> ys(count);
        double y = 800;
        for (int i = 0; i < count; ++i) {
            xs[i] = i * 60'000.0;
            y += noise(random);
            ys[i] = y;
        }
        const double x0 = xs.front();
        const double x1 = xs.back();
        const std::vector<qsizetype> kept = ChartSeries::m4Indices(xs, ys, { 0, count }, x0, x1, columns);

        QVERIFY(std::is_sorted(kept.begin(), kept.end()));
        QCOMPARE(kept.front(), 0);
        QCOMPARE(kept.back(), count - 1);
        QVERIFY(kept.size() <= std::size_t(4 * columns));
        // The last x maps to exactly columns, so the min puts it in the final column, as the
        // reduction must.
        const auto columnOf = [&](double x) { return std::min(columns - 1, int((x - x0) / (x1 - x0) * columns)); };
        for (int c = 0; c < columns; ++c) {
            double low = INFINITY, high = -INFINITY, keptLow = INFINITY, keptHigh = -INFINITY;
            int first = -1, last = -1, keptFirst = -1, keptLast = -1;
            for (int i = 0; i < count; ++i) {
                if (columnOf(xs[i]) != c)
                    continue;
                low = std::min(low, ys[i]);
                high = std::max(high, ys[i]);
                first = first < 0 ? i : first;
                last = i;
            }
            for (const qsizetype i : kept) {
                if (columnOf(xs[i]) != c)
                    continue;
                keptLow = std::min(keptLow, ys[i]);
                keptHigh = std::max(keptHigh, ys[i]);
                keptFirst = keptFirst < 0 ? int(i) : keptFirst;
                keptLast = int(i);
            }
            QCOMPARE(keptLow, low);
            QCOMPARE(keptHigh, high);
            QCOMPARE(keptFirst, first);
            QCOMPARE(keptLast, last);
        }
    }

    // The view covers only x 500 to 509; everything left or right of it must collapse into at most
    // four points each side, which still include the neighbours 499 and 510 so that the line
    // enters and leaves the view.
    void m4GathersPointsOutsideTheViewInOneColumnEachSide()
    {
        std::vector<double> xs;
        std::vector<double> ys;
        for (int i = 0; i < 1000; ++i) {
            xs.push_back(i);
            ys.push_back(i % 7);
        }
        // Only 500..509 are in view, across 10 columns.
        const std::vector<qsizetype> kept = ChartSeries::m4Indices(xs, ys, { 0, 1000 }, 500, 509, 10);
        const auto left = std::count_if(kept.begin(), kept.end(), [&](qsizetype i) { return xs[i] < 500; });
        const auto right = std::count_if(kept.begin(), kept.end(), [&](qsizetype i) { return xs[i] > 509; });
        QVERIFY(left <= 4);
        QVERIFY(right <= 4);
        // The line still runs in from the left edge and out at the right.
        QVERIFY(std::find(kept.begin(), kept.end(), 499) != kept.end());
        QVERIFY(std::find(kept.begin(), kept.end(), 510) != kept.end());
    }

    // Two minutes of readings 120 s apart (59 s to 180 s) are far beyond the 5 s limit of stride
    // 1, so the whole view gives two pieces. x is in milliseconds since the epoch: the second
    // piece starts at start + 180,000 ms with the value 700 + 180.
    void reducedPiecesBreakAtGapsAndLeaveOutHiddenOnes()
    {
        std::vector<std::pair<qint64, double>> points;
        for (int i = 0; i < 60; ++i)
            points.push_back({ i * second, 500.0 + i });
        for (int i = 180; i < 240; ++i)
            points.push_back({ i * second, 700.0 + i });
        const ChartLine line = lineOf(points);
        const double start = double(runStart.microsecondsSinceEpoch()) / 1000.0;

        const auto whole = ChartSeries::reducedPieces(line, 1, start, start + 240'000, 1000);
        QCOMPARE(whole.size(), std::size_t(2));
        QCOMPARE(whole[0].size(), 60);
        QCOMPARE(whole[0].back(), QPointF(start + 59'000, 559));
        QCOMPARE(whole[1].front(), QPointF(start + 180'000, 880));

        // Only the second stretch is in this view; its first kept point is still the one at 180 s,
        // left of the view, gathered into the left outside column.
        const auto secondOnly = ChartSeries::reducedPieces(line, 1, start + 200'000, start + 230'000, 1000);
        QCOMPARE(secondOnly.size(), std::size_t(1));
        QCOMPARE(secondOnly[0].front().y(), 880.0);
    }

    void reducedPiecesJoinGapsTooNarrowToSee()
    {
        // A month at stride 60 with a six-minute outage: across a thousand
        // columns one column is 43 minutes, and the gap cannot show.
        std::vector<std::pair<qint64, double>> points;
        const qint64 minute = 60 * second;
        // Minutes 20,000 to 20,005 are left out, so the step from minute 19,999 to 20,006 is 7
        // minutes. A month across 1,000 columns is about 43 minutes a column, so that gap stays
        // inside one column and the curve stays one piece.
        for (qint64 m = 0; m < 30 * 24 * 60; ++m) {
            if (m >= 20'000 && m < 20'006)
                continue;
            points.push_back({ m * minute, 800.0 + double(m % 100) });
        }
        const ChartLine line = lineOf(points);
        const double start = double(runStart.microsecondsSinceEpoch()) / 1000.0;
        const double month = 30.0 * 24 * 60 * 60'000;

        const auto month1000 = ChartSeries::reducedPieces(line, 60, start, start + month, 1000);
        QCOMPARE(month1000.size(), std::size_t(1));
        qsizetype total = 0;
        for (const auto& piece : month1000)
            total += piece.size();
        QVERIFY2(total <= 4 * 1000 + 8, qPrintable(QString::number(total)));

        // Zoomed into two hours around it, the outage shows.
        const double outage = start + 20'000.0 * 60'000;
        // Two hours across 1,000 columns make a column 7.2 s wide, so the 7-minute gap spans many
        // columns and splits the curve.
        const auto zoomed = ChartSeries::reducedPieces(line, 60, outage - 3'600'000, outage + 3'600'000, 1000);
        QCOMPARE(zoomed.size(), std::size_t(2));
    }

    void reducedPiecesStayWithinTheCap()
    {
        // A sensor that drops out for a minute every ten minutes, for a day.
        std::vector<std::pair<qint64, double>> points;
        for (qint64 s = 0; s < 24 * 3600; ++s) {
            // Dropping the first minute of every ten leaves 144 stretches, each set off by a 61 s
            // gap; the result is capped at maxPieces.
            if (s % 600 < 60)
                continue;
            points.push_back({ s * second, 500.0 });
        }
        const ChartLine line = lineOf(points);
        const double start = double(runStart.microsecondsSinceEpoch()) / 1000.0;
        const auto pieces = ChartSeries::reducedPieces(line, 1, start, start + 24 * 3'600'000.0, 4000);
        QCOMPARE(pieces.size(), std::size_t(ChartSeries::maxPieces));
    }

    void curvesReducedTogetherMatchEachReducedAlone()
    {
        // Three curves built together (shared times, one gap), and three
        // with times of their own: both give what each curve gives alone.
        ReadingList run = plausibleRun(3000);
        const ReadingList after = plausibleRun(2000, 3600 * second, 9);
        run.insert(run.end(), after.begin(), after.end());
        const ChartSeries::ChartLines together = ChartSeries::createLines(run, 1);
        ChartSeries::ChartLines apart = together;
        // Taking the last point off one curve gives the three curves different times, so the
        // reduction cannot rely on their times being shared.
        apart[1].keys.pop_back();
        apart[1].values.pop_back();
        const double start = double(runStart.microsecondsSinceEpoch()) / 1000.0;
        for (const ChartSeries::ChartLines& lines : { together, apart }) {
            for (const auto& [from, to] :
                { std::pair(start, start + 5'600'000.0), std::pair(start + 1e6, start + 2e6) }) {
                const auto reduced = ChartSeries::reducedPieces(lines, 1, from, to, 700);
                for (std::size_t q = 0; q < lines.size(); ++q)
                    QCOMPARE(reduced[q], ChartSeries::reducedPieces(lines[q], 1, from, to, 700));
            }
        }
    }

    // How a refresh's curves change: `steps` times, `add` new readings at
    // `spacing` seconds (a gap of `gap` seconds before the first of them when
    // it is set), or with `rewind` the first of them earlier than the newest.
    void reducerFollowsGrowingCurves_data()
    {
        QTest::addColumn<qint64>("stride");
        QTest::addColumn<int>("initial");
        QTest::addColumn<int>("add");
        QTest::addColumn<int>("steps");
        QTest::addColumn<qint64>("gap");
        QTest::addColumn<bool>("rewind");
        QTest::addColumn<bool>("editOld");
        QTest::addColumn<bool>("incremental");
        QTest::newRow("a second at a time") << qint64(1) << 900 << 1 << 40 << qint64(0) << false << false << true;
        QTest::newRow("a minute at a time, stride 60")
            << qint64(60) << 6000 << 1 << 40 << qint64(0) << false << false << true;
        QTest::newRow("a few at a time") << qint64(1) << 900 << 7 << 20 << qint64(0) << false << false << true;
        QTest::newRow("after a gap, new pieces")
            << qint64(1) << 900 << 5 << 10 << qint64(120) << false << false << true;
        QTest::newRow("an old value changed") << qint64(1) << 900 << 3 << 10 << qint64(0) << false << true << false;
        QTest::newRow("a time out of order") << qint64(1) << 900 << 3 << 10 << qint64(0) << true << false << false;
    }

    void reducerFollowsGrowingCurves()
    {
        QFETCH(qint64, stride);
        QFETCH(int, initial);
        QFETCH(int, add);
        QFETCH(int, steps);
        QFETCH(qint64, gap);
        QFETCH(bool, rewind);
        QFETCH(bool, editOld);
        QFETCH(bool, incremental);

        std::mt19937 random(3);
        std::normal_distribution<double> noise(0.0, 5.0);
        // Points are stride seconds apart, so the stride-60 row spaces its 6,000 initial points a
        // minute apart.
        const qint64 spacing = stride; // seconds between the curves' points
        ChartSeries::ChartLines lines;
        qint64 newest = 0;
        const auto append = [&](qint64 seconds) {
            const LocalTime key(runStart.microsecondsSinceEpoch() + seconds * second);
            for (std::size_t q = 0; q < lines.size(); ++q) {
                lines[q].keys.push_back(key);
                lines[q].values.push_back(
                    lines[q].values.empty() ? 500.0 * double(q + 1) : lines[q].values.back() + noise(random));
            }
            newest = std::max(newest, seconds);
        };
        for (int i = 0; i < initial; ++i)
            append(qint64(i) * spacing);
        // The plot spans room for every step's readings, past the newest.
        const double from = double(runStart.microsecondsSinceEpoch()) / 1000.0;
        // The window runs from the first point and is 10 % longer than every step's points and
        // gaps need, so no new point falls outside it and forces a new frame.
        const double to = from + double((initial + add * steps) * spacing + steps * gap) * 1000.0 * 1.1;
        const int columns = 240;

        ChartSeries::CurveReducer reducer;
        // The first call has nothing cached, so it must match a full reduction exactly.
        QCOMPARE(reducer.reduce(lines, 0, stride, from, to, columns),
            ChartSeries::reducedPieces(lines, stride, from, to, columns));
        for (int step = 0; step < steps; ++step) {
            const qsizetype before = lines[0].size();
            qsizetype unchanged = before;
            for (int i = 0; i < add; ++i) {
                // The gap is added only before the first reading of a step. With rewind that
                // reading is put half a spacing plus a microsecond... rather, half a spacing plus
                // one second earlier than the newest, which makes the times out of order; at
                // spacing 1 that is newest − 1.
                qint64 at = newest + spacing + (i == 0 ? gap : 0);
                if (rewind && i == 0)
                    at = newest - spacing / 2 - 1;
                append(at);
            }
            // A changed value halfway through the humidity curve is reported to the reducer as
            // unchanged stopping at before / 2, so the reducer must not reuse what it had reduced
            // beyond that point.
            if (editOld) {
                lines[1].values[std::size_t(before / 2)] += 40;
                unchanged = before / 2;
            }
            const ChartSeries::ReducedCurves& got = reducer.reduce(lines, unchanged, stride, from, to, columns);
            QCOMPARE(got, ChartSeries::reducedPieces(lines, stride, from, to, columns));
            // Incremental rows must reduce fewer than half the old points again; a change in order
            // or an edit of old values must reduce every point.
            if (incremental)
                QVERIFY2(reducer.lastReducedPoints() < before / 2,
                    qPrintable(QStringLiteral("%1 of %2 reduced again")
                                   .arg(reducer.lastReducedPoints())
                                   .arg(lines[0].size())));
            else
                QCOMPARE(reducer.lastReducedPoints(), lines[0].size());
        }

        // A new frame (zoom, width) reduces the whole curves again.
        QCOMPARE(reducer.reduce(lines, lines[0].size(), stride, from, to, columns + 1),
            ChartSeries::reducedPieces(lines, stride, from, to, columns + 1));
        QCOMPARE(reducer.lastReducedPoints(), lines[0].size());
    }

    // ---- axis scales ---------------------------------------------------

    void timeScaleHasRoundTicks_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("maxIntervals");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<double>("scaleFrom");
        QTest::addColumn<double>("scaleTo");
        QTest::addColumn<QString>("format");
        constexpr double min = 60'000;
        constexpr double hour = 60 * min;
        constexpr double day = 24 * hour;
        // UTC offset 0: the epoch starts a day.
        QTest::newRow("five minutes") << 14 * hour + 2 * min + 13'000 << 14 * hour + 7 * min + 13'000 << 10
                                      << qint64(60'000) << 14 * hour + 2 * min << 14 * hour + 8 * min
                                      << QStringLiteral("HH:mm");
        // A single reading starts the minute-long frame that the run then fills.
        QTest::newRow("one reading") << 14 * hour + 5'000 << 14 * hour + 5'000 << 10 << qint64(10'000) << 14 * hour
                                     << 14 * hour + 70'000 << QStringLiteral("HH:mm:ss");
        QTest::newRow("three days") << 0.0 << 3 * day - 1 << 10 << qint64(12 * hour) << 0.0 << 3 * day
                                    << QStringLiteral("d MMM HH:mm");
        QTest::newRow("a month") << 0.0 << 30 * day << 10 << qint64(3 * day) << 0.0 << 30 * day
                                 << QStringLiteral("d MMM");
        QTest::newRow("a month from midday")
            << 12 * hour << 31 * day - 1 << 8 << qint64(4 * day) << 0.0 << 32 * day << QStringLiteral("d MMM");
    }

    void timeScaleHasRoundTicks()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, maxIntervals);
        QFETCH(qint64, step);
        QFETCH(double, scaleFrom);
        QFETCH(double, scaleTo);
        QFETCH(QString, format);
        const ChartScale::TimeScale scale = ChartScale::timeScale(from, to, maxIntervals, 0);
        QCOMPARE(scale.step, step);
        QCOMPARE(scale.from, scaleFrom);
        QCOMPARE(scale.to, scaleTo);
        QCOMPARE(scale.labelFormat, format);
        // The tick count follows from the span: for "five minutes" (14:08 − 14:02) / 1 min + 1 =
        // 7.
        QCOMPARE(scale.tickCount, int((scaleTo - scaleFrom) / double(step)) + 1);
        QVERIFY(scale.tickCount - 1 <= maxIntervals);
    }

    // The run is 09:31 to 13:29 UTC, 15:01 to 18:59 local. Hourly ticks start at 15:00 local,
    // which is 09:30 UTC, a time that is not a whole hour in UTC.
    void timeScaleRoundsOnTheLocalClock()
    {
        // At UTC+5:30, 09:30 UTC is 15:00 local: ticks fall on local hours.
        constexpr qint64 offset = 5 * 3'600'000 + 30 * 60'000;
        const ChartScale::TimeScale scale
            = ChartScale::timeScale(9.5 * 3'600'000 + 60'000, 13.5 * 3'600'000 - 60'000, 4, offset);
        QCOMPARE(scale.step, qint64(3'600'000));
        QCOMPARE(scale.from, 9.5 * 3'600'000);
    }

    void shortRunStartsAtTheLeftEdge_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("maxIntervals");
        constexpr double start = 14 * 3'600'000.0;
        QTest::newRow("one reading on a whole second") << start + 20'000 << start + 20'000 << 10;
        QTest::newRow("half a minute") << start + 7'300 << start + 37'300 << 10;
        QTest::newRow("half a minute, narrow window") << start + 9'900 << start + 39'900 << 4;
        QTest::newRow("half a minute, wide window") << start + 9'900 << start + 39'900 << 30;
        QTest::newRow("just under a minute") << start + 59'999 << start + 119'000 << 6;
        QTest::newRow("room for one interval only") << start + 4'000 << start + 34'000 << 1;
    }

    void shortRunStartsAtTheLeftEdge()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, maxIntervals);
        const ChartScale::TimeScale scale = ChartScale::timeScale(from, to, maxIntervals, 0);
        // A few seconds of empty plot before the first reading, not more...
        QVERIFY2(from - scale.from >= double(ChartScale::shortRunLeadIn)
                && from - scale.from < double(ChartScale::shortRunLeadIn + ChartScale::shortRunTickAlignment),
            qPrintable(QStringLiteral("%1 s before the first reading").arg((from - scale.from) / 1000)));
        // ...a minute's room after it, on round ticks that fit.
        QVERIFY(scale.to >= from + double(ChartScale::minimumTimeSpan));
        QVERIFY(scale.tickCount - 1 <= maxIntervals);
        // from must fall on whichever is smaller, the tick step or shortRunTickAlignment, and the
        // ticks must end exactly at to.
        QCOMPARE(std::fmod(scale.from, double(std::min(scale.step, ChartScale::shortRunTickAlignment))), 0.0);
        QCOMPARE(scale.to - scale.from, double(scale.step) * (scale.tickCount - 1));
    }

    // ---- dots ----------------------------------------------------------

    void dotIsHalfTheSpacingAndAtMostSevenPixels_data()
    {
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<qreal>("diameter");
        QTest::newRow("far apart") << 200.0 << ReadingDots::maximumDiameter;
        QTest::newRow("just the largest") << 14.0 << 7.0;
        QTest::newRow("a minute across a narrow plot") << 12.0 << 6.0;
        QTest::newRow("the smallest") << 10.0 << 5.0;
        QTest::newRow("too close for dots") << 9.9 << 0.0;
        QTest::newRow("five minutes across a wide plot") << 3.5 << 0.0;
        QTest::newRow("no neighbour") << qreal(INFINITY) << ReadingDots::maximumDiameter;
    }

    void dotIsHalfTheSpacingAndAtMostSevenPixels()
    {
        QFETCH(qreal, spacing);
        QFETCH(qreal, diameter);
        QCOMPARE(ReadingDots::diameterFor(spacing), diameter);
    }

    // A median withstands odd distances: {19, 2, 36, 19, 19} sorts to 2, 19, 19, 19, 36, middle
    // 19; {19, 19, 400, 18} sorts to 18, 19, 19, 400, lower middle 19. An empty list gives
    // infinity.
    void typicalSpacingIsTheMedianDistance_data()
    {
        QTest::addColumn<std::vector<qreal>>("distances");
        QTest::addColumn<qreal>("spacing");
        QTest::newRow("even") << std::vector<qreal> { 19, 19, 19, 19 } << 19.0;
        QTest::newRow("one late answer") << std::vector<qreal> { 19, 2, 36, 19, 19 } << 19.0;
        QTest::newRow("a gap") << std::vector<qreal> { 19, 19, 400, 18 } << 19.0;
        QTest::newRow("even count takes the lower middle") << std::vector<qreal> { 10, 20 } << 10.0;
        QTest::newRow("none") << std::vector<qreal> {} << qreal(INFINITY);
    }

    void typicalSpacingIsTheMedianDistance()
    {
        QFETCH(std::vector<qreal>, distances);
        QFETCH(qreal, spacing);
        QCOMPARE(ReadingDots::typicalSpacing(distances), spacing);
    }

    // Five intervals on round steps that take in low and high. CO2 from 420 to 1600 gets 300 to
    // 1800 in steps of 300. A flat 400 is widened to at least the 50 ppm minimum span, giving 360
    // to 460. Temperature from 21.6 to 22.3, widened to 2 °C, gets 20.4 to 23.4 in steps of 0.6
    // and so needs one decimal. A flat 0 stays at 0 and above, not reaching below.
    void valueScaleHasRoundSteps_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("minSpan");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("decimals");
        QTest::newRow("CO2 of a working day") << 420.0 << 1600.0 << 50.0 << 300.0 << 1800.0 << 0;
        QTest::newRow("flat CO2") << 400.0 << 400.0 << 50.0 << 360.0 << 460.0 << 0;
        QTest::newRow("humidity") << 41.2 << 47.9 << 5.0 << 40.0 << 50.0 << 0;
        QTest::newRow("temperature") << 21.6 << 22.3 << 2.0 << 20.4 << 23.4 << 1;
        QTest::newRow("near zero stays positive") << 0.0 << 0.0 << 2.0 << 0.0 << 2.5 << 1;
    }

    void valueScaleHasRoundSteps()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, minSpan);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, decimals);
        const ChartScale::ValueScale scale = ChartScale::valueScale(low, high, 5, minSpan);
        QCOMPARE(scale.from, from);
        QCOMPARE(scale.to, to);
        QCOMPARE(scale.decimals, decimals);
        QVERIFY(scale.from <= low && scale.to >= high);
    }

    // Ranges near the limits of double; labels carry a shared exponent (power). From 0 to 1e308
    // the step is 2.5e307, so the labels read 0.0e+307 to 12.5e+307.
    void valueScaleStaysFiniteWithNumericLabels_data()
    {
        constexpr double largest = std::numeric_limits<double>::max();
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("minSpan");
        QTest::addColumn<QStringList>("labels"); // empty: any numbers
        QTest::newRow("CO2 up to the largest 64-bit reading")
            << 400.0 << double(std::numeric_limits<qint64>::max()) << 50.0
            << QStringList { "0e+18", "2e+18", "4e+18", "6e+18", "8e+18", "10e+18" };
        QTest::newRow("humidity up to 1e308")
            << 0.0 << 1e308 << 5.0
            << QStringList { "0.0e+307", "2.5e+307", "5.0e+307", "7.5e+307", "10.0e+307", "12.5e+307" };
        QTest::newRow("temperature down to -1e308")
            << -1e308 << 0.0 << 2.0 << QStringList { "-12e+307", "-9e+307", "-6e+307", "-3e+307", "0e+307", "3e+307" };
        QTest::newRow("all the reals") << -largest << largest << 2.0
                                       << QStringList { "-1.797e+308", "-1.078e+308", "-0.359e+308", "0.359e+308",
                                              "1.078e+308", "1.797e+308" };
        QTest::newRow("flat far from zero") << 1e300 << 1e300 << 2.0 << QStringList {};
        QTest::newRow("flat at the largest real") << largest << largest << 2.0 << QStringList {};
        QTest::newRow("a unit of the last place apart") << 1e18 << std::nextafter(1e18, 2e18) << 50.0 << QStringList {};
    }

    void valueScaleStaysFiniteWithNumericLabels()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, minSpan);
        QFETCH(QStringList, labels);
        const ChartScale::ValueScale scale = ChartScale::valueScale(low, high, 5, minSpan);
        QVERIFY(std::isfinite(scale.from) && std::isfinite(scale.to) && scale.from < scale.to);
        // Qt Charts places and labels the ticks by the axis's span.
        QVERIFY(std::isfinite((scale.axisTo() - scale.axisFrom()) * scale.intervals));
        // Only a range across nearly all reals gives up its last thousandth.
        const double slack = scale.power == 0 ? 0.0 : std::pow(10.0, scale.power) / 1000;
        QVERIFY(scale.from <= low + slack && scale.to >= high - slack);
        const QStringList shown = ChartScale::tickLabels(scale);
        QCOMPARE(shown.size(), 6);
        for (const QString& label : shown) {
            bool ok = false;
            const double value = label.toDouble(&ok);
            QVERIFY2(ok && std::isfinite(value), qPrintable(label));
        }
        // Six distinct labels: rounding must not make two ticks read the same.
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), 6);
        if (!labels.isEmpty())
            QCOMPARE(shown, labels);
    }

    void timeScaleHoldsAClockSetFarOff()
    {
        // Times a 64-bit count of microseconds reaches at both ends.
        const double earliest = double(std::numeric_limits<qint64>::min()) / 1000;
        const double latest = double(std::numeric_limits<qint64>::max()) / 1000;
        const ChartScale::TimeScale scale = ChartScale::timeScale(earliest, latest, 6, 3'600'000);
        QVERIFY(scale.from <= earliest && scale.to >= latest);
        QVERIFY(scale.tickCount >= 2 && scale.tickCount <= 7);
    }

    // ---- the screen ----------------------------------------------------

    void titleBarHasResetThenSave()
    {
        SettingsState::toolbarcolor = 0x1FF3F51B5;
        const auto screen = shownScreen();
        QCOMPARE(screen->title(), QStringLiteral("Charts"));
        QVERIFY(screen->titleBar()->backButton());
        QToolButton* reset = screen->titleBar()->findChild<QToolButton*>(QStringLiteral("chartReset"));
        QToolButton* save = screen->titleBar()->findChild<QToolButton*>(QStringLiteral("save"));
        QVERIFY(reset && save);
        QCOMPARE(reset->toolTip(), QStringLiteral("Reset history"));
        QCOMPARE(save->toolTip(), QStringLiteral("Save log"));
        // The reset button sits left of the save button in the title bar.
        QVERIFY(reset->x() < save->x());
        QCOMPARE(reset->iconSize(), QSize(24, 24));
        QCOMPARE(screen->titleBar()->color(), QColor::fromRgba(0xFF3F51B5));
    }

    // The range bar's row keeps one height; the chart and the status line
    // share the rest 25 : 2.
    void bodyRowsKeepTheRangeBarAndShareTheRest()
    {
        const auto screen = shownScreen();
        const QWidget* strip = screen->body()->findChild<QWidget*>(QStringLiteral("strip"));
        QVERIFY(strip);
        QCOMPARE(strip->height(), Screen5::stripHeight);
        const int rest = screen->body()->height() - Screen5::stripHeight;
        QVERIFY(std::abs(screen->chart()->height() - rest * 25 / 27) <= 2);
        QVERIFY(std::abs(screen->statusLine()->height() - rest * 2 / 27) <= 2);
        QCOMPARE(screen->body()->palette().color(QPalette::Window), QColor::fromRgba(Screen5::background));
    }

    void curvesHaveTheirColoursNamesAndUnitAxes()
    {
        HomePageState::wwifidata = plausibleRun(120);
        const auto screen = shownScreen();
        HistoryChart* chart = screen->chart();
        const QStringList names { QStringLiteral("CO2 (ppm)"), QStringLiteral("Humidity (%)"),
            QStringLiteral("Temperature (°C)") };
        const QList<QRgb> colours { 0xFF4CAF50, 0xFF2196F3, 0xFFF44336 };
        const QStringList units { QStringLiteral("ppm"), QStringLiteral("%"), QStringLiteral("°C") };
        // CO2 has its axis on the left; humidity and temperature share the right side.
        const QList<Qt::Alignment> sides { Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight };
        QStringList legend;
        for (QLegendMarker* marker : chart->chart()->legend()->markers()) {
            if (marker->isVisible())
                legend.append(marker->label());
        }
        QCOMPARE(legend, names);
        for (int q = 0; q < HistoryChart::quantityCount; ++q) {
            const auto quantity = HistoryChart::Quantity(q);
            QLineSeries* series = chart->series(quantity).first();
            QCOMPARE(series->name(), names[q]);
            QCOMPARE(series->pen().color(), QColor::fromRgba(colours[q]));
            QCOMPARE(chart->valueAxis(quantity)->titleText(), units[q]);
            QCOMPARE(chart->valueAxis(quantity)->alignment(), sides[q]);
            // Every curve is attached to the one shared time axis.
            QVERIFY(series->attachedAxes().contains(chart->timeAxis()));
        }
        QCOMPARE(chart->chart()->animationOptions(), QChart::NoAnimation);
        QVERIFY(chart->renderHints().testFlag(QPainter::Antialiasing));
    }

    void resetLeavesOnePlaceholderReadingAndStrideOne()
    {
        HomePageState::wwifidata = plausibleRun(2000);
        HomePageState::dzejson = { QStringLiteral("{\"a\": 1}") };
        HomePageState::sekundyCharts = 10;
        const auto screen = shownScreen();
        const int redraws = screen->redrawCount();

        // Asked first: "No" keeps everything.
        int asked = 0;
        screen->setResetConfirmation([&asked](QWidget*) {
            ++asked;
            return false;
        });
        screen->resetButton()->click();
        QCOMPARE(asked, 1);
        QCOMPARE(HomePageState::wwifidata.size(), std::size_t(2000));
        QCOMPARE(HomePageState::sekundyCharts, 10);
        screen->setResetConfirmation([&asked](QWidget*) {
            ++asked;
            return true;
        });

        screen->resetButton()->click();

        QCOMPARE(HomePageState::wwifidata.size(), std::size_t(1));
        const WifiData& placeholder = HomePageState::wwifidata.front();
        QCOMPARE(placeholder.co2, qint64(400));
        QCOMPARE(placeholder.humi, 50.0);
        QCOMPARE(placeholder.temp, 20.0);
        QCOMPARE(placeholder.far, 70.0);
        // The placeholder is stamped with the clock, which here returns fixedNow.
        QCOMPARE(placeholder.czas.microsecondsSinceEpoch(), fixedNow);
        QVERIFY(HomePageState::dzejson.empty());
        QCOMPARE(HomePageState::sekundyCharts, qint64(1));
        // No redraw of its own: the next tick shows it.
        QCOMPARE(screen->redrawCount(), redraws);

        // getWykres is the refresh the timer would call; calling it directly shows the reset
        // without waiting a second.
        screen->state()->getWykres();
        for (int q = 0; q < HistoryChart::quantityCount; ++q) {
            const auto quantity = HistoryChart::Quantity(q);
            QCOMPARE(screen->chart()->pieceCount(quantity), 1);
            QLineSeries* series = screen->chart()->series(quantity).first();
            QCOMPARE(series->count(), 1);
            // A lone point has no line: it is drawn as a dot.
            QCOMPARE(screen->chart()->dots()->centres(q).size(), 1);
        }
        QCOMPARE(screen->chart()->series(HistoryChart::Co2).first()->at(0).y(), 400.0);
        QCOMPARE(screen->chart()->series(HistoryChart::Humidity).first()->at(0).y(), 50.0);
        QCOMPARE(screen->chart()->series(HistoryChart::Temperature).first()->at(0).y(), 20.0);
    }

    void refreshRedrawsOnlyWhileShown()
    {
        const auto screen = shownScreen();
        QCOMPARE(screen->state()->refreshTimer()->interval(), 1000);
        QVERIFY(screen->state()->refreshTimer()->isActive());
        QSignalSpy redraws(screen->state(), &Screen5State::redrawRequested);

        // A reading added by hand is picked up by the next refresh, which redraws once while the
        // screen is shown.
        HomePageState::wwifidata.push_back(reading(second, 777));
        screen->state()->getWykres();
        QCOMPARE(redraws.count(), 1);
        QCOMPARE(screen->chart()->line(HistoryChart::Co2).values.back(), 777.0);

        // After closed the refresh timer stops, and a refresh still called by hand requests no
        // redraw.
        emit screen->closed();
        screen->state()->getWykres();
        QCOMPARE(redraws.count(), 1);
        QVERIFY(!screen->state()->refreshTimer()->isActive());
    }

    void sparseCurvesStayWholeWithTheirDots()
    {
        // 53 points at stride 60 across the plot: far enough apart for dots,
        // which Qt Charts would clip at the ends of stretches.
        HomePageState::wwifidata = plausibleRun(3121);
        HomePageState::sekundyCharts = 60;
        const auto screen = shownScreen();
        for (int q = 0; q < HistoryChart::quantityCount; ++q) {
            const auto quantity = HistoryChart::Quantity(q);
            QCOMPARE(screen->chart()->seriesCount(quantity), 1);
            QLineSeries* series = screen->chart()->series(quantity).first();
            QCOMPARE(series->count(), 53);
            QCOMPARE(screen->chart()->dots()->centres(q).size(), 53);
        }
    }

    void halfMinuteRunGetsDotsHalfTheirSpacing_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("dotted");
        QTest::newRow("1280 x 800") << QSize(1280, 800) << true;
        // Readings 7 px apart: dots small enough for that would only break
        // the line up.
        QTest::newRow("600 x 900, too close for dots") << QSize(600, 900) << false;
    }

    void halfMinuteRunGetsDotsHalfTheirSpacing()
    {
        // The first half minute: 30 readings a second apart.
        QFETCH(QSize, window);
        QFETCH(bool, dotted);
        HomePageState::wwifidata = plausibleRun(30);
        const auto screen = shownScreen();
        screen->resize(window);
        // Events are run twice so that the resize and the chart's answer to it are both handled
        // before anything is measured.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        HistoryChart* chart = screen->chart();
        const ChartDots* dots = chart->dots();
        const QRectF plot = chart->chart()->plotArea();
        // Pixels per second: the plot width times 1,000 over the axis span in milliseconds.
        const qreal secondWidth = plot.width() * 1000 / (chart->timeScale().to - chart->timeScale().from);

        // The curves start near the plot's left edge, not a quarter of the way in.
        for (int q = 0; q < HistoryChart::quantityCount; ++q) {
            QLineSeries* series = chart->series(HistoryChart::Quantity(q)).first();
            const qreal firstX = chart->chart()->mapToPosition(series->at(0), series).x();
            // The curve may start at most 5.5 seconds' width into the plot, which leaves room for
            // the short-run lead-in.
            QVERIFY2(firstX - plot.left() < 5.5 * secondWidth,
                qPrintable(QStringLiteral("the first reading %1 px in").arg(firstX - plot.left())));
        }

        const qreal diameter = ReadingDots::diameterFor(secondWidth);
        QCOMPARE(diameter > 0, dotted);
        if (!dotted) {
            for (int q = 0; q < HistoryChart::quantityCount; ++q)
                QVERIFY(dots->centres(q).isEmpty());
            return;
        }
        QCOMPARE(dots->diameter(), diameter);
        QVERIFY(diameter <= ReadingDots::maximumDiameter);

        const QImage image = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Colours count as near when their red, green and blue differences add up to under 90,
        // which allows for antialiasing.
        const auto near = [](QRgb a, QRgb b) {
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 90;
        };
        // A 3 × 3 pixel square around the point, so that a line drawn a pixel off still counts.
        const auto seenAround = [&](QPointF inChart, QRgb color) {
            const QPoint at = chart->mapFromScene(inChart);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (near(image.pixel(at + QPoint(dx, dy)), color))
                        return true;
                }
            }
            return false;
        };
        for (int q = 0; q < HistoryChart::quantityCount; ++q) {
            const QList<QPointF> centres = dots->centres(q);
            QCOMPARE(centres.size(), 30);
            // No two dots of the curve meet, and as much line as dot shows
            // between them.
            for (qsizetype i = 1; i < centres.size(); ++i) {
                const qreal apart = centres[i].x() - centres[i - 1].x();
                // 0.01 px of slack allows for rounding in the dot centres.
                QVERIFY2(diameter <= apart / 2 + 0.01,
                    qPrintable(QStringLiteral("%1 px dots %2 px apart").arg(diameter).arg(apart)));
            }
            // Drawn so: each dot in the curve's colour, its line between
            // them, but where another curve crosses and lies on top.
            const QRgb color = HistoryChart::curves[q].color;
            int dotsSeen = 0;
            int linesSeen = 0;
            for (qsizetype i = 0; i < centres.size(); ++i) {
                dotsSeen += near(image.pixel(chart->mapFromScene(centres[i])), color) ? 1 : 0;
                if (i > 0)
                    linesSeen += seenAround((centres[i] + centres[i - 1]) / 2, color) ? 1 : 0;
            }
            // 26 of the 30 dots and 26 of the 29 lines must show; the rest may be covered by
            // another curve crossing them.
            QVERIFY2(dotsSeen >= 26, qPrintable(QStringLiteral("%1 of 30 dots seen").arg(dotsSeen)));
            QVERIFY2(linesSeen >= 26, qPrintable(QStringLiteral("%1 of 29 lines seen").arg(linesSeen)));
        }
    }

    void windowShowsTheCurvesAsAFreshDrawingWould()
    {
        // Refreshes as the screen gets them, the window repainting what
        // changed in between; what it then shows (its backing store) must be
        // what drawing the screen afresh gives: no dots clipped or left
        // behind where the curves were.
        HomePageState::wwifidata = plausibleRun(8);
        HomePageState::sekundyCharts = 1;
        const auto screen = shownScreen();
        for (int tick = 8; tick < 30; ++tick) {
            // With the same seed, plausibleRun(tick + 1).back() is the next reading of the same
            // run, so the readings grow as the poll timer would add them.
            HomePageState::wwifidata.push_back(plausibleRun(tick + 1).back());
            screen->state()->getWykres();
            QCoreApplication::processEvents();
        }
        // A short wait lets the pending paints reach the backing store before it is grabbed.
        QTest::qWait(50);
        const QImage shown
            = screen->screen()->grabWindow(screen->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = screen->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), fresh.size());
        int differing = 0;
        for (int y = 0; y < fresh.height(); ++y) {
            for (int x = 0; x < fresh.width(); ++x)
                differing += shown.pixel(x, y) != fresh.pixel(x, y) ? 1 : 0;
        }
        QCOMPARE(differing, 0);
    }

    void unchangedCurvesAreNotHandedOverAgain()
    {
        // 52 minutes at stride 1, too dense for dots: drawn in stretches, the
        // time axis running on to the next round tick.
        HomePageState::wwifidata = plausibleRun(3120);
        HomePageState::sekundyCharts = 1;
        const auto screen = shownScreen();
        HistoryChart* chart = screen->chart();
        const ChartScale::TimeScale scale = chart->timeScale();
        // The new reading's time in milliseconds; µs are divided before converting, as the chart
        // stores them.
        const double newPointMs = double((runStart.microsecondsSinceEpoch() + 3120 * second) / 1000);
        QVERIFY2(newPointMs < scale.to, "the new point must fall inside the axis, or every stretch moves");
        QVERIFY(chart->seriesCount(HistoryChart::Co2) > 4);
        QVERIFY(!chart->series(HistoryChart::Co2).first()->pointsVisible());
        // One spy per stretch of the CO2 curve, as it stands before any refresh, records which
        // series had their points replaced.
        std::vector<std::unique_ptr<QSignalSpy>> replaced;
        for (QLineSeries* series : chart->series(HistoryChart::Co2))
            replaced.push_back(std::make_unique<QSignalSpy>(series, &QXYSeries::pointsReplaced));
        const auto replacedSeries = [&replaced] {
            QList<int> which;
            for (int i = 0; i < int(replaced.size()); ++i) {
                if (replaced[i]->count() > 0)
                    which.append(i);
            }
            return which;
        };

        // No new reading: nothing handed over.
        screen->state()->getWykres();
        QCOMPARE(replacedSeries(), QList<int>());

        // A new point, inside the value range: only the stretch at the end
        // changes (or a new one begins there), the rest stay as they were.
        const int before = chart->seriesCount(HistoryChart::Co2);
        const WifiData& newest = HomePageState::wwifidata.back();
        // The new reading repeats the newest values, so the value axes have no reason to change.
        HomePageState::wwifidata.push_back(reading(3120 * second, newest.co2, newest.humi, newest.temp));
        screen->state()->getWykres();
        QCOMPARE(chart->line(HistoryChart::Co2).size(), 3121);
        QCOMPARE(chart->timeScale(), scale);
        const QList<int> changed = replacedSeries();
        QVERIFY(!changed.isEmpty());
        // Only the last stretch or a new one after it may be replaced; any earlier index means
        // unchanged data was handed to Qt Charts again.
        QVERIFY2(changed.first() >= before - 1,
            qPrintable(QStringLiteral("first replaced: %1 of %2").arg(changed.first()).arg(before)));
        // The stretches still join up: each begins where the one before ends.
        const QList<QLineSeries*> series = chart->series(HistoryChart::Co2);
        for (int i = 1; i < chart->seriesCount(HistoryChart::Co2); ++i)
            QCOMPARE(series[i]->at(0), series[i - 1]->at(series[i - 1]->count() - 1));
        QCOMPARE(series[chart->seriesCount(HistoryChart::Co2) - 1]->points().constLast().x(), newPointMs);
    }

    void statusLineFollowsTheSave()
    {
        // dzejson holds the log entries to be written; a saved file is those entries joined into
        // one JSON array.
        HomePageState::dzejson = { logEntry(reading(0, 612)) };
        const auto screen = shownScreen();
        QCOMPARE(screen->statusLine()->text(), QString());

        screen->saveButton()->click();
        // The save runs asynchronously, and the status stays empty until it has written.
        QCOMPARE(screen->statusLine()->text(), QString()); // running
        QTRY_COMPARE(screen->statusLine()->text(), QStringLiteral("Path: ") + m_documents);
        QCOMPARE(contentOf(m_documents + QStringLiteral("/5-3-2024-co2.json")),
            (QStringLiteral("[") + HomePageState::dzejson.front() + QStringLiteral("]")).toUtf8());

        // A second save: empty again until it is written.
        HomePageState::dzejson.push_back(logEntry(reading(10 * second, 615)));
        screen->saveButton()->click();
        // A refresh during the second save must not bring back the status line of the first save.
        screen->state()->getWykres();
        QCOMPARE(screen->statusLine()->text(), QString());
        QTRY_COMPARE(screen->statusLine()->text(), QStringLiteral("Path: ") + m_documents);
        QVERIFY(contentOf(m_documents + QStringLiteral("/5-3-2024-co2.json")).contains("615"));
    }

    void saveWithoutDocumentsDirectoryShowsTheError()
    {
        // A relative path does not count as a documents directory, so the lookup fails.
        setDocumentsEntry(QStringLiteral("Documents")); // relative: no usable directory
        const auto screen = shownScreen();
        screen->saveButton()->click();
        QTRY_COMPARE(
            screen->statusLine()->text(), QStringLiteral("Error: Unable to get application documents directory"));
        QCOMPARE(screen->state()->documentsLookup().state, Screen5State::DocumentsLookup::Failed);
        QCOMPARE(QDir(m_documents).entryList(QDir::Files), QStringList());
        // The failed lookup also leaves FileUtils::dataa false.
        QVERIFY(!FileUtils::dataa);
    }

    void saveAfterResetWritesAnEmptyArray()
    {
        HomePageState::dzejson = { logEntry(reading(0, 612)), logEntry(reading(10 * second, 615)) };
        const auto screen = shownScreen();
        screen->resetButton()->click();
        screen->saveButton()->click();
        QTRY_VERIFY(!screen->statusLine()->text().isEmpty());
        // The reset empties dzejson, so the save writes an empty array.
        QCOMPARE(contentOf(m_documents + QStringLiteral("/5-3-2024-co2.json")), QByteArray("[]"));
    }

    void failedWriteShowsTheErrorAndKeepsTheFile()
    {
        HomePageState::dzejson = { logEntry(reading(0, 612)) };
        const auto screen = shownScreen();
        screen->saveButton()->click();
        QTRY_VERIFY(screen->statusLine()->text().startsWith(QStringLiteral("Path: ")));
        const QByteArray saved = contentOf(m_documents + QStringLiteral("/5-3-2024-co2.json"));

        // WriteProtection takes write access away from the directory; if writing is still possible
        // for this user, the test cannot tell and skips.
        WriteProtection protection(m_documents);
        if (protection.canWrite())
            QSKIP("this user may write to any directory here");
        HomePageState::dzejson.push_back(logEntry(reading(10 * second, 615)));
        screen->saveButton()->click();
        QTRY_VERIFY(screen->statusLine()->text().startsWith(QStringLiteral("Error: ")));
        QVERIFY(screen->statusLine()->text().contains(QStringLiteral("5-3-2024-co2.json")));
        // The failed save leaves the earlier file exactly as it was.
        QCOMPARE(contentOf(m_documents + QStringLiteral("/5-3-2024-co2.json")), saved);
    }

    void saveGoesOnAfterTheScreenIsClosed()
    {
        HomePageState::dzejson = { logEntry(reading(0, 612)) };
        auto screen = shownScreen();
        screen->saveButton()->click();
        emit screen->closed();
        // The save was started before the screen was destroyed and must still write the file.
        screen.reset();
        QTRY_COMPARE(contentOf(m_documents + QStringLiteral("/5-3-2024-co2.json")),
            (QStringLiteral("[") + HomePageState::dzejson.front() + QStringLiteral("]")).toUtf8());
    }

    void reopenedScreenStartsWithAnEmptyStatus()
    {
        HomePageState::wwifidata = plausibleRun(60);
        {
            const auto first = shownScreen();
            first->saveButton()->click();
            QTRY_VERIFY(!first->statusLine()->text().isEmpty());
            emit first->closed();
        }
        const auto second = shownScreen();
        // A new screen starts with no lookup state from the previous one, while the chart still
        // shows the 60 readings.
        QCOMPARE(second->statusLine()->text(), QString());
        QCOMPARE(second->state()->documentsLookup().state, Screen5State::DocumentsLookup::None);
        QCOMPARE(second->chart()->line(HistoryChart::Co2).size(), 60);
    }

    // ---- reading the chart ---------------------------------------------

    void dragAcrossThePlotZoomsIntoThatTimeRange()
    {
        HomePageState::wwifidata = plausibleRun(600);
        const auto screen = shownScreen();
        HistoryChart* chart = screen->chart();
        const QPoint from = plotPoint(chart, 0.25);
        const QPoint to = plotPoint(chart, 0.5);
        const double fromMs = chart->timeAt(from);
        const double toMs = chart->timeAt(to);

        // Press, two moves and release make a drag; the range zoomed to must lie within a second
        // of the times under the start and end points.
        QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(chart->viewport(), (from + to) / 2);
        QTest::mouseMove(chart->viewport(), to);
        QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, to);

        QVERIFY(chart->zoomRange());
        QVERIFY(std::abs(chart->zoomRange()->first - fromMs) < 1000);
        QVERIFY(std::abs(chart->zoomRange()->second - toMs) < 1000);
        // The axis widens the range to round ticks, no further than one tick.
        const double axisFrom = msOf(chart->timeAxis()->min());
        const double axisTo = msOf(chart->timeAxis()->max());
        // The axis may widen the range to round ticks, but by less than one step on each side.
        QVERIFY(axisFrom <= fromMs && axisFrom > fromMs - double(chart->timeScale().step));
        QVERIFY(axisTo >= toMs && axisTo < toMs + double(chart->timeScale().step));
    }

    void aClickDoesNotZoom()
    {
        HomePageState::wwifidata = plausibleRun(600);
        const auto screen = shownScreen();
        const QPoint at = plotPoint(screen->chart(), 0.5);
        // A press and release at one point is not a drag and leaves the chart unzoomed.
        QTest::mouseClick(screen->chart()->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(!screen->chart()->zoomRange());
    }

    void co2LevelsAreLinesOnThePpmAxisAcrossEveryRange_data()
    {
        QTest::addColumn<qint64>("yellow");
        QTest::addColumn<qint64>("red");
        QTest::newRow("defaults") << qint64(600) << qint64(1000);
        QTest::newRow("own levels") << qint64(800) << qint64(1200);
    }

    void co2LevelsAreLinesOnThePpmAxisAcrossEveryRange()
    {
        QFETCH(qint64, yellow);
        QFETCH(qint64, red);
        // setCo2Levels returns true when it accepts the two levels.
        QVERIFY(SettingsState::setCo2Levels(yellow, red));
        HomePageState::wwifidata = plausibleRun(600);
        const auto screen = shownScreen();
        HistoryChart* chart = screen->chart();
        // A level line is two points at the level, one at each end of the time axis.
        const auto spansTheTimeAxis = [chart](QLineSeries* line, qint64 level) {
            const QList<QPointF> points = line->points();
            return points.size() == 2 && points[0].y() == double(level) && points[1].y() == double(level)
                && points[0].x() == double(chart->timeAxis()->min().toMSecsSinceEpoch())
                && points[1].x() == double(chart->timeAxis()->max().toMSecsSinceEpoch());
        };
        const std::array<qint64, 2> levels { yellow, red };
        const std::array<QRgb, 2> colours { 0xFFFFEB3B, 0xFFF44336 };
        for (std::size_t i = 0; i < 2; ++i) {
            QLineSeries* line = chart->levelLines()[i];
            QCOMPARE(line->pen().color(), QColor::fromRgba(colours[i]));
            QVERIFY(line->pen().widthF() <= 1.5);
            QVERIFY(line->attachedAxes().contains(chart->valueAxis(HistoryChart::Co2)));
            QVERIFY(line->attachedAxes().contains(chart->timeAxis()));
            QVERIFY(spansTheTimeAxis(line, levels[i]));
            // Level lines stay out of the legend.
            for (QLegendMarker* marker : chart->chart()->legend()->markers(line))
                QVERIFY(!marker->isVisible());
        }
        // A zoomed range, and the whole run again: the lines follow.
        const double start = double(runStart.microsecondsSinceEpoch()) / 1000;
        chart->zoomTo(start + 60'000, start + 180'000);
        QVERIFY(spansTheTimeAxis(chart->levelLines()[0], yellow));
        QVERIFY(spansTheTimeAxis(chart->levelLines()[1], red));
        chart->showWholeRun();
        QVERIFY(spansTheTimeAxis(chart->levelLines()[1], red));
    }

    void narrowDragZoomsToTheSmallestFrameAroundIt()
    {
        HomePageState::wwifidata = plausibleRun(600);
        const auto screen = shownScreen();
        HistoryChart* chart = screen->chart();
        // Ten pixels: a drag, not a click, across less than a minute.
        const QPoint from = plotPoint(chart, 0.5);
        const QPoint to = from + QPoint(10, 0);
        const double fromMs = chart->timeAt(from);
        const double toMs = chart->timeAt(to);
        // Ten pixels span less than minimumZoomSpan, so the zoom is widened to it about the
        // midpoint of the drag.
        QVERIFY(toMs - fromMs < double(HistoryChart::minimumZoomSpan));

        QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(chart->viewport(), to);
        QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, to);

        QVERIFY(chart->zoomRange());
        const auto [zoomFrom, zoomTo] = *chart->zoomRange();
        QCOMPARE(zoomTo - zoomFrom, double(HistoryChart::minimumZoomSpan));
        QVERIFY(std::abs((zoomFrom + zoomTo) / 2 - (fromMs + toMs) / 2) < 1);
        // The axis holds the frame, widened to round ticks by no more than one each side.
        const double axisFrom = msOf(chart->timeAxis()->min());
        const double axisTo = msOf(chart->timeAxis()->max());
        const double step = double(chart->timeScale().step);
        QVERIFY(axisFrom <= zoomFrom && axisFrom > zoomFrom - step);
        QVERIFY(axisTo >= zoomTo && axisTo < zoomTo + step);
        // A reading a second: each gets its dot.
        QVERIFY(chart->dots()->diameter() > 0);
        // A minimumZoomSpan frame is narrow enough for dots at one reading a second; at least 60
        // dots must be shown.
        QVERIFY(chart->dots()->centres(HistoryChart::Co2).size() >= 60);

        // The smallest frame cannot be zoomed into further.
        const QPoint again = plotPoint(chart, 0.4);
        QTest::mousePress(chart->viewport(), Qt::LeftButton, {}, again);
        QTest::mouseRelease(chart->viewport(), Qt::LeftButton, {}, again + QPoint(10, 0));
        // A second narrow drag inside the smallest frame leaves its span unchanged.
        QCOMPARE(chart->zoomRange()->second - chart->zoomRange()->first, double(HistoryChart::minimumZoomSpan));
    }

    void refreshKeepsTheZoom()
    {
        HomePageState::wwifidata = plausibleRun(600);
        const auto screen = shownScreen();
        HistoryChart* chart = screen->chart();
        const double start = double(runStart.microsecondsSinceEpoch()) / 1000;
        chart->zoomTo(start + 60'000, start + 180'000);
        const QDateTime min = chart->timeAxis()->min();
        const QDateTime max = chart->timeAxis()->max();

        // 120 more readings from 600 s on, giving 720 in all; the zoom and axis bounds must be the
        // same after the refresh.
        const ReadingList more = plausibleRun(120, 600 * second);
        HomePageState::wwifidata.insert(HomePageState::wwifidata.end(), more.begin(), more.end());
        screen->state()->getWykres();

        QCOMPARE(chart->line(HistoryChart::Co2).size(), 720);
        QVERIFY(chart->zoomRange() == std::make_pair(start + 60'000, start + 180'000));
        QCOMPARE(chart->timeAxis()->min(), min);
        QCOMPARE(chart->timeAxis()->max(), max);
    }

    void doubleClickShowsTheWholeRunAgain()
    {
        HomePageState::wwifidata = plausibleRun(600);
        const auto screen = shownScreen();
        HistoryChart* chart = screen->chart();
        const QDateTime wholeMin = chart->timeAxis()->min();
        const QDateTime wholeMax = chart->timeAxis()->max();
        const double start = double(runStart.microsecondsSinceEpoch()) / 1000;
        chart->zoomTo(start + 60'000, start + 180'000);
        QVERIFY(chart->timeAxis()->max() < wholeMax);

        // A double click drops the zoom and returns the axis exactly to its bounds for the whole
        // run.
        QTest::mouseDClick(chart->viewport(), Qt::LeftButton, {}, plotPoint(chart, 0.5));

        QVERIFY(!chart->zoomRange());
        QCOMPARE(chart->timeAxis()->min(), wholeMin);
        QCOMPARE(chart->timeAxis()->max(), wholeMax);
    }

    void zoomOutsideTheRunAfterResetShowsTheWholeRun()
    {
        HomePageState::wwifidata = plausibleRun(600);
        const auto screen = shownScreen();
        const double start = double(runStart.microsecondsSinceEpoch()) / 1000;
        screen->chart()->zoomTo(start + 60'000, start + 180'000);
        // After the reset the only reading is at fixedNow, half an hour after the zoomed minutes,
        // so a zoom with no readings in it is dropped and the whole run is shown.
        screen->state()->chartReset(); // the placeholder is at fixedNow, half an hour later
        screen->state()->getWykres();
        QVERIFY(!screen->chart()->zoomRange());
        QCOMPARE(screen->chart()->series(HistoryChart::Co2).first()->count(), 1);
    }

    void hoverShowsTheTimeAndValuesOfTheNearestReading()
    {
        HomePageState::wwifidata = ReadingList { reading(0, 612, 45.0, 22.5), reading(60 * second, 700, 46.5, 23.0) };
        const auto screen = shownScreen();
        HistoryChart* chart = screen->chart();
        const double start = double(runStart.microsecondsSinceEpoch()) / 1000;
        const auto xOf = [&](double ms) {
            const QRectF plot = plotAreaIn(chart);
            const ChartScale::TimeScale& scale = chart->timeScale();
            return plot.left() + (ms - scale.from) / (scale.to - scale.from) * plot.width();
        };
        const qreal y = plotAreaIn(chart).center().y();

        // The pointer moving over the plot with no button held.
        QVERIFY(chart->viewport()->hasMouseTracking());
        const QPointF over(xOf(start + 20'000), y);
        QMouseEvent move(
            QEvent::MouseMove, over, chart->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart->viewport(), &move);
        QVERIFY(chart->isReadoutVisible());
        // At 20 s the nearest reading is the one at 0 s, so the read-out shows 14:00:00 and its
        // values.
        QCOMPARE(chart->readoutText(), QStringLiteral("14:00:00\nCO2 612 ppm\nHumidity 45.0 %\nTemperature 22.5 °C"));

        chart->showReadout(QPointF(xOf(start + 45'000), y));
        // At 45 s the reading at 60 s is nearer than the one at 0 s.
        QCOMPARE(chart->readoutText(), QStringLiteral("14:01:00\nCO2 700 ppm\nHumidity 46.5 %\nTemperature 23.0 °C"));

        // Outside the plot there is nothing to read.
        chart->showReadout(QPointF(2, 2));
        QVERIFY(!chart->isReadoutVisible());
    }

    void arrowKeysMoveTheReadoutFromReadingToReading()
    {
        HomePageState::wwifidata = ReadingList { reading(0, 612, 45.0, 22.5), reading(60 * second, 700, 46.5, 23.0),
            reading(120 * second, 650, 46.0, 23.5) };
        const auto screen = shownScreen();
        HistoryChart* chart = screen->chart();
        QVERIFY(chart->focusPolicy() & Qt::TabFocus);
        const auto shownTime = [chart] { return chart->readoutText().section(QLatin1Char('\n'), 0, 0); };

        // Without a read-out, the keys start from the newest reading.
        QVERIFY(!chart->isReadoutVisible());
        QTest::keyClick(chart, Qt::Key_Left);
        QVERIFY(chart->isReadoutVisible());
        // The first Left shows the newest reading itself, not the one before it.
        QCOMPARE(shownTime(), QStringLiteral("14:02:00"));
        QTest::keyClick(chart, Qt::Key_Left);
        QCOMPARE(chart->readoutText(), QStringLiteral("14:01:00\nCO2 700 ppm\nHumidity 46.5 %\nTemperature 23.0 °C"));
        QTest::keyClick(chart, Qt::Key_Right);
        QCOMPARE(shownTime(), QStringLiteral("14:02:00"));
        // The newest reading is as far as it goes.
        QTest::keyClick(chart, Qt::Key_Right);
        QCOMPARE(shownTime(), QStringLiteral("14:02:00"));
        QTest::keyClick(chart, Qt::Key_Home);
        QCOMPARE(shownTime(), QStringLiteral("14:00:00"));
        QTest::keyClick(chart, Qt::Key_Left);
        QCOMPARE(shownTime(), QStringLiteral("14:00:00"));
        QTest::keyClick(chart, Qt::Key_End);
        QCOMPARE(shownTime(), QStringLiteral("14:02:00"));

        // A refresh keeps the reading the keys chose.
        HomePageState::wwifidata.push_back(reading(180 * second, 640, 46.0, 23.5));
        screen->state()->getWykres();
        // A reading added at 180 s does not move the read-out from the reading the keys chose.
        QCOMPARE(shownTime(), QStringLiteral("14:02:00"));

        QTest::keyClick(chart, Qt::Key_Escape);
        QVERIFY(!chart->isReadoutVisible());

        // The keys go on from where the pointer left the read-out.
        const double start = double(runStart.microsecondsSinceEpoch()) / 1000;
        const QRectF plot = plotAreaIn(chart);
        const ChartScale::TimeScale& scale = chart->timeScale();
        chart->showReadout(QPointF(
            plot.left() + (start + 55'000 - scale.from) / (scale.to - scale.from) * plot.width(), plot.center().y()));
        // 55 s is nearest to the 60 s reading, and the keys go on from there.
        QCOMPARE(shownTime(), QStringLiteral("14:01:00"));
        QTest::keyClick(chart, Qt::Key_Right);
        QCOMPARE(shownTime(), QStringLiteral("14:02:00"));
    }

    void axisLabelsGrowWithAWallSizedWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("labelPixels");
        // The usual window sizes keep 12 px labels; only the full-screen rows grow them, to 27 and
        // 36 px.
        QTest::newRow("the usual window") << QSize(1280, 800) << 12;
        QTest::newRow("narrow and tall") << QSize(600, 900) << 12;
        QTest::newRow("side by side on 1080p") << QSize(960, 1080) << 12;
        // From the back of a room: a fortieth of the screen's height.
        QTest::newRow("full screen on 1080p") << QSize(1920, 1080) << 27;
        QTest::newRow("full screen on 1440p") << QSize(2560, 1440) << 36;
    }

    void axisLabelsGrowWithAWallSizedWindow()
    {
        QFETCH(QSize, window);
        QFETCH(int, labelPixels);
        const auto screen = shownScreen();
        screen->resize(window);
        QCoreApplication::processEvents();
        HistoryChart* chart = screen->chart();
        QCOMPARE(chart->timeAxis()->labelsFont().pixelSize(), labelPixels);
        QCOMPARE(chart->frameAxis()->labelsFont().pixelSize(), labelPixels);
        for (int q = 0; q < HistoryChart::quantityCount; ++q)
            QCOMPARE(chart->valueAxis(HistoryChart::Quantity(q))->labelsFont().pixelSize(), labelPixels);
        // The legend keeps up with the axes and is never smaller than their labels.
        QVERIFY(chart->chart()->legend()->font().pixelSize() >= labelPixels);

        // And back to the usual size.
        screen->resize(1280, 800);
        QCoreApplication::processEvents();
        QCOMPARE(chart->timeAxis()->labelsFont().pixelSize(), 12);
    }

    void gapBreaksTheCurveButNotTheLegend()
    {
        ReadingList run = plausibleRun(60);
        // The second minute starts at 180 s, 121 s after the first ends, so every curve splits
        // into two pieces, while the legend still shows one entry per quantity.
        const ReadingList after = plausibleRun(60, 180 * second);
        run.insert(run.end(), after.begin(), after.end());
        HomePageState::wwifidata = run;
        const auto screen = shownScreen();
        for (int q = 0; q < HistoryChart::quantityCount; ++q)
            QCOMPARE(screen->chart()->pieceCount(HistoryChart::Quantity(q)), 2);
        int shownMarkers = 0;
        for (QLegendMarker* marker : screen->chart()->chart()->legend()->markers())
            shownMarkers += marker->isVisible() ? 1 : 0;
        QCOMPARE(shownMarkers, 3);

        // Back to one piece once the sensor answers without a pause.
        HomePageState::wwifidata = plausibleRun(240);
        screen->state()->getWykres();
        QCOMPARE(screen->chart()->pieceCount(HistoryChart::Co2), 1);
        const QList<QLineSeries*> series = screen->chart()->series(HistoryChart::Co2);
        // Series left over from the split are emptied rather than removed, so any beyond the piece
        // count hold no points.
        for (int i = screen->chart()->seriesCount(HistoryChart::Co2); i < series.size(); ++i)
            QCOMPARE(series[i]->count(), 0);
    }

    void monthOfPointsReachesQtChartsReducedPerColumn()
    {
        // 30 days at stride 60: 43,200 points a curve.
        ChartLine line;
        std::mt19937 random(11);
        std::normal_distribution<double> noise(0.0, 4.0);
        double value = 800;
        for (qint64 m = 0; m < 43'200; ++m) {
            line.keys.push_back(LocalTime(runStart.microsecondsSinceEpoch() + m * 60 * second));
            value = std::clamp(value + noise(random), 420.0, 1600.0);
            line.values.push_back(value);
        }
        const auto [low, high] = std::minmax_element(line.values.begin(), line.values.end());
        HistoryChart chart;
        chart.resize(1256, 640);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.setLines(line, line, line, 60);
        QCoreApplication::processEvents();

        // A column per pixel of plot width, rounded up.
        const int columns = int(std::ceil(chart.chart()->plotArea().width()));
        qsizetype handedOver = 0;
        double drawnLow = INFINITY;
        double drawnHigh = -INFINITY;
        const int stretches = chart.seriesCount(HistoryChart::Co2);
        for (int i = 0; i < stretches; ++i) {
            const QList<QPointF> points = chart.series(HistoryChart::Co2)[i]->points();
            handedOver += points.size();
            for (const QPointF& p : points) {
                drawnLow = std::min(drawnLow, p.y());
                drawnHigh = std::max(drawnHigh, p.y());
            }
        }
        // Each stretch after the first repeats the last point of the one before.
        QVERIFY2(handedOver <= 4 * columns + 8 + stretches,
            qPrintable(QStringLiteral("%1 points in %2 stretches").arg(handedOver).arg(stretches)));
        // The reduction must keep the lowest and the highest value, so the drawn range equals the
        // data's.
        QCOMPARE(drawnLow, *low);
        QCOMPARE(drawnHigh, *high);
        // The built curve stays whole for the read-out.
        QCOMPARE(chart.line(HistoryChart::Co2).size(), 43'200);
    }

    // Not a check: renders the screen for a person to look at. Set
    // CO2_CHARTS_SCREENSHOT to the PNG's path; CO2_CHARTS_SCENE picks the
    // data: "minutes" (the default: nine minutes with an outage), "reset" (one
    // placeholder reading) or "month" (30 days at stride 60); CO2_CHARTS_HOVER
    // shows the read-out as well; CO2_CHARTS_SIZE ("600x900") changes the
    // window's size from 1280 x 800.
    void renderScreenshot()
    {
        const QString path = qEnvironmentVariable("CO2_CHARTS_SCREENSHOT");
        if (path.isEmpty())
            QSKIP("CO2_CHARTS_SCREENSHOT is not set");
        // The default scene has 300 s, then an outage until 340 s, then 200 s more from another
        // seed.
        const QString scene = qEnvironmentVariable("CO2_CHARTS_SCENE", QStringLiteral("minutes"));
        if (scene == QLatin1String("month")) {
            HomePageState::wwifidata = roomOverDays(30);
            HomePageState::sekundyCharts = 60;
        } else if (scene == QLatin1String("reset")) {
            // A temporary state is enough here: the reset acts on the shared HomePageState, which
            // the screen reads.
            Screen5State().chartReset();
        } else {
            ReadingList run = plausibleRun(300);
            const ReadingList after = plausibleRun(200, 340 * second, 8);
            run.insert(run.end(), after.begin(), after.end());
            HomePageState::wwifidata = run;
        }
        const auto screen = shownScreen();
        const QStringList size = qEnvironmentVariable("CO2_CHARTS_SIZE").split(QLatin1Char('x'));
        if (size.size() == 2) {
            screen->resize(size[0].toInt(), size[1].toInt());
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        if (qEnvironmentVariableIsSet("CO2_CHARTS_HOVER"))
            screen->chart()->showReadout(plotPoint(screen->chart(), 0.62));
        // The save is started and the test waits for its status, so that the status line shows in
        // the picture.
        screen->saveButton()->click();
        // Waiting until the status line has text ensures the save has finished before the screen
        // is grabbed.
        QTRY_VERIFY(!screen->statusLine()->text().isEmpty());
        QVERIFY(screen->grab().save(path));
    }
};

CO2_TEST_MAIN(TestCharts)
#include "tst_charts.moc"
