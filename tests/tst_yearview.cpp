#include "carpet/carpetcolors.h"
#include "carpet/carpetgrid.h"
#include "charts/carpetview.h"
#include "charts/historychart.h"
#include "charts/levelhours.h"
#include "charts/rangechoice.h"
#include "charts/screen5.h"
#include "charts/striprange.h"
#include "common/dateforms.h"
#include "common/localdays.h"
#include "history/chartrange.h"
#include "history/chartscale.h"
#include "levels/dailycsv.h"
#include "levels/dailylevels.h"
#include "levels/dayslots.h"
#include "sensor/homepagestate.h"
#include "testmain.h"

#include <QCategoryAxis>
#include <QDateTimeAxis>
#include <QGraphicsRectItem>
#include <QLegend>
#include <QRadioButton>
#include <QValueAxis>

#include <QVBoxLayout>

#include <cmath>

// Long ranges read at a glance: axes that end now with day ticks on local
// midnight, the carpet's colours and the hours spent above each level. Run
// in a zone with clock changes (the test's environment sets TZ).
class TestYearView : public QObject {
    Q_OBJECT

    // The Charts screen filling a window of the program's size, shown.
    static Screen5* shownIn(QWidget& window)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* screen = new Screen5(&window);
        layout->addWidget(screen);
        window.resize(1280, 800);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was not exposed");
        return screen;
    }

    // The chart's card: the background Qt Charts draws in the card's colours.
    static QRectF cardOf(HistoryChart* chart)
    {
        QRectF card;
        for (QGraphicsItem* item : chart->chart()->childItems())
            if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item); rect && rect->isVisible()
                && rect->brush().color() == QColor(Qt::white) && rect->rect().width() > card.width())
                card = rect->rect();
        return card;
    }

    static qint64 localUs(int y, int mo, int d, int h = 0, int mi = 0)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
    }

    static ArchiveMinute minute(qint64 startUs, double co2, qint64 count = 60)
    {
        ArchiveMinute m;
        m.minuteUs = startUs;
        m.count = count;
        m.co2 = { co2, co2, co2 };
        return m;
    }

private slots:
    void zoneHasClockChanges()
    {
        // Without a zone that changes its clock the DST cases below prove nothing.
        QCOMPARE(
            QDateTime(QDate(2026, 3, 29), QTime(0, 0)).secsTo(QDateTime(QDate(2026, 3, 30), QTime(0, 0))), 23 * 3600);
    }

    void frameTicksStayInsideTheFrame_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<qint64>("nowUs");
        QTest::addColumn<int>("maxTicks");
        const std::array<std::pair<const char*, qint64>, 4> nows { {
            { "plain", localUs(2026, 6, 17, 14, 37) },
            { "after spring change", localUs(2026, 3, 30, 9, 5) },
            { "after autumn change", localUs(2026, 10, 26, 9, 5) },
            { "new year", localUs(2027, 1, 3, 9, 5) },
        } };
        for (const auto& [name, now] : nows) {
            for (const ChartRange range : { ChartRange::Day, ChartRange::Week, ChartRange::Month, ChartRange::Year }) {
                for (const int ticks : { 3, 6, 12 }) {
                    QTest::addRow("%s %s %d ticks", name, ChartRanges::info(range).label, ticks)
                        << int(range) << now << ticks;
                }
            }
        }
    }
    void frameTicksStayInsideTheFrame()
    {
        QFETCH(int, range);
        QFETCH(qint64, nowUs);
        QFETCH(int, maxTicks);
        const double to = double(nowUs / 1000);
        const double from = to - double(ChartRanges::info(ChartRange(range)).spanUs / 1000);
        const bool year = ChartRange(range) == ChartRange::Year;
        const ChartScale::FrameTicks ticks = ChartScale::frameTicks(from, to, maxTicks, year);
        QVERIFY(!ticks.ticks.empty());
        QVERIFY(int(ticks.ticks.size()) <= maxTicks);
        QCOMPARE(ticks.labels.size(), qsizetype(ticks.ticks.size()));
        for (std::size_t i = 0; i < ticks.ticks.size(); ++i) {
            QVERIFY(ticks.ticks[i] >= from && ticks.ticks[i] <= to);
            if (i > 0)
                QVERIFY(ticks.ticks[i] > ticks.ticks[i - 1]);
            const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(ticks.ticks[i]));
            // Ticks of a day or more sit on local midnight, whatever the offset that day.
            if (ticks.step >= ChartRanges::dayUs / 1000)
                QCOMPARE(local.time(), QTime(0, 0));
            else
                QCOMPARE(local.time().second(), 0);
        }
        const bool crossesYear = QDateTime::fromMSecsSinceEpoch(qint64(from)).date().year()
            != QDateTime::fromMSecsSinceEpoch(qint64(to)).date().year();
        QCOMPARE(ticks.labelFormat.contains(QStringLiteral("yyyy")), year || crossesYear);
    }

    void dayTicksAfterTheAutumnChangeKeepTheirDate()
    {
        // Seven days across the autumn change: every tick at midnight, each
        // day labelled once with its own date.
        const double to = double(localUs(2026, 10, 29, 12) / 1000);
        const double from = to - 7.0 * 86'400'000;
        const ChartScale::FrameTicks ticks = ChartScale::frameTicks(from, to, 8, false);
        QCOMPARE(ticks.labels, QStringList({ "23 Oct", "24 Oct", "25 Oct", "26 Oct", "27 Oct", "28 Oct", "29 Oct" }));
    }

    void localDaysAgreeWithTheClock()
    {
        // Through both clock changes of the year, a minute at a time.
        LocalDays days;
        for (const QDate first : { QDate(2026, 3, 28), QDate(2026, 10, 24) }) {
            const qint64 fromMs = QDateTime(first, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
            for (qint64 ms = fromMs; ms < fromMs + 3 * 86'400'000LL; ms += 60'000) {
                const QDateTime local = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
                const LocalDays::Place place = days.at(ms);
                QCOMPARE(place.date, local.date());
                QCOMPARE(place.msecsOfDay, local.time().msecsSinceStartOfDay());
            }
        }
        // Going back in time too.
        const qint64 ms = localUs(2026, 1, 10, 23, 59) / 1000;
        QCOMPARE(days.at(ms).date, QDate(2026, 1, 10));
        QCOMPARE(days.at(ms + 60'000).date, QDate(2026, 1, 11));
        QCOMPARE(days.at(ms).msecsOfDay, (23 * 60 + 59) * 60'000);
    }

    void refreshTooSmallToSeeLaysNothingOut()
    {
        // A year of two-hour buckets: a new reading moves the newest
        // bucket's mean by a hair and the frame by a second.
        HistoryChart chart;
        chart.resize(1260, 500);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const qint64 bucketUs = 2 * 3'600'000'000LL;
        const qint64 stride = bucketUs / 1'000'000;
        qint64 toUs = localUs(2026, 10, 25, 15, 10);
        const qint64 spanUs = ChartRanges::info(ChartRange::Year).spanUs;
        const auto build = [&](double last) {
            ChartLine line;
            ChartBand band;
            for (qint64 t = toUs - spanUs; t < toUs; t += bucketUs) {
                const double value = 600 + 300 * std::sin(double(t / bucketUs) / 5);
                line.keys.push_back(LocalTime(t));
                line.values.push_back(value);
                band.low.values.push_back(value - 50);
                band.high.values.push_back(value + 50);
            }
            line.values.back() = last;
            band.low.values.back() = last - 50;
            band.high.values.back() = last + 50;
            band.low.keys = line.keys;
            band.high.keys = line.keys;
            return std::make_pair(line, band);
        };
        const auto show = [&](double last) {
            auto [line, band] = build(last);
            chart.setBands({ band, ChartBand {}, ChartBand {} });
            chart.setFrame(std::make_pair(double(toUs - spanUs) / 1000, double(toUs) / 1000));
            chart.setLines(line, {}, {}, stride);
        };
        show(700);
        const int layouts = chart.layoutCount();
        QVERIFY(layouts > 0);
        // A second later, the newest mean 0.01 ppm higher: nothing to see.
        toUs += 1'000'000;
        show(700.01);
        QCOMPARE(chart.layoutCount(), layouts);
        // The read-out has the newest value all the same.
        QCOMPARE(chart.line(HistoryChart::Co2).values.back(), 700.01);
        QCOMPARE(chart.band(HistoryChart::Co2).high.values.back(), 750.01);
        // A change that shows is drawn, the frame brought up to now with it.
        show(820);
        QCOMPARE(chart.layoutCount(), layouts + 1);
        QCOMPARE(chart.timeAxis()->max().toMSecsSinceEpoch(), toUs / 1000);
        // A frame slid by more than half a pixel column (a day here) is laid out, ending now.
        toUs += 86'400'000'000LL;
        show(820);
        QCOMPARE(chart.layoutCount(), layouts + 2);
        QCOMPARE(chart.timeAxis()->max().toMSecsSinceEpoch(), toUs / 1000);
        // A new extreme changes the scale, however small the step.
        show(1400);
        const int before = chart.layoutCount();
        show(1400.5);
        QCOMPARE(chart.layoutCount(), before + 1);
    }

    void chartAxisSpansTheRange_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("nowUs");
        for (const ChartRange range : { ChartRange::Day, ChartRange::Week, ChartRange::Month, ChartRange::Year }) {
            for (const int width : { 560, 900, 1260 }) {
                QTest::addRow("%s at %d", ChartRanges::info(range).label, width)
                    << int(range) << width << localUs(2026, 10, 25, 3, 30);
            }
        }
        QTest::addRow("7 days after spring change") << int(ChartRange::Week) << 900 << localUs(2026, 3, 29, 3, 1);
    }
    void chartAxisSpansTheRange()
    {
        QFETCH(int, range);
        QFETCH(int, width);
        QFETCH(qint64, nowUs);
        HistoryChart chart;
        chart.resize(width, 500);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        const qint64 toMs = nowUs / 1000;
        const qint64 fromMs = toMs - ChartRanges::info(ChartRange(range)).spanUs / 1000;
        chart.setYearInLabels(ChartRange(range) == ChartRange::Year);
        chart.setFrame(std::make_pair(double(fromMs), double(toMs)));
        ChartLine co2;
        co2.keys = { LocalTime(fromMs * 1000 + 1000), LocalTime(toMs * 1000 - 1000) };
        co2.values = { 500, 900 };
        chart.setLines(co2, co2, co2, 1);
        QCOMPARE(chart.timeAxis()->min().toMSecsSinceEpoch(), fromMs);
        QCOMPARE(chart.timeAxis()->max().toMSecsSinceEpoch(), toMs);
        QCOMPARE(chart.frameAxis()->min(), double(fromMs));
        QCOMPARE(chart.frameAxis()->max(), double(toMs));
        QVERIFY(chart.frameAxis()->isVisible());
        QVERIFY(!chart.frameTicks().ticks.empty());
        for (const double tick : chart.frameTicks().ticks)
            QVERIFY(tick >= double(fromMs) && tick <= double(toMs));
        // The labels fit side by side in the plot.
        const QFontMetrics metrics(chart.frameAxis()->labelsFont());
        int widest = 0;
        for (const QString& label : chart.frameTicks().labels)
            widest = std::max(widest, metrics.horizontalAdvance(label));
        QVERIFY(qsizetype(chart.frameTicks().ticks.size()) * widest < chart.chart()->plotArea().width());
        // Zoomed, the axis widens to round ticks again.
        chart.zoomTo(double(fromMs) + 3'600'000, double(fromMs) + 7'200'000);
        QVERIFY(!chart.frameAxis()->isVisible());
        QVERIFY(chart.timeAxis()->isVisible());
        // With its labels back, which it goes without while hidden.
        QVERIFY(!chart.timeAxis()->format().isEmpty());
    }

    void carpetColoursMeetTheLevels_data()
    {
        QTest::addColumn<qint64>("yellow");
        QTest::addColumn<qint64>("red");
        QTest::newRow("defaults") << qint64(600) << qint64(1000);
        QTest::newRow("strict") << qint64(800) << qint64(1400);
        QTest::newRow("yellow below outdoor air") << qint64(300) << qint64(500);
    }
    void carpetColoursMeetTheLevels()
    {
        QFETCH(qint64, yellow);
        QFETCH(qint64, red);
        using CarpetColors::colorFor;
        QCOMPARE(colorFor(double(yellow), yellow, red), HomePageState::co2YellowColor);
        QCOMPARE(colorFor(double(red), yellow, red), HomePageState::co2RedColor);
        QCOMPARE(colorFor(CarpetColors::darkestPpm(yellow, red) + 5000, yellow, red), CarpetColors::beyondRed);
        // Continuous: 10 ppm either side of a level is close to its colour, and not it.
        for (const qint64 level : { yellow, red }) {
            const QRgb at = colorFor(double(level), yellow, red);
            for (const double side : { -10.0, 10.0 }) {
                const QRgb near = colorFor(double(level) + side, yellow, red);
                QVERIFY(near != at);
                QVERIFY(std::abs(qRed(near) - qRed(at)) + std::abs(qGreen(near) - qGreen(at))
                        + std::abs(qBlue(near) - qBlue(at))
                    < 40);
            }
        }
        if (yellow > 400)
            QCOMPARE(colorFor(350, yellow, red), HomePageState::co2GreenColor);
        for (double ppm = 0; ppm < 3000; ppm += 7)
            QVERIFY(colorFor(ppm, yellow, red) != CarpetColors::noData);
    }

    void carpetGapIsGreyAndHoverHasTheCell()
    {
        const QDate last(2026, 10, 26);
        CarpetGrid grid(last, 3, 60);
        QCOMPARE(grid.columns(), 24);
        // Day 1: 09:00 at 1000 ppm (two half-hour buckets: 800 and 1200); day 2: nothing; day 3 (after the autumn
        // change): 09:00 at 500.
        ArchiveMinute a = minute(localUs(2026, 10, 24, 9, 0), 800, 1800);
        a.co2.min = 700;
        ArchiveMinute b = minute(localUs(2026, 10, 24, 9, 30), 1200, 1800);
        b.co2.max = 1500;
        grid.add(a);
        grid.add(b);
        grid.add(minute(localUs(2026, 10, 26, 9, 0), 500, 3600));
        const CarpetGrid::Cell& cell = grid.cell(0, 9);
        QCOMPARE(cell.min, 700.0);
        QCOMPARE(cell.max, 1500.0);
        QCOMPARE(cell.mean(), 1000.0);
        QCOMPARE(grid.cellAt(localUs(2026, 10, 26, 9, 59)), std::make_optional(std::make_pair(2, 9)));
        QCOMPARE(grid.cellAt(localUs(2026, 10, 27, 0, 0)), std::nullopt);
        // The newest bucket read again as it grew replaces its old self.
        grid.add(minute(localUs(2026, 10, 26, 9, 0), 700, 3600));
        QCOMPARE(grid.cell(2, 9).mean(), 700.0);
        const QImage image = grid.image(600, 1000);
        QCOMPARE(image.size(), QSize(24, 3));
        QCOMPARE(image.pixel(9, 0), HomePageState::co2RedColor);
        QCOMPARE(image.pixel(9, 1), CarpetColors::noData);
        QCOMPARE(image.pixel(8, 0), CarpetColors::noData);
        QCOMPARE(image.pixel(9, 2), CarpetColors::colorFor(700, 600, 1000));
    }

    // A long range lays its cards, legends and strips out again when the
    // window changes size (a resize, F11), as the run range does.
    void longRangesFollowTheWindowsSize_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<QSize>("size");
        for (const ChartRange range : { ChartRange::Week, ChartRange::Month, ChartRange::Year }) {
            QTest::addRow("%s larger", ChartRanges::info(range).label) << int(range) << QSize(1920, 1080);
            QTest::addRow("%s smaller", ChartRanges::info(range).label) << int(range) << QSize(800, 480);
        }
    }
    void longRangesFollowTheWindowsSize()
    {
        QFETCH(int, range);
        QFETCH(QSize, size);
        QWidget window;
        Screen5* screen = shownIn(window);
        screen->rangeChoice()->button(ChartRange(range))->click();
        QCoreApplication::processEvents();
        // The card lies this far inside the chart's edges, at any size.
        const qreal inset = screen->chart()->width() - cardOf(screen->chart()).width();
        QVERIFY(inset >= 0 && inset < 40);
        window.resize(size);
        QCoreApplication::processEvents();
        for (HistoryChart* chart : { screen->chart(), screen->humidityStrip(), screen->temperatureStrip() }) {
            QVERIFY(chart->isVisible());
            // The chart spans the screen's content width, and its card, legend
            // and plot the chart.
            QCOMPARE(chart->width(), screen->chart()->parentWidget()->layout()->contentsRect().width());
            const QRectF card = cardOf(chart);
            QVERIFY2(qAbs(card.width() + inset - chart->width()) <= 1,
                qPrintable(QStringLiteral("%1: card %2 wide, chart %3")
                               .arg(chart->objectName())
                               .arg(card.width())
                               .arg(chart->width())));
            QVERIFY(card.contains(chart->chart()->plotArea()));
            const QRectF legend = chart->chart()->legend()->geometry();
            QVERIFY2(card.contains(legend.adjusted(1, 1, -1, -1)) || legend.isEmpty(),
                qPrintable(QStringLiteral("%1: legend %2 wide").arg(chart->objectName()).arg(legend.width())));
        }
    }

    // Every range finds the segments where the last one left them: the
    // carpet toggle's place is kept while hidden, the row's height is fixed.
    void rangeChoiceStaysInPlace()
    {
        QWidget window;
        Screen5* screen = shownIn(window);
        QList<QRect> places;
        for (const ChartRanges::Info& info : ChartRanges::all)
            places << screen->rangeChoice()->button(info.range)->geometry();
        const QPoint origin = screen->rangeChoice()->mapTo(screen, QPoint(0, 0));
        for (const ChartRanges::Info& info : ChartRanges::all) {
            screen->rangeChoice()->button(info.range)->click();
            QCoreApplication::processEvents();
            QCOMPARE(screen->rangeChoice()->mapTo(screen, QPoint(0, 0)), origin);
            for (const ChartRanges::Info& other : ChartRanges::all)
                QCOMPARE(screen->rangeChoice()->button(other.range)->geometry(), places[qsizetype(other.range)]);
        }
    }

    // The days of a range ending now, placed between local midnights: a
    // clock change gives its day 25 hours of the width.
    void daySlotsMeetTheClocksMidnights()
    {
        const double from = double(localUs(2026, 10, 21, 14)) / 1000.0;
        const double to = double(localUs(2026, 10, 28, 14)) / 1000.0;
        const QList<DaySlots::Slot> placed = DaySlots::place(QDate(2026, 10, 22), QDate(2026, 10, 28), from, to);
        QCOMPARE(placed.size(), 7);
        QCOMPARE(placed.first().date, QDate(2026, 10, 22));
        QCOMPARE(placed.first().from, (double(localUs(2026, 10, 22)) / 1000.0 - from) / (to - from));
        QCOMPARE(placed.last().to, 1.0);
        for (int i = 1; i < placed.size(); ++i)
            QCOMPARE(placed[i].from, placed[i - 1].to);
        const double hour = 3'600'000.0 / (to - from);
        QVERIFY(qAbs(placed[3].to - placed[3].from - 25 * hour) < 1e-9); // Sunday 25 Oct
        QVERIFY(qAbs(placed[2].to - placed[2].from - 24 * hour) < 1e-9);
        QVERIFY(qAbs(placed[6].to - placed[6].from - 14 * hour) < 1e-9); // today, until now
        QCOMPARE(DaySlots::at(placed, placed[3].from + hour), 3);
        QCOMPARE(DaySlots::at(placed, placed[0].from / 2), -1); // the 21st is not one of the range's days
        // A day outside the frame has no slot.
        QCOMPARE(DaySlots::place(QDate(2026, 10, 29), QDate(2026, 10, 30), from, to).size(), 0);
    }

    // The hours strip's bars stand between the same midnights as the
    // chart's time axis above them, and every bar carries its date.
    void hoursStripStandsUnderTheChartsDays_data()
    {
        QTest::addColumn<int>("range");
        QTest::addColumn<QSize>("size");
        QTest::addRow("7 days") << int(ChartRange::Week) << QSize(1280, 800);
        QTest::addRow("7 days, full screen") << int(ChartRange::Week) << QSize(1920, 1080);
        QTest::addRow("30 days") << int(ChartRange::Month) << QSize(1280, 800);
        QTest::addRow("30 days, side by side") << int(ChartRange::Month) << QSize(960, 1080);
    }
    void hoursStripStandsUnderTheChartsDays()
    {
        QFETCH(int, range);
        QFETCH(QSize, size);
        QWidget window;
        Screen5* screen = shownIn(window);
        window.resize(size);
        screen->rangeChoice()->button(ChartRange(range))->click();
        QCoreApplication::processEvents();
        HistoryChart* chart = screen->chart();
        LevelHours* hours = screen->levelHours();
        QVERIFY(hours->isVisible());
        const QList<DaySlots::Slot>& placed = hours->daySlots();
        QCOMPARE(placed.size(), range == int(ChartRange::Week) ? 7 : 30);
        const double from = double(chart->timeAxis()->min().toMSecsSinceEpoch());
        const double to = double(chart->timeAxis()->max().toMSecsSinceEpoch());
        const QRectF plot = chart->chart()->plotArea();
        const auto chartX = [&](double ms) {
            return chart->mapTo(screen, QPointF(plot.left() + (ms - from) / (to - from) * plot.width(), plot.top()))
                .x();
        };
        for (int i = 0; i < placed.size(); ++i) {
            const double midnight = double(QDateTime(placed[i].date, QTime(0, 0)).toMSecsSinceEpoch());
            if (midnight < from)
                continue;
            const qreal stripX = hours->mapTo(screen, hours->slotRect(i).topLeft()).x();
            QVERIFY2(qAbs(stripX - chartX(midnight)) <= 1,
                qPrintable(QStringLiteral("%1 starts at %2, the chart's midnight at %3")
                               .arg(placed[i].date.toString(Qt::ISODate))
                               .arg(stripX)
                               .arg(chartX(midnight))));
        }
        // The chart's own midnight ticks fall on bar edges.
        for (const double tick : chart->frameTicks().ticks) {
            if (QDateTime::fromMSecsSinceEpoch(qint64(tick)).time() != QTime(0, 0))
                continue;
            const bool onAnEdge = std::any_of(placed.begin(), placed.end(),
                [&](const DaySlots::Slot& slot) { return qAbs(from + slot.from * (to - from) - tick) < 1.0; });
            QVERIFY(onAnEdge || tick < from + placed.first().from * (to - from));
        }
        // Dates under the bars, inside the strip, none over another.
        const QList<LevelHours::DayLabel> labels = hours->dayLabels();
        QVERIFY(!labels.isEmpty());
        for (int i = 0; i < labels.size(); ++i) {
            QVERIFY(QRectF(hours->rect()).contains(labels[i].rect));
            if (i > 0)
                QVERIFY(labels[i - 1].rect.right() < labels[i].rect.left());
        }
        if (range == int(ChartRange::Week) && size.width() >= 1280)
            QCOMPARE(labels.size() >= 6, true); // every whole day has its date
    }

    // The keyboard reaches the strip's days and the carpet's cells, and the
    // arrow keys move a read-out as hovering does.
    void keysWalkTheDaysAndTheCells()
    {
        QWidget window;
        Screen5* screen = shownIn(window);
        screen->rangeChoice()->button(ChartRange::Week)->click();
        QCoreApplication::processEvents();
        LevelHours* hours = screen->levelHours();
        QCOMPARE(hours->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        hours->setFocus(Qt::TabFocusReason);
        QVERIFY(!hours->chosenSlot());
        QTest::keyClick(hours, Qt::Key_Left);
        QCOMPARE(hours->chosenSlot(), std::make_optional(6)); // the first key chooses today
        QTest::keyClick(hours, Qt::Key_Left);
        QCOMPARE(hours->chosenSlot(), std::make_optional(5));
        const QDate day = hours->daySlots()[5].date;
        QVERIFY2(hours->readoutText().startsWith(DateForms::text(day, QStringLiteral("ddd d MMM"))),
            qPrintable(hours->readoutText()));
        QCOMPARE(hours->accessibleDescription(), hours->readoutText());
        QTest::keyClick(hours, Qt::Key_Home);
        QCOMPARE(hours->chosenSlot(), std::make_optional(0));
        QTest::keyClick(hours, Qt::Key_End);
        QCOMPARE(hours->chosenSlot(), std::make_optional(6));

        CarpetView carpet;
        carpet.resize(800, 600);
        CarpetGrid grid(QDate(2026, 10, 26), 3, 60);
        grid.add(minute(localUs(2026, 10, 24, 9, 0), 800, 3600));
        carpet.setGrid(grid, 600, 1000);
        carpet.show();
        QCOMPARE(carpet.focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        carpet.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&carpet, Qt::Key_Up);
        QVERIFY(carpet.chosenCell());
        QCOMPARE(carpet.chosenCell()->first, 2); // today's row
        QTest::keyClick(&carpet, Qt::Key_Home);
        QTest::keyClick(&carpet, Qt::Key_Up);
        QTest::keyClick(&carpet, Qt::Key_Up);
        for (int i = 0; i < 9; ++i)
            QTest::keyClick(&carpet, Qt::Key_Right);
        QCOMPARE(carpet.chosenCell(), std::make_optional(std::make_pair(0, 9)));
        QCOMPARE(carpet.accessibleDescription(), carpet.cellText(0, 9));
        QVERIFY(carpet.accessibleDescription().contains(QStringLiteral("800")));
        QTest::keyClick(&carpet, Qt::Key_Up); // stays on the first row
        QCOMPARE(carpet.chosenCell(), std::make_optional(std::make_pair(0, 9)));
    }

    // The carpet's labels grow with the window, to a fortieth of a 1080p
    // screen's height in full screen, and stay inside the carpet.
    void carpetLabelsReadFromAcrossTheRoom_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("smallestPixels");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 27;
        QTest::newRow("1280x800") << QSize(1280, 800) << 16;
        QTest::newRow("800x480") << QSize(800, 480) << 11;
    }
    void carpetLabelsReadFromAcrossTheRoom()
    {
        QFETCH(QSize, size);
        QFETCH(int, smallestPixels);
        QWidget window;
        Screen5* screen = shownIn(window);
        window.resize(size);
        screen->rangeChoice()->button(ChartRange::Month)->click();
        screen->carpetButton()->click();
        QCoreApplication::processEvents();
        CarpetView* carpet = screen->carpet();
        QVERIFY(carpet->isVisible());
        qInfo("carpet labels at %dx%d: %d px", size.width(), size.height(), carpet->labelPixels());
        QVERIFY(carpet->labelPixels() >= smallestPixels);
        const QRectF cells = carpet->cellArea();
        QVERIFY(!cells.isEmpty());
        QVERIFY(QRectF(carpet->rect()).contains(cells));
        // The day labels' column holds the longest date at that size.
        QFont font = carpet->font();
        font.setPixelSize(carpet->labelPixels());
        QVERIFY(QFontMetrics(font).horizontalAdvance(DateForms::text(QDate(2026, 12, 30), "ddd d MMM")) < cells.left());
    }

    // A slim strip has room for one tick label or none: its span stands in
    // its corner, in the curve's colour, at every size.
    void stripsShowTheirRange_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("960x540") << QSize(960, 540);
        QTest::newRow("800x480") << QSize(800, 480);
    }
    void stripsShowTheirRange()
    {
        QFETCH(QSize, size);
        ChartScale::ValueScale humidity;
        humidity.from = 30;
        humidity.to = 50;
        QCOMPARE(StripRange::spanText(humidity, QStringLiteral("%")), QString::fromUtf8("30\u201350\u00A0%"));
        ChartScale::ValueScale temperature;
        temperature.from = 17.5;
        temperature.to = 22.5;
        temperature.decimals = 1;
        QCOMPARE(StripRange::spanText(temperature, QStringLiteral("°C")), QString::fromUtf8("17.5\u201322.5\u00A0°C"));

        QWidget window;
        Screen5* screen = shownIn(window);
        window.resize(size);
        screen->rangeChoice()->button(ChartRange::Week)->click();
        QCoreApplication::processEvents();
        for (std::size_t i = 0; i < 2; ++i) {
            HistoryChart* strip = i == 0 ? screen->humidityStrip() : screen->temperatureStrip();
            StripRange* range = screen->stripRange(i);
            QVERIFY(range->isVisible());
            QCOMPARE(range->text(),
                StripRange::spanText(strip->valueScale(HistoryChart::Quantity(i + 1)),
                    QString::fromUtf8(HistoryChart::curves[i + 1].unit)));
            QVERIFY(strip->rect().contains(range->geometry()));
        }
    }

    void hoursAboveLevelsPerDay()
    {
        // A hand-built week from Monday 19 Oct 2026, across the autumn clock
        // change on Sunday 25 Oct: on weekdays the room is at 450 ppm except
        // 09:00-11:00 at 800 (above yellow) of which 10:00-10:30 at 1100
        // (above red); the weekend is empty but for Sunday 12:00-12:20 at 650.
        DailyLevels levels(600, 1000);
        for (int d = 0; d < 7; ++d) {
            const QDate date = QDate(2026, 10, 19).addDays(d);
            const bool weekday = date.dayOfWeek() <= 5;
            for (int m = 0; m < 24 * 60; ++m) {
                const qint64 us = QDateTime(date, QTime(m / 60, m % 60), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
                if (weekday) {
                    const double co2 = m >= 600 && m < 630 ? 1100 : (m >= 540 && m < 660 ? 800 : 450);
                    levels.add(minute(us, co2));
                } else if (date.dayOfWeek() == 7 && m >= 720 && m < 740) {
                    levels.add(minute(us, 650));
                }
            }
        }
        const std::vector<DailyLevels::Day> days = levels.days();
        QCOMPARE(days.size(), std::size_t(6)); // Saturday holds nothing
        for (const DailyLevels::Day& day : days) {
            if (day.date.dayOfWeek() == 7) {
                QCOMPARE(day.hoursAboveYellow(), 20.0 / 60.0);
                QCOMPARE(day.hoursAboveRed(), 0.0);
                QCOMPARE(day.max, 650.0);
                QCOMPARE(day.mean(), 650.0);
                continue;
            }
            QCOMPARE(day.hoursAboveYellow(), 2.0);
            QCOMPARE(day.hoursAboveRed(), 0.5);
            QCOMPARE(day.max, 1100.0);
            QCOMPARE(day.mean(), (30 * 1100.0 + 90 * 800.0 + 1320 * 450.0) / 1440.0);
        }
        const DailyLevels::Day total = levels.total();
        QCOMPARE(total.hoursAboveYellow(), 10.0 + 20.0 / 60.0);
        QCOMPARE(total.hoursAboveRed(), 2.5);
        // The newest minute read again with more readings replaces its old self.
        const qint64 late = localUs(2026, 10, 25, 12, 19);
        levels.add(minute(late, 1200, 61));
        QCOMPARE(levels.total().hoursAboveRed(), 2.5 + 1.0 / 60.0);
        QCOMPARE(levels.total().hoursAboveYellow(), 10.0 + 20.0 / 60.0);

        const QString csv = DailyCsv::text(levels.days(), levels.total());
        const QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.first(), QStringLiteral("date,hours_above_yellow,hours_above_red,co2_max_ppm,co2_mean_ppm"));
        QCOMPARE(lines[1], QStringLiteral("2026-10-19,2.00,0.50,1100,485.4"));
        QCOMPARE(lines.last().section(QLatin1Char(','), 0, 2), QStringLiteral("total,10.33,2.52"));
        QCOMPARE(lines.size(), 8);
    }
};

CO2_TEST_MAIN(TestYearView)
#include "tst_yearview.moc"
