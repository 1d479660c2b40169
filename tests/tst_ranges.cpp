/*
 * Tests the range choice on the chart screen and the archive window that each longer range opens.
 * init resets the shared state, fixes the clock at an afternoon local time, and fills the live run
 * with 300 readings one second apart ending just before that time. It also gives each test a new
 * temporary documents folder. Some tests write rows into a real archive there and drive the shown
 * screen through its range buttons. Others feed a RangeWindow from RowsReader, an in-memory reader
 * that logs every call, so the test can check which spans and bucket sizes were asked for.
 */
#include "testmain.h"

#include "documentsfixture.h"
#include "sharedarchive.h"
#include "shownscreen5.h"

#include "archive/archive.h"
#include "carpet/carpetwindow.h"
#include "charts/carpetview.h"
#include "charts/historychart.h"
#include "charts/levelhours.h"
#include "charts/rangechoice.h"
#include "charts/screen5.h"
#include "charts/screen5state.h"
#include "history/chartseries.h"
#include "history/fileutils.h"
#include "history/rangewindow.h"
#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"

#include <QAccessible>
#include <QDateTimeAxis>
#include <QGraphicsPathItem>
#include <QLineSeries>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QValueAxis>

#include <cmath>
#include <memory>

namespace {

// Every time in these tests is in microseconds, the unit of ArchiveRow::timeUs and
// microsecondsSinceEpoch.
constexpr qint64 second = 1'000'000; // µs
constexpr qint64 minute = 60 * second;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;

// The clock that the code under test reads, through the hook set in initTestCase. init sets it,
// and a test may move it forward to make a tick.
qint64 fixedNow = 0;

// The Fahrenheit value is derived from the Celsius one, so 22.0 °C gives 71.6 °F.
ArchiveRow row(qint64 us, qint64 co2, double humi = 45.0, double temp = 22.0)
{
    return { us, co2, humi, temp, temp * 9 / 5 + 32 };
}

// What an archive answers from these rows: the rows of the span, or bucket
// summaries aligned on multiples of the bucket since the epoch. Each call is
// noted, so that a test sees what was read when.
struct RowsReader {
    // Held by shared_ptr so that the lambda from reader() and the test see the same rows. A row
    // pushed after the window was made is found by its next read.
    std::shared_ptr<std::vector<ArchiveRow>> rows = std::make_shared<std::vector<ArchiveRow>>();
    // One entry per read, holding from, to and bucketMinutes in that order.
    std::shared_ptr<std::vector<std::array<qint64, 3>>> calls = std::make_shared<std::vector<std::array<qint64, 3>>>();

    RangeWindow::Reader reader() const
    {
        // The lambda captures copies of the shared pointers, so the reader stays usable after this
        // RowsReader is gone.
        return [rows = rows, calls = calls](qint64 from, qint64 to, qint64 bucketMinutes) -> QCoro::Task<ArchiveSpan> {
            calls->push_back({ from, to, bucketMinutes });
            ArchiveSpan span;
            span.fromUs = from;
            span.toUs = to;
            // A bucket of zero minutes asks for raw rows. Any positive bucket asks for summaries.
            span.perMinute = bucketMinutes > 0;
            const qint64 width = bucketMinutes * minute;
            for (const ArchiveRow& r : *rows) {
                // The span is half open: a row exactly at `to` belongs to the next read.
                if (r.timeUs < from || r.timeUs >= to)
                    continue;
                if (!span.perMinute) {
                    span.rows.push_back(r);
                    continue;
                }
                // Floors the time to its bucket: with 10-minute buckets, a row 17.5 minutes past
                // the epoch goes into the bucket starting at 10 minutes. A new bucket opens only
                // when this start differs from the last one, so rows must be in time order; the
                // peak test sorts them for this reason.
                const qint64 start = r.timeUs / width * width;
                if (span.minutes.empty() || span.minutes.back().minuteUs != start) {
                    ArchiveMinute m;
                    m.minuteUs = start;
                    // The first row seeds the bands and is then folded in by add below like every
                    // later row, so min and max come out exact.
                    m.co2 = { double(r.co2), 0, double(r.co2) };
                    m.humi = { r.humi, 0, r.humi };
                    m.temp = { r.temp, 0, r.temp };
                    m.far = { r.far, 0, r.far };
                    span.minutes.push_back(m);
                }
                ArchiveMinute& m = span.minutes.back();
                const auto add = [&](ArchiveBand& b, double v) {
                    b.min = std::min(b.min, v);
                    b.max = std::max(b.max, v);
                    // Running mean weighted by the rows seen so far. A mean of 500 over 2 rows
                    // plus 800 gives (1000 + 800) / 3 = 600.
                    b.mean = (b.mean * double(m.count) + v) / double(m.count + 1);
                };
                add(m.co2, double(r.co2));
                add(m.humi, r.humi);
                add(m.temp, r.temp);
                add(m.far, r.far);
                // Counted after add, because add must weight by the number of rows before this
                // one.
                ++m.count;
            }
            co_return span;
        };
    }
};

// Runs a task to its end on the event loop.
template <typename T> void await(QCoro::Task<T> task)
{
    // Set by the inner coroutine once the task has finished.
    bool done = false;
    // The wrapper coroutine awaits the task and raises the flag. QTRY_VERIFY keeps the event loop
    // running until the flag is set or the wait times out.
    [](QCoro::Task<T> t, bool& flag) -> QCoro::Task<> {
        co_await std::move(t);
        flag = true;
    }(std::move(task), done);
    QTRY_VERIFY(done);
}

// Gives an empty string when the widget has no accessible interface.
QString accessibleText(QWidget* widget, QAccessible::Text kind)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(kind) : QString();
}

} // namespace

class TestRanges final : public QObject {
    Q_OBJECT

private:
    // Optional so that init can emplace a new temporary folder for each test, which replaces the
    // previous one.
    std::optional<QTemporaryDir> m_place;
    std::unique_ptr<Archive> m_archive;

    // Passes m_archive and this test's folder to openSharedArchive and returns the archive it
    // gives.
    Archive& openArchive() { return openSharedArchive(m_archive, m_place->path()); }

    std::unique_ptr<Screen5> shownScreen() { return shownScreen5(); }

    // Puts 300 readings in the live run, one a second, from fixedNow - 300 s to fixedNow - 1 s.
    // CO2 rises from 500 to 799, humidity cycles from 40 to 46, and temperature cycles from 21.0
    // to 21.4.
    static void fillRun()
    {
        HomePageState::wwifidata.clear();
        for (int i = 0; i < 300; ++i) {
            WifiData r;
            r.co2 = 500 + i;
            r.humi = 40 + i % 7;
            r.temp = 21 + (i % 5) * 0.1;
            r.far = r.temp * 9 / 5 + 32;
            r.czas = LocalTime(fixedNow - (300 - i) * second);
            HomePageState::wwifidata.push_back(r);
        }
    }

private slots:
    void initTestCase()
    {
        LocalTime::setClockForTesting([] { return fixedNow; });
        // Turns accessibility on so that the name, description, role and checked state read below
        // come from live interfaces.
        QAccessible::setActive(true);
    }
    void cleanupTestCase() { LocalTime::setClockForTesting({}); }

    void cleanup()
    {
        // The shared archive is unset before m_archive is destroyed, so nothing reached through
        // the shared pointer refers to a deleted archive.
        Archive::setShared(nullptr);
        m_archive.reset();
    }

    void init()
    {
        HomePageState::resetSharedValuesForTesting();
        SettingsState::resetForTesting();
        FileUtils::resetForTesting();
        Archive::setShared(nullptr);
        m_archive.reset();
        // Set before fillRun, because the run's timestamps count back from this value.
        fixedNow = LocalTime::fromLocal(2026, 3, 5, 14, 30, 0, 0).microsecondsSinceEpoch();
        fillRun();
        m_place.emplace();
        // Each test starts with its documents location on a new, empty folder.
        setDocumentsEntry(m_place->path());
    }

    // ---- the choice ------------------------------------------------------

    void choiceOffersTheFiveRangesWithTheRunChosen()
    {
        // The five buttons must appear in ChartRange order from left to right, and Run is chosen
        // at first.
        const auto screen = shownScreen();
        RangeChoice* choice = screen->rangeChoice();
        QCOMPARE(choice->parentWidget()->objectName(), QStringLiteral("strip"));
        const QStringList labels { "run", "24 h", "7 days", "30 days", "year" };
        const QStringList names { "This run", "Last 24 hours", "Last 7 days", "Last 30 days", "Last year" };
        int left = -1;
        for (int i = 0; i < labels.size(); ++i) {
            // ChartRange(i) relies on the enum running from 0 to 4 in the same order as the
            // labels.
            QRadioButton* button = choice->button(ChartRange(i));
            QCOMPARE(button->text(), labels[i]);
            // The name read is the name shown; the description says it in full.
            QCOMPARE(accessibleText(button, QAccessible::Name), labels[i]);
            QCOMPARE(accessibleText(button, QAccessible::Description), names[i]);
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(iface->role(), QAccessible::RadioButton);
            QCOMPARE(iface->state().checked, i == 0);
            QVERIFY(button->isVisible());
            // Strictly increasing x proves the left-to-right order.
            QVERIFY(button->x() > left); // in this order from the left
            left = button->x();
        }
        QCOMPARE(accessibleText(choice, QAccessible::Name), QStringLiteral("Range"));
        QCOMPARE(screen->state()->range(), ChartRange::Run);
    }

    // The five ranges form a ring. Left from Run wraps to Year and Right from Year wraps to Run.
    // Up and Down move like Left and Right, and Home and End jump to the two ends.
    void keysMoveTheChoice_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("right") << int(ChartRange::Run) << int(Qt::Key_Right) << int(ChartRange::Day);
        QTest::newRow("down") << int(ChartRange::Day) << int(Qt::Key_Down) << int(ChartRange::Week);
        QTest::newRow("left wraps") << int(ChartRange::Run) << int(Qt::Key_Left) << int(ChartRange::Year);
        QTest::newRow("right wraps") << int(ChartRange::Year) << int(Qt::Key_Right) << int(ChartRange::Run);
        QTest::newRow("up") << int(ChartRange::Month) << int(Qt::Key_Up) << int(ChartRange::Week);
        QTest::newRow("end") << int(ChartRange::Run) << int(Qt::Key_End) << int(ChartRange::Year);
        QTest::newRow("home") << int(ChartRange::Month) << int(Qt::Key_Home) << int(ChartRange::Run);
    }

    void keysMoveTheChoice()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        const auto screen = shownScreen();
        RangeChoice* choice = screen->rangeChoice();
        // The click sets the starting range, and the spy is made after it, so only the key's
        // choice is counted.
        choice->button(ChartRange(from))->click();
        QCOMPARE(screen->state()->range(), ChartRange(from));
        choice->button(ChartRange(from))->setFocus();
        QSignalSpy chosen(choice, &RangeChoice::rangeChosen);

        QTest::keyClick(choice->button(ChartRange(from)), Qt::Key(key));

        QCOMPARE(screen->state()->range(), ChartRange(to));
        QVERIFY(choice->button(ChartRange(to))->isChecked());
        QVERIFY(choice->button(ChartRange(to))->hasFocus());
        // A key press chooses once: exactly one rangeChosen signal.
        QCOMPARE(chosen.size(), 1);
        // Tab reaches the chosen segment only; the arrows reach the others.
        for (int i = 0; i < int(ChartRanges::all.size()); ++i)
            QCOMPARE(bool(choice->button(ChartRange(i))->focusPolicy() & Qt::TabFocus), i == to);
    }

    // A second visit starts on Run again, even after the first visit left Year chosen.
    void runIsChosenOnEveryVisitAndDrawnAsBefore()
    {
        {
            const auto screen = shownScreen();
            screen->rangeChoice()->button(ChartRange::Year)->click();
            QCOMPARE(screen->state()->range(), ChartRange::Year);
            // Closing and then destroying the first screen at the end of this block stands for
            // leaving the screen.
            emit screen->closed();
        }
        const auto screen = shownScreen();
        QCOMPARE(screen->state()->range(), ChartRange::Run);
        QVERIFY(screen->rangeChoice()->button(ChartRange::Run)->isChecked());
        // Run draws from the live run and needs no archive window.
        QVERIFY(!screen->state()->rangeWindow());
        const ChartSeries::ChartLines lines = ChartSeries::createLines();
        HistoryChart* chart = screen->chart();
        for (int q = 0; q < HistoryChart::quantityCount; ++q) {
            // Run's lines match those built from the live run, and Run has no band.
            QCOMPARE(chart->line(HistoryChart::Quantity(q)), lines[std::size_t(q)]);
            QVERIFY(chart->band(HistoryChart::Quantity(q)).isEmpty());
            QVERIFY(chart->bandItem(HistoryChart::Quantity(q))->path().isEmpty());
        }
        // The axis spans the run's readings, not a day.
        QVERIFY(
            chart->timeAxis()->max().toMSecsSinceEpoch() - chart->timeAxis()->min().toMSecsSinceEpoch() < 3600 * 1000);
    }

    void switchingBackToTheRunShowsTheRunAgain()
    {
        Archive& archive = openArchive();
        // Three days at one row a minute, so the Week range has something to read.
        for (qint64 t = fixedNow - 3 * day; t <= fixedNow; t += minute)
            archive.append(row(t, 700));
        const auto screen = shownScreen();
        // Taken before switching, so the lines after switching back can be compared with them.
        const ChartSeries::ChartLines run = ChartSeries::createLines();
        screen->rangeChoice()->button(ChartRange::Week)->click();
        // The week is read asynchronously, so the test waits until the window is loaded.
        QTRY_VERIFY(screen->state()->rangeWindow() && screen->state()->rangeWindow()->isLoaded());
        screen->rangeChoice()->button(ChartRange::Run)->click();
        // Going back to Run drops the window.
        QVERIFY(!screen->state()->rangeWindow());
        for (int q = 0; q < HistoryChart::quantityCount; ++q) {
            QCOMPARE(screen->chart()->line(HistoryChart::Quantity(q)), run[std::size_t(q)]);
            QVERIFY(screen->chart()->bandItem(HistoryChart::Quantity(q))->path().isEmpty());
        }
    }

    // ---- the window on the archive ---------------------------------------

    void windowReadsOnlyWhatIsNew()
    {
        // Rows every ten seconds for two days, more than the one-day window takes.
        RowsReader archive;
        for (qint64 t = fixedNow - 2 * day; t <= fixedNow; t += 10 * second)
            archive.rows->push_back(row(t, 600));
        RangeWindow window(ChartRange::Day, archive.reader());
        await(window.follow(fixedNow));
        QVERIFY(window.isLoaded());
        QCOMPARE(window.fromUs(), fixedNow - day);
        QCOMPARE(window.toUs(), fixedNow);
        // 8641 points: 8640 ten-second steps plus one, because the rows at both ends, fixedNow -
        // day and fixedNow, are included.
        QCOMPARE(window.pointCount(), std::size_t(day / (10 * second) + 1));
        QCOMPARE(archive.calls->size(), std::size_t(1));

        // Ten seconds on: one new row read, one old one dropped.
        archive.rows->push_back(row(fixedNow + 10 * second, 700));
        await(window.follow(fixedNow + 10 * second));
        QCOMPARE(archive.calls->size(), std::size_t(2));
        const auto& tail = archive.calls->back();
        // The second read starts 1 µs past fixedNow, just after the last time already held, so no
        // row is read twice.
        QCOMPARE(tail[0], fixedNow + 1);
        // The day range asks for raw rows.
        QCOMPARE(tail[2], qint64(0));
        // The count is unchanged: the row at fixedNow + 10 s came in, and the oldest row left
        // because the window now starts at fixedNow + 10 s - day.
        QCOMPARE(window.pointCount(), std::size_t(day / (10 * second) + 1));
        const ChartSeries::ChartLines lines = window.lines();
        QCOMPARE(lines[0].keys.front().microsecondsSinceEpoch(), fixedNow + 10 * second - day);
        QCOMPARE(lines[0].values.back(), 700.0);
    }

    // A single high reading must survive bucketing in the band's high edge, while the mean only
    // moves a little.
    void longRangesKeepEveryPeakInTheirBand()
    {
        RowsReader archive;
        for (qint64 t = fixedNow - 40 * day; t <= fixedNow; t += minute)
            archive.rows->push_back(row(t, 500, 40.0, 21.0));
        // One reading of 1900 ppm among half a million of 500.
        const qint64 peak = fixedNow - 12 * day + 17 * minute;
        // Placed 1 µs past a minute so that it lands inside a bucket next to the regular rows.
        // Because it is pushed last, the rows are sorted afterwards.
        archive.rows->push_back(row(peak + 1, 1900, 40.0, 21.0));
        std::sort(archive.rows->begin(), archive.rows->end(),
            [](const ArchiveRow& a, const ArchiveRow& b) { return a.timeUs < b.timeUs; });

        RangeWindow window(ChartRange::Month, archive.reader());
        await(window.follow(fixedNow));
        QCOMPARE(archive.calls->size(), std::size_t(1));
        // The reader is asked for buckets of the window's own size, in minutes.
        QCOMPARE(archive.calls->front()[2], window.bucketUs() / minute);
        // With 10-minute buckets for the month, this is 4320 buckets plus one.
        QCOMPARE(window.pointCount(), std::size_t(30 * day / window.bucketUs() + 1));
        const auto bands = window.bands();
        const ChartSeries::ChartLines means = window.lines();
        QCOMPARE(*std::max_element(bands[0].high.values.begin(), bands[0].high.values.end()), 1900.0);
        QCOMPARE(*std::min_element(bands[0].low.values.begin(), bands[0].low.values.end()), 500.0);
        // The mean is lifted a little only.
        QVERIFY(*std::max_element(means[0].values.begin(), means[0].values.end()) < 700.0);

        // A tick later only the newest bucket is read again.
        await(window.follow(fixedNow + second));
        QCOMPARE(archive.calls->size(), std::size_t(2));
        // The reread starts inside the newest bucket, not at the start of the month.
        QVERIFY(archive.calls->back()[0] > fixedNow - window.bucketUs());
    }

    // Bucket sizes: raw rows for the day, then 2, 10 and 120 minutes. The week and the month both
    // come to a few thousand points (5040 and 4320).
    void bucketsFitTheSpan_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("24 h") << int(ChartRange::Day) << qint64(0);
        QTest::newRow("7 days") << int(ChartRange::Week) << qint64(2);
        QTest::newRow("30 days") << int(ChartRange::Month) << qint64(10);
        QTest::newRow("year") << int(ChartRange::Year) << qint64(120);
    }

    void bucketsFitTheSpan()
    {
        QFETCH(int, range);
        QFETCH(qint64, minutes);
        // The reader is empty: making the window fixes its bucket without reading anything.
        const RangeWindow window(ChartRange(range), {});
        QCOMPARE(window.bucketUs(), minutes * minute);
        // perMinute is true whenever the bucket is not zero.
        QCOMPARE(window.perMinute(), minutes > 0);
    }

    // Two stretches of one row a second with an hour between them. The first holds CO2 600–649
    // (7200 rows) and the second 800–849 (7201 rows, both ends included).
    void archiveRangeShowsTheSpanWithItsGaps()
    {
        // Two runs of the program with an hour between them.
        Archive& archive = openArchive();
        qint64 archived = 0;
        for (qint64 t = fixedNow - 5 * hour; t < fixedNow - 3 * hour; t += second, ++archived)
            archive.append(row(t, 600 + (t / second) % 50));
        for (qint64 t = fixedNow - 2 * hour; t <= fixedNow; t += second, ++archived)
            archive.append(row(t, 800 + (t / second) % 50));
        // Older than the day: not shown.
        archive.append(row(fixedNow - day - hour, 1500));
        const auto screen = shownScreen();
        screen->rangeChoice()->button(ChartRange::Day)->click();
        QTRY_VERIFY(screen->state()->rangeWindow()->isLoaded());
        HistoryChart* chart = screen->chart();
        // The day range shows every archived row of the span, since it is read raw.
        QTRY_COMPARE(chart->line(HistoryChart::Co2).size(), archived);
        // The hour's gap splits the line into two pieces.
        QCOMPARE(chart->pieceCount(HistoryChart::Co2), 2);
        // The axis spans the whole day ending now, also where nothing was recorded.
        QVERIFY(chart->timeAxis()->min().toMSecsSinceEpoch() <= (fixedNow - day) / 1000);
        QVERIFY(chart->timeAxis()->max().toMSecsSinceEpoch() >= fixedNow / 1000);

        // The next tick follows the clock.
        fixedNow += second;
        archive.append(row(fixedNow, 999));
        screen->state()->getWykres();
        QTRY_COMPARE(chart->line(HistoryChart::Co2).values.back(), 999.0);

        // The read-out shows the archived reading under the pointer.
        const QRectF plot
            = chart->mapFromScene(chart->chart()->mapRectToScene(chart->chart()->plotArea())).boundingRect();
        // Where fixedNow - 4 h sits on the day axis: 20 h of 24 h ≈ 0.833 of the plot's width,
        // inside the first stretch, whose readings all start with 6.
        const double share = double(fixedNow - 4 * hour - (fixedNow - day)) / double(day);
        chart->showReadout(QPointF(plot.left() + share * plot.width(), plot.center().y()));
        QVERIFY(chart->isReadoutVisible());
        QVERIFY(chart->readoutText().contains(QStringLiteral("CO2 6")));

        // Zoom into the first run and back.
        chart->zoomTo(double(fixedNow - 5 * hour) / 1000.0, double(fixedNow - 3 * hour) / 1000.0);
        // Zoomed to the first stretch, only one piece is visible.
        QCOMPARE(chart->pieceCount(HistoryChart::Co2), 1);
        // A tick while zoomed must leave the zoom in place.
        screen->state()->getWykres();
        QTRY_VERIFY(!screen->state()->isReading());
        QVERIFY(chart->zoomRange());
        chart->showWholeRun();
        QCOMPARE(chart->pieceCount(HistoryChart::Co2), 2);
    }

    // CO2 alternates between 500 and 900 every 30 s. Each 2-minute bucket of the week holds four
    // readings, two of each, so most buckets have a band from 500 to 900 with a mean of 700.
    void longRangeDrawsABandUnderTheMeanLine()
    {
        Archive& archive = openArchive();
        for (qint64 t = fixedNow - 3 * day; t <= fixedNow; t += 30 * second)
            archive.append(row(t, 500 + (t / (30 * second)) % 2 * 400));
        const auto screen = shownScreen();
        screen->rangeChoice()->button(ChartRange::Week)->click();
        QTRY_VERIFY(screen->state()->rangeWindow()->isLoaded());
        HistoryChart* chart = screen->chart();
        QTRY_VERIFY(!chart->line(HistoryChart::Co2).isEmpty());
        QVERIFY(!chart->bandItem(HistoryChart::Co2)->path().isEmpty());
        // The band reaches from the least to the greatest reading; the mean runs between.
        QVERIFY(chart->valueAxis(HistoryChart::Co2)->max() >= 900);
        QVERIFY(chart->valueAxis(HistoryChart::Co2)->min() <= 500);
        std::vector<double> means = chart->line(HistoryChart::Co2).values;
        std::nth_element(means.begin(), means.begin() + qsizetype(means.size() / 2), means.end());
        QCOMPARE(means[means.size() / 2], 700.0);
        // Nothing before three days ago: the week's first four days stay empty.
        QVERIFY(chart->line(HistoryChart::Co2).keys.front().microsecondsSinceEpoch() >= fixedNow - 3 * day - hour);
        // The axis still starts a full week back.
        QVERIFY(chart->timeAxis()->min().toMSecsSinceEpoch() <= (fixedNow - 7 * day) / 1000);
    }

    void bandOfHugeValuesStaysInsideThePlot()
    {
        // Beyond 1e15 the value axis runs in units of a power of ten; the
        // band must be placed in the same units as the mean line.
        Archive& archive = openArchive();
        for (qint64 t = fixedNow - 3 * day; t <= fixedNow; t += 30 * second)
            archive.append(row(t, (t / (30 * second)) % 2 ? 9'000'000'000'000'000'000 : 5'000'000'000'000'000'000));
        const auto screen = shownScreen();
        screen->rangeChoice()->button(ChartRange::Week)->click();
        QTRY_VERIFY(screen->state()->rangeWindow()->isLoaded());
        HistoryChart* chart = screen->chart();
        QTRY_VERIFY(!chart->bandItem(HistoryChart::Co2)->path().isEmpty());
        // One pixel of slack on each side allows for the width of the drawn edge.
        const QRectF plot = chart->chart()->plotArea().adjusted(-1, -1, 1, 1);
        const QRectF band = chart->bandItem(HistoryChart::Co2)->path().boundingRect();
        QVERIFY2(plot.contains(band),
            qPrintable(QStringLiteral("band %1,%2 %3x%4 outside the plot")
                           .arg(band.x())
                           .arg(band.y())
                           .arg(band.width())
                           .arg(band.height())));
        // The band must keep a real height, not shrink to a line.
        QVERIFY(band.height() > plot.height() / 4);
    }

    void longRangesGiveEachQuantityItsPlaceAndTheCarpet()
    {
        // Mornings at 1200 ppm for three days, the rest at 450.
        Archive& archive = openArchive();
        for (qint64 t = fixedNow - 3 * day; t <= fixedNow; t += 30 * second) {
            // Local hours, the same hours that the daily levels and the carpet count in.
            const int hourOfDay = LocalTime(t).toDateTime().time().hour();
            // 9:00 to 11:00 at 1200 ppm, which is two hours a day.
            archive.append(row(t, hourOfDay >= 9 && hourOfDay < 11 ? 1200 : 450));
        }
        const auto screen = shownScreen();
        screen->rangeChoice()->button(ChartRange::Month)->click();
        QTRY_VERIFY(screen->state()->rangeWindow()->isLoaded());
        QTRY_VERIFY(!screen->state()->isReading());
        HistoryChart* chart = screen->chart();
        // CO2 alone in the chart, the others in strips on the same, exact time axis.
        QVERIFY(chart->isShown(HistoryChart::Co2));
        QVERIFY(!chart->isShown(HistoryChart::Humidity));
        QVERIFY(screen->humidityStrip()->isVisible());
        QVERIFY(screen->temperatureStrip()->isVisible());
        QTRY_VERIFY(!screen->humidityStrip()->line(HistoryChart::Humidity).isEmpty());
        // The month's axis ends exactly at fixedNow and starts exactly 30 days earlier, in
        // milliseconds.
        QCOMPARE(chart->timeAxis()->max().toMSecsSinceEpoch(), fixedNow / 1000);
        QCOMPARE(chart->timeAxis()->min().toMSecsSinceEpoch(), (fixedNow - 30 * day) / 1000);
        QCOMPARE(screen->humidityStrip()->timeAxis()->max(), chart->timeAxis()->max());
        // The strips' plot areas line up with the chart's, so a given time falls at the same x in
        // all of them.
        QCOMPARE(screen->humidityStrip()->chart()->plotArea().left(), chart->chart()->plotArea().left());
        QCOMPARE(screen->humidityStrip()->chart()->plotArea().width(), chart->chart()->plotArea().width());

        // Hours above the levels: two a day at 1200 ppm, above both.
        QVERIFY(screen->levelHours()->isVisible());
        const std::vector<DailyLevels::Day>& days = screen->levelHours()->days();
        // Four days: the data begin three days back in the afternoon, so they touch that day, the
        // two full days after it, and today.
        QCOMPARE(days.size(), std::size_t(4));
        // days[1] is the first full day. Its two hours at 1200 ppm count above both levels.
        QCOMPARE(days[1].hoursAboveRed(), 2.0);
        QCOMPARE(days[1].hoursAboveYellow(), 2.0);

        // The carpet in place of the chart: hourly cells of 15 minutes, a gap
        // grey. Nobody saw it yet, so nothing of it was read.
        QVERIFY(screen->carpetButton()->isVisible());
        // The carpet's grid is read only once the carpet is shown.
        QVERIFY(!screen->state()->carpetWindow()->grid());
        screen->carpetButton()->click();
        QVERIFY(screen->carpet()->isVisible());
        QVERIFY(!chart->isVisible());
        QTRY_VERIFY(screen->carpet()->hasGrid());
        const CarpetGrid& grid = *screen->state()->carpetWindow()->grid();
        // 96 columns are the 24 hours in 15-minute cells. The 30 rows are the month's days.
        QCOMPARE(grid.columns(), 96);
        QCOMPARE(grid.rows(), 30);
        // Column 9 × 4 = 36 is the 9:00–9:15 cell. On a day with data, that cell holds only 1200
        // ppm readings.
        QCOMPARE(grid.cell(28, 9 * 4).mean(), 1200.0);
        // Thirty days back nothing was recorded, so the cell is empty and drawn as a gap.
        QCOMPARE(grid.cell(0, 0).count, qint64(0));
        QVERIFY(screen->carpet()->cellText(28, 9 * 4).contains(QStringLiteral("1200")));
        // The week has no carpet.
        screen->rangeChoice()->button(ChartRange::Week)->click();
        QVERIFY(!screen->carpetButton()->isVisible());
        QVERIFY(chart->isVisible());
    }
};

CO2_TEST_MAIN(TestRanges)
#include "tst_ranges.moc"
