/*
 * Tests the sparkline's CO2-trace drawing at three levels, from the pure geometry up to the
 * widget. SparklineGeometry maps values into a Frame inside the canvas, and BlockSummary folds the
 * list's extent block by block. reduceToColumns splits the values into one column per device
 * pixel, and into stretches where dots overlap, and coverage measures the area that capsules
 * cover. SparklinePainter holds a shared list and its colours, draws it either reduced or value by
 * value, and decides whether a change needs a repaint; the Sparkline widget wraps it. The
 * long-trace cases compare the reduced drawing with the drawing of every value, pixel by pixel.
 */
#include "testmain.h"

#include "imagecompare.h"

#include "sparkline/blocksummary.h"
#include "sparkline/coverage.h"
#include "sparkline/sparklinegeometry.h"
#include "sparkline/wykres.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

// QFETCH needs these types registered as metatypes before the data functions can put them in rows.
Q_DECLARE_METATYPE(RealList)
Q_DECLARE_METATYPE(std::vector<SparklineGeometry::Capsule>)

namespace {

// Opaque colours, so a pixel fully inside a line or dot can be compared exactly with pixelColor.
const QColor kRed = QColor::fromRgba(0xFFF44336);
const QColor kBlue = QColor::fromRgba(0xFF2196F3);
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);

// Wraps the values in the shared pointer that the painter, the summary and the widget all take, so
// a test can keep a handle to grow the same list in place.
RealListPtr listOf(RealList values)
{
    return std::make_shared<RealList>(std::move(values));
}

// Premultiplied transparent pixels are all zero, which is what isBlank and the empty-pixel checks
// rely on.
QImage blankImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Paints through paint(), the path that may reduce the values to columns, at the image's own size
// in logical units.
QImage paintedBy(const SparklinePainter& sparkline, const QSize& size)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    sparkline.paint(painter, QSizeF(size));
    return image;
}

// Same as paintedBy but through paintEveryValue, the reference drawing that the reduced drawing is
// compared with.
QImage paintedValueByValue(const SparklinePainter& sparkline, const QSize& size)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    sparkline.paintEveryValue(painter, QSizeF(size));
    return image;
}

// True only if no pixel is touched at all, even with a faint antialiased edge, since any ink
// leaves a nonzero premultiplied value.
bool isBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != 0)
                return false;
        }
    }
    return true;
}

// A CO2 trace as a sensor in an occupied room gives it, one value a second:
// small drifts, a few times a day a jump of up to 250 ppm when someone
// breathes close to it, kept between fresh air and a stuffy room.
RealListPtr co2Trace(std::size_t count, std::uint64_t seed, double jumpChance = 4.0 / 86400.0)
{
    // Seeded, so each seed yields the same trace on every run and the image comparisons stay
    // repeatable.
    std::mt19937_64 random(seed);
    // The top 53 bits of the 64-bit draw, scaled by 2^-53, give a double uniform in [0, 1).
    const auto uniform = [&random] { return static_cast<double>(random() >> 11) * 0x1.0p-53; };
    auto trace = std::make_shared<RealList>();
    double value = 800.0;
    for (std::size_t i = 0; i < count; ++i) {
        // A drift of at most 3 ppm either way per second.
        value += (uniform() - 0.5) * 6.0;
        // With the default chance of 4 / 86400, about four jumps per 86400 values, that is per day
        // at one value a second.
        if (uniform() < jumpChance)
            value += (uniform() - 0.5) * 500.0;
        // Clamped to 420..1600 and rounded to whole ppm, as a sensor reports.
        value = std::clamp(value, 420.0, 1600.0);
        trace->push_back(std::round(value));
    }
    return trace;
}

// Counts the paint events a widget receives, so a test can tell whether a change scheduled a
// repaint.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Hands the event on unfiltered, so the widget still paints while being counted.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TstSparkline : public QObject {
    Q_OBJECT

private slots:
    void valuesLandAtTheirScaledPositions_data();
    void valuesLandAtTheirScaledPositions();
    void oneOrEqualValuesHaveNoFinitePosition_data();
    void oneOrEqualValuesHaveNoFinitePosition();
    void painterFoldsMaxAndMinOnceWhenMade_data();
    void painterFoldsMaxAndMinOnceWhenMade();
    void painterHoldsTheListAndFixedParameters();
    void paintPutsDotsOnTheValuesOverTheLine();
    void twoValuesDrawOneSegmentCornerToCorner();
    void nothingIsDrawnWithoutTwoDifferentValues_data();
    void nothingIsDrawnWithoutTwoDifferentValues();
    void repaintIsNeededOnlyForNewListOrLook_data();
    void repaintIsNeededOnlyForNewListOrLook();
    void summaryFoldsLikeTheListAsItGrows();
    void summaryStartsAfreshForAnotherOrShorterList();
    void columnsSplitTheValuesByDevicePixel_data();
    void columnsSplitTheValuesByDevicePixel();
    void columnLineKeepsTheOrderOfTheValues();
    void dotStretchesEndWhereValuesJump();
    void lineIsLeftToTheDotsWhereTheyRunAlongIt();
    void coverageCountsTheAreaOfTheUnion_data();
    void coverageCountsTheAreaOfTheUnion();
    void shortTraceIsDrawnValueByValue();
    void longTraceLooksLikeTheValueByValueDrawing_data();
    void longTraceLooksLikeTheValueByValueDrawing();
    void widgetTakesTheFallbackSizeWhenUnbounded();
    void widgetFillsAFixedBand_data();
    void widgetFillsAFixedBand();
    void widgetPaintsOverItsWholeArea();
    void widgetRepaintsOnlyWhenThePainterAsks();
};

void TstSparkline::valuesLandAtTheirScaledPositions_data()
{
    QTest::addColumn<RealList>("values");
    QTest::addColumn<QSizeF>("canvas");
    QTest::addColumn<QList<QPointF>>("expected");

    // With 4.0 passed to the frame, the points sit 2 in from each edge: x spans 2..102 in steps of
    // 50, and y maps 3 to 2, 1 to 52 and 2 halfway at 27.
    QTest::newRow("rise and fall") << RealList { 1.0, 3.0, 2.0 } << QSizeF(104, 54)
                                   << QList<QPointF> { { 2, 52 }, { 52, 2 }, { 102, 27 } };
    QTest::newRow("two values corner to corner")
        << RealList { 500.0, 700.0 } << QSizeF(300, 100) << QList<QPointF> { { 2, 98 }, { 298, 2 } };
    QTest::newRow("falling") << RealList { 10.0, 5.0, 0.0 } << QSizeF(24, 14)
                             << QList<QPointF> { { 2, 2 }, { 12, 7 }, { 22, 12 } };
    // Ends whose distance is no real, and ends too close for a scale factor.
    constexpr double largest = std::numeric_limits<double>::max();
    // max - (-max) overflows to infinity, 1e18 and the next double differ by one unit of the last
    // place, and denorm_min is so small a span that 20 divided by it overflows; each row still
    // expects the ends on the inset corners.
    QTest::newRow("all the reals") << RealList { -largest, 0.0, largest } << QSizeF(24, 14)
                                   << QList<QPointF> { { 2, 12 }, { 12, 7 }, { 22, 2 } };
    QTest::newRow("a unit of the last place apart")
        << RealList { 1e18, std::nextafter(1e18, 2e18) } << QSizeF(24, 14) << QList<QPointF> { { 2, 12 }, { 22, 2 } };
    QTest::newRow("the smallest reals") << RealList { 0.0, std::numeric_limits<double>::denorm_min() } << QSizeF(24, 14)
                                        << QList<QPointF> { { 2, 12 }, { 22, 2 } };
}

void TstSparkline::valuesLandAtTheirScaledPositions()
{
    QFETCH(RealList, values);
    QFETCH(QSizeF, canvas);
    QFETCH(QList<QPointF>, expected);

    // foldExtent gives the min and max the frame scales between; hasFinitePositions must hold
    // before points are used.
    const SparklineGeometry::Frame frame(canvas, values.size(), SparklineGeometry::foldExtent(values), 4.0);
    QVERIFY(frame.hasFinitePositions());
    const auto points = SparklineGeometry::points(values, frame);
    QCOMPARE(QList<QPointF>(points.begin(), points.end()), expected);
}

void TstSparkline::oneOrEqualValuesHaveNoFinitePosition_data()
{
    QTest::addColumn<RealList>("values");

    QTest::newRow("one value") << RealList { 400.0 };
    QTest::newRow("two equal values") << RealList { 612.0, 612.0 };
    QTest::newRow("many equal values") << RealList(50, 455.0);
}

void TstSparkline::oneOrEqualValuesHaveNoFinitePosition()
{
    QFETCH(RealList, values);

    // With one value, or all values equal, the span is zero, so the frame reports no finite
    // positions and every point it gives is non-finite rather than on the canvas.
    const SparklineGeometry::Frame frame(QSizeF(300, 100), values.size(), SparklineGeometry::foldExtent(values), 4.0);
    QVERIFY(!frame.hasFinitePositions());
    for (const QPointF& point : SparklineGeometry::points(values, frame))
        QVERIFY(!SparklineGeometry::isFinite(point));
}

void TstSparkline::painterFoldsMaxAndMinOnceWhenMade_data()
{
    QTest::addColumn<RealList>("values");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("min");

    QTest::newRow("one value") << RealList { 400.0 } << 400.0 << 400.0;
    QTest::newRow("greatest in the middle") << RealList { 612.0, 655.0, 640.0 } << 655.0 << 612.0;
    QTest::newRow("smallest last") << RealList { 900.0, 800.0, 420.0 } << 900.0 << 420.0;
}

void TstSparkline::painterFoldsMaxAndMinOnceWhenMade()
{
    QFETCH(RealList, values);
    QFETCH(double, max);
    QFETCH(double, min);

    const auto data = listOf(values);
    const SparklinePainter sparkline(data, kGreen, kGreen);
    QCOMPARE(sparkline.max(), max);
    QCOMPARE(sparkline.min(), min);

    // The list is grown after the painter was made; its max and min must stay as folded at
    // construction, so they are not refolded on each call.
    data->push_back(max + 100.0);
    data->push_back(min - 100.0);
    QCOMPARE(sparkline.max(), max);
    QCOMPARE(sparkline.min(), min);
}

void TstSparkline::painterHoldsTheListAndFixedParameters()
{
    const auto data = listOf({ 1.0, 2.0 });
    const SparklinePainter sparkline(data, kRed, kBlue);
    // The painter shares the caller's list object rather than a copy, and the defaults asserted
    // below are line width 4, dot size 7, no fill and a dot on every value.
    QCOMPARE(sparkline.data().get(), data.get());
    QCOMPARE(sparkline.lineWidth(), 4.0);
    QCOMPARE(sparkline.lineColor(), kRed);
    QCOMPARE(sparkline.pointSize(), 7.0);
    QCOMPARE(sparkline.pointColor(), kBlue);
    QCOMPARE(sparkline.fillMode(), FillMode::none);
    QCOMPARE(sparkline.pointsMode(), PointsMode::all);
}

void TstSparkline::paintPutsDotsOnTheValuesOverTheLine()
{
    const SparklinePainter sparkline(listOf({ 1.0, 3.0, 2.0 }), kRed, kBlue);
    // The same values and canvas as the "rise and fall" row, so the dots are centred on (2, 52),
    // (52, 2) and (102, 27).
    const QImage image = paintedBy(sparkline, QSize(104, 54));

    // Pixel (x, y) covers the square from (x, y) to (x + 1, y + 1), so each
    // of these lies wholly inside a dot of diameter 7 centred on a value.
    for (const QPoint& dot : { QPoint(2, 52), QPoint(1, 51), QPoint(52, 2), QPoint(51, 1), QPoint(102, 27) })
        QCOMPARE(image.pixelColor(dot), kBlue);
    // Halfway up the first segment, from (2, 52) to (52, 2), there is only line.
    QCOMPARE(image.pixelColor(26, 26), kRed);
    // Halfway down the second, from (52, 2) to (102, 27).
    QCOMPARE(image.pixelColor(76, 14), kRed);
    // Far from the line, and under the peak: nothing.
    for (const QPoint& empty : { QPoint(2, 2), QPoint(102, 52), QPoint(52, 40), QPoint(102, 2) })
        QCOMPARE(image.pixel(empty), 0u);
}

void TstSparkline::twoValuesDrawOneSegmentCornerToCorner()
{
    const QSize size(200, 80);
    const SparklinePainter sparkline(listOf({ 500.0, 700.0 }), kRed, kBlue);
    const QImage image = paintedBy(sparkline, size);

    const QPointF from(2.0, size.height() - 2.0);
    const QPointF to(size.width() - 2.0, 2.0);
    // Offset by one pixel towards the inside of the canvas so the whole pixel lies within the
    // dot's radius of 3.5 around the corner point.
    QCOMPARE(image.pixelColor(from.toPoint() - QPoint(1, 1)), kBlue);
    QCOMPARE(image.pixelColor(to.toPoint() - QPoint(1, 0)), kBlue);
    // From t = 0.1 to 0.9 every point is at least about 21 pixels along the 210-pixel segment from
    // either end, well clear of both dots, so only the line can be there.
    for (double t = 0.1; t < 0.95; t += 0.1) {
        const QPointF along = from + (to - from) * t;
        QCOMPARE(image.pixelColor(int(along.x()), int(along.y())), kRed);
    }
    QCOMPARE(image.pixel(2, 2), 0u);
    QCOMPARE(image.pixel(size.width() - 3, size.height() - 3), 0u);
}

void TstSparkline::nothingIsDrawnWithoutTwoDifferentValues_data()
{
    QTest::addColumn<RealList>("values");

    QTest::newRow("no value") << RealList {};
    QTest::newRow("one value") << RealList { 400.0 };
    QTest::newRow("two equal values") << RealList { 612.0, 612.0 };
    // 20000 values against 300 pixel columns, so both paint() and paintEveryValue see far more
    // values than columns and must still draw nothing for a flat trace.
    QTest::newRow("a long flat trace") << RealList(20000, 455.0);
}

void TstSparkline::nothingIsDrawnWithoutTwoDifferentValues()
{
    QFETCH(RealList, values);

    const SparklinePainter sparkline(listOf(values), kRed, kBlue);
    QVERIFY(isBlank(paintedBy(sparkline, QSize(300, 100))));
    QVERIFY(isBlank(paintedValueByValue(sparkline, QSize(300, 100))));
}

void TstSparkline::repaintIsNeededOnlyForNewListOrLook_data()
{
    QTest::addColumn<bool>("newList");
    QTest::addColumn<bool>("grow");
    QTest::addColumn<QColor>("lineColor");
    QTest::addColumn<QColor>("pointColor");
    QTest::addColumn<bool>("repaint");

    QTest::newRow("same list, same colours") << false << false << kGreen << kGreen << false;
    QTest::newRow("same list grown in place") << false << true << kGreen << kGreen << false;
    QTest::newRow("new list with the same values") << true << false << kGreen << kGreen << true;
    QTest::newRow("line colour changed") << false << false << kRed << kGreen << true;
    QTest::newRow("point colour changed") << false << false << kGreen << kRed << true;
    QTest::newRow("green to yellow on a grown list")
        << false << true << QColor::fromRgba(0xFFFFEB3B) << QColor::fromRgba(0xFFFFEB3B) << true;
}

void TstSparkline::repaintIsNeededOnlyForNewListOrLook()
{
    QFETCH(bool, newList);
    QFETCH(bool, grow);
    QFETCH(QColor, lineColor);
    QFETCH(QColor, pointColor);
    QFETCH(bool, repaint);

    const auto data = listOf({ 612.0, 655.0 });
    // old is the painter already shown; next is the one a new frame would bring, and shouldRepaint
    // compares the two.
    const SparklinePainter old(data, kGreen, kGreen);
    if (grow)
        data->push_back(640.0);
    // A copied list has equal values but another identity; the rows expect it to need a repaint,
    // while growing the same list in place with unchanged colours does not.
    const SparklinePainter next(newList ? listOf(*data) : data, lineColor, pointColor);
    QCOMPARE(next.shouldRepaint(old), repaint);
}

void TstSparkline::summaryFoldsLikeTheListAsItGrows()
{
    const auto data = co2Trace(1000, 11);
    auto growing = std::make_shared<RealList>();
    SparklineGeometry::BlockSummary summary;
    // The list grows from empty through single values up to the full trace and is updated after
    // each step, so the summary is exercised on partly filled and whole blocks.
    for (const std::size_t size : { 0, 1, 63, 64, 65, 130, 640, 999, 1000 }) {
        while (growing->size() < size)
            growing->push_back((*data)[growing->size()]);
        summary.update(growing);
        // Only whole blocks are kept as blocks; the values past the last whole block must still
        // count in the extent, as the comparisons with foldExtent show.
        QCOMPARE(summary.blocks().size(), size / SparklineGeometry::BlockSummary::kBlockSize);
        const auto expected = SparklineGeometry::foldExtent(*growing);
        const auto extent = summary.extent();
        if (size == 0) {
            QVERIFY(std::isnan(extent.min) && std::isnan(extent.max));
            continue;
        }
        QCOMPARE(extent.min, expected.min);
        QCOMPARE(extent.max, expected.max);
    }
    // A NaN value makes the whole extent NaN, as it is for an empty list.
    growing->push_back(std::numeric_limits<double>::quiet_NaN());
    summary.update(growing);
    QVERIFY(std::isnan(summary.extent().min) && std::isnan(summary.extent().max));
}

void TstSparkline::summaryStartsAfreshForAnotherOrShorterList()
{
    SparklineGeometry::BlockSummary summary;
    const auto first = co2Trace(300, 1);
    summary.update(first);
    // 300 values make four whole blocks.
    QCOMPARE(summary.blocks().size(), std::size_t(4));

    // Another list object, even with the same values, is summarised anew.
    const auto other = listOf(RealList(200, 500.0));
    summary.update(other);
    QCOMPARE(summary.list().get(), other.get());
    QCOMPARE(summary.blocks().size(), std::size_t(3));
    QCOMPARE(summary.extent().max, 500.0);

    // A list that got shorter drops the blocks past its end.
    other->resize(100);
    // 100 values plus one, so one whole block stays and 900 lies past it; the max of 900 shows the
    // trailing values are folded too.
    other->push_back(900.0);
    summary.update(other);
    QCOMPARE(summary.blocks().size(), std::size_t(1));
    QCOMPARE(summary.extent().max, 900.0);
}

void TstSparkline::columnsSplitTheValuesByDevicePixel_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("pixelRatio");

    QTest::newRow("many values per pixel") << 10000 << 104.0 << 1.0;
    QTest::newRow("about one value per pixel") << 101 << 104.0 << 1.0;
    QTest::newRow("fewer values than pixels") << 7 << 104.0 << 1.0;
    QTest::newRow("double pixel ratio") << 5000 << 104.0 << 2.0;
    QTest::newRow("fractional pixel ratio") << 3333 << 333.0 << 1.25;
}

void TstSparkline::columnsSplitTheValuesByDevicePixel()
{
    QFETCH(int, count);
    QFETCH(double, width);
    QFETCH(double, pixelRatio);

    const auto data = co2Trace(std::size_t(count), 7);
    const RealList& values = *data;
    SparklineGeometry::BlockSummary summary;
    summary.update(data);
    const SparklineGeometry::Frame frame(QSizeF(width, 50), values.size(), summary.extent(), 4.0);
    const auto reduction = SparklineGeometry::reduceToColumns(summary, frame, pixelRatio, 7.0);
    const auto& columns = reduction.columns;

    QVERIFY(!columns.empty());
    // columnCount caps how many device pixel columns the width holds; dotStretches has at least
    // one stretch per column.
    QVERIFY(columns.size() <= SparklineGeometry::columnCount(width, pixelRatio));
    QVERIFY(reduction.dotStretches.size() >= columns.size());
    // next is the first index the following column must start at, so gaps and overlaps between
    // columns are caught.
    std::size_t next = 0;
    double previousPixel = -1.0;
    for (const auto& column : columns) {
        // The runs cover every value once, in order, each in a pixel of its own.
        QCOMPARE(column.first, next);
        QVERIFY(column.last >= column.first);
        next = column.last + 1;
        // The device pixel a column starts in; each column must start in a later pixel than the
        // one before.
        const double pixel = std::floor(frame.x(column.first) * pixelRatio);
        QVERIFY(pixel > previousPixel);
        // The column's last value must lie within one device pixel of where its first value
        // starts, with a little tolerance for rounding.
        QVERIFY(frame.x(column.last) * pixelRatio - pixel < 1.0 + 1e-9);
        previousPixel = pixel;

        const auto begin = values.begin() + std::ptrdiff_t(column.first);
        const auto end = values.begin() + std::ptrdiff_t(column.last + 1);
        QCOMPARE(column.firstValue, values[column.first]);
        QCOMPARE(column.lastValue, values[column.last]);
        QCOMPARE(column.extremes.low, *std::min_element(begin, end));
        QCOMPARE(column.extremes.high, *std::max_element(begin, end));
        QCOMPARE(values[column.extremes.lowest], column.extremes.low);
        QCOMPARE(values[column.extremes.highest], column.extremes.high);
        QVERIFY(column.extremes.lowest >= column.first && column.extremes.lowest <= column.last);
        QVERIFY(column.extremes.highest >= column.first && column.extremes.highest <= column.last);
    }
    QCOMPARE(next, values.size());
}

void TstSparkline::columnLineKeepsTheOrderOfTheValues()
{
    // All eight values fall into the first pixel: the greatest comes before
    // the smallest, so the line must visit them in that order.
    const auto data = listOf({ 5.0, 9.0, 6.0, 1.0, 4.0, 3.0, 7.0, 2.0 });
    SparklineGeometry::BlockSummary summary;
    summary.update(data);
    // With width 4.5 and the 2-pixel inset on each side, all x positions lie between 2 and 2.5,
    // inside one device pixel; dot size 0.0 leaves the dots out of the reduction.
    const SparklineGeometry::Frame frame(QSizeF(4.5, 20), data->size(), summary.extent(), 4.0);
    const auto reduction = SparklineGeometry::reduceToColumns(summary, frame, 1.0, 0.0);
    QCOMPARE(reduction.columns.size(), std::size_t(1));

    // The polyline goes first value, then the column's extremes in index order (greatest at 1,
    // smallest at 3), then the last value, so a pixel column is not drawn as a vertical bar from
    // min to max.
    const auto line = SparklineGeometry::columnPolyline(reduction.columns, frame);
    const QList<QPointF> expected { frame.point(0, 5.0), frame.point(1, 9.0), frame.point(3, 1.0),
        frame.point(7, 2.0) };
    QCOMPARE(QList<QPointF>(line.begin(), line.end()), expected);
}

void TstSparkline::dotStretchesEndWhereValuesJump()
{
    // 201 values in one pixel column of a canvas 100 high: a slow rise, a
    // jump up by far more than half a dot, a slow rise there, a jump back onto
    // the first stretch, and a drop below it.
    auto data = std::make_shared<RealList>();
    for (int i = 0; i < 64; ++i)
        data->push_back(1.0 + i * 0.001);
    for (int i = 0; i < 64; ++i)
        data->push_back(4.0 + i * 0.001);
    for (int i = 0; i < 72; ++i)
        data->push_back(1.02 + i * 0.0001);
    data->push_back(0.0);
    SparklineGeometry::BlockSummary summary;
    summary.update(data);
    // Values 0..63 rise from 1.0, 64..127 from 4.0, 128..199 from 1.02 inside the first stretch's
    // range, and 200 is 0.0.
    const SparklineGeometry::Frame frame(QSizeF(4.5, 100), data->size(), summary.extent(), 4.0);
    const double sy = frame.sy();
    // This guards the setup: steps of 0.001 stay far under half a dot of 3.5 on this canvas, and
    // steps of 1.0 pass it, so only the jumps split stretches.
    QVERIFY(0.001 * sy < 3.5 && 1.0 * sy > 3.5);

    const auto reduction = SparklineGeometry::reduceToColumns(summary, frame, 1.0, 7.0);
    QCOMPARE(reduction.columns.size(), std::size_t(1));
    // columnStretches holds where each column's stretches begin, followed by their total: the one
    // column owns stretches 0 up to 3.
    QCOMPARE(reduction.columnStretches, (std::vector<std::size_t> { 0, 3 }));
    const auto& stretches = reduction.dotStretches;
    // Values 128..199 fall back onto the first stretch, so it runs on to index 199 and absorbs
    // them instead of opening a fourth stretch.
    QCOMPARE(stretches.size(), std::size_t(3));
    QCOMPARE(stretches[0].first, std::size_t(0));
    QCOMPARE(stretches[0].last, std::size_t(199));
    QCOMPARE(stretches[0].extremes.low, 1.0);
    QCOMPARE(stretches[0].extremes.high, 1.0 + 63 * 0.001);
    QCOMPARE(stretches[1].first, std::size_t(64));
    QCOMPARE(stretches[1].last, std::size_t(127));
    QCOMPARE(stretches[1].extremes.low, 4.0);
    QCOMPARE(stretches[1].extremes.high, 4.0 + 63 * 0.001);
    QCOMPARE(stretches[2].first, std::size_t(200));
    QCOMPARE(stretches[2].extremes.low, 0.0);
    QCOMPARE(stretches[2].extremes.high, 0.0);
    for (const auto& stretch : stretches)
        QVERIFY(!stretch.joinsPrevious);
    QCOMPARE(reduction.columns.front().extremes.low, 0.0);
    QCOMPARE(reduction.columns.front().extremes.high, 4.0 + 63 * 0.001);

    // Each stretch gives segments from its first value through its extremes, in index order, to
    // its last: stretch 0 runs 0 to its high at 63, then on to 199, and the single value at 200
    // gives a zero-length segment that still marks its dot.
    const auto segments = SparklineGeometry::dotSegments(stretches, frame);
    const std::vector<QLineF> expected {
        { frame.point(0, 1.0), frame.point(63, 1.0 + 63 * 0.001) },
        { frame.point(63, 1.0 + 63 * 0.001), frame.point(199, (*data)[199]) },
        { frame.point(64, 4.0), frame.point(127, 4.0 + 63 * 0.001) },
        { frame.point(200, 0.0), frame.point(200, 0.0) },
    };
    QCOMPARE(segments, expected);
}

void TstSparkline::lineIsLeftToTheDotsWhereTheyRunAlongIt()
{
    // Two columns of 100 values each on a canvas 100 high, rising slowly:
    // the second column's dots join the first's, so they run along the whole
    // line and hide it.
    auto data = std::make_shared<RealList>();
    for (int i = 0; i < 200; ++i)
        data->push_back(i * 0.01);
    SparklineGeometry::BlockSummary summary;
    summary.update(data);
    // Width 5.9 leaves 1.9 pixels between the insets, so the 200 values fill exactly two device
    // pixel columns; each step of 0.01 is far under half a dot.
    const SparklineGeometry::Frame frame(QSizeF(5.9, 100), data->size(), summary.extent(), 4.0);
    auto reduction = SparklineGeometry::reduceToColumns(summary, frame, 1.0, 7.0);
    QCOMPARE(reduction.columns.size(), std::size_t(2));
    QCOMPARE(reduction.dotStretches.size(), std::size_t(2));
    QVERIFY(!reduction.dotStretches[0].joinsPrevious);
    // The second column's first value is close enough to the first column's last that its dots
    // continue the stretch, and previousValue keeps that last value to join from.
    QVERIFY(reduction.dotStretches[1].joinsPrevious);
    QCOMPARE(reduction.dotStretches[1].previousValue, (*data)[reduction.dotStretches[1].first - 1]);
    // With dots running along every segment, no line is left to draw beside them.
    QVERIFY(SparklineGeometry::lineSegmentsBesideDots(reduction, frame).empty());
    // The dots' segments start with the one from the first column's last
    // value into the second column.
    const auto segments = SparklineGeometry::dotSegments(reduction.dotStretches, frame);
    const std::size_t second = reduction.dotStretches[1].first;
    QVERIFY(std::find(segments.begin(), segments.end(),
                QLineF(frame.point(second - 1, (*data)[second - 1]), frame.point(second, (*data)[second])))
        != segments.end());

    // A jump into the second column leaves a gap between the dots that only
    // the line crosses, so the second column keeps its line.
    const std::size_t jumpAt = second + 10;
    for (std::size_t i = jumpAt; i < data->size(); ++i)
        (*data)[i] -= 1.5;
    // A fresh list object makes update summarise anew, as
    // summaryStartsAfreshForAnotherOrShorterList checks, after the values were changed in place.
    const auto jumped = std::make_shared<RealList>(*data);
    summary.update(jumped);
    const SparklineGeometry::Frame jumpedFrame(QSizeF(5.9, 100), jumped->size(), summary.extent(), 4.0);
    reduction = SparklineGeometry::reduceToColumns(summary, jumpedFrame, 1.0, 7.0);
    QCOMPARE(reduction.columns.size(), std::size_t(2));
    // The jump splits the second column's dots: column 0 owns stretch 0, column 1 owns stretches 1
    // and 2.
    QCOMPARE(reduction.columnStretches, (std::vector<std::size_t> { 0, 1, 3 }));
    const auto line = SparklineGeometry::lineSegmentsBesideDots(reduction, jumpedFrame);
    QVERIFY(!line.empty());
    QCOMPARE(line.front().p1(), jumpedFrame.point(second - 1, (*jumped)[second - 1]));
    // The line starts at the first column's last value and never reaches back into the first
    // column, whose dots still cover it.
    for (const QLineF& segment : line)
        QVERIFY(segment.p1().x() >= jumpedFrame.x(second - 1));
}

void TstSparkline::coverageCountsTheAreaOfTheUnion_data()
{
    using SparklineGeometry::Capsule;
    QTest::addColumn<std::vector<Capsule>>("capsules");
    QTest::addColumn<double>("area");

    const double pi = 3.14159265358979;
    // Each capsule is two end points and a radius; its area is the disc of that radius plus the
    // rectangle of length times twice the radius, e.g. the slanted one is 20 long since 12 and 16
    // give 20.
    QTest::newRow("disc") << std::vector<Capsule> { { { 10.3, 10.6 }, { 10.3, 10.6 }, 3.5 } } << pi * 3.5 * 3.5;
    QTest::newRow("upright capsule") << std::vector<Capsule> { { { 10.5, 5.0 }, { 10.5, 25.0 }, 3.5 } }
                                     << pi * 3.5 * 3.5 + 20.0 * 7.0;
    QTest::newRow("slanted capsule") << std::vector<Capsule> { { { 5.0, 5.0 }, { 17.0, 21.0 }, 2.0 } }
                                     << pi * 2.0 * 2.0 + 20.0 * 4.0;
    QTest::newRow("the same capsule twice counts once")
        << std::vector<Capsule> { { { 10.5, 5.0 }, { 10.5, 25.0 }, 3.5 }, { { 10.5, 5.0 }, { 10.5, 25.0 }, 3.5 } }
        << pi * 3.5 * 3.5 + 20.0 * 7.0;
    QTest::newRow("a disc inside a capsule adds nothing")
        << std::vector<Capsule> { { { 10.5, 5.0 }, { 10.5, 25.0 }, 3.5 }, { { 10.5, 15.0 }, { 10.5, 15.0 }, 2.0 } }
        << pi * 3.5 * 3.5 + 20.0 * 7.0;
    QTest::newRow("a capsule off the grid adds nothing")
        << std::vector<Capsule> { { { 10.3, 10.6 }, { 10.3, 10.6 }, 3.5 }, { { 100.0, 5.0 }, { 100.0, 9.0 }, 2.0 } }
        << pi * 3.5 * 3.5;
    QTest::newRow("a capsule that is not finite is left out") << std::vector<Capsule> {
        { { 10.3, 10.6 }, { 10.3, 10.6 }, 3.5 }, { { std::nan(""), 5.0 }, { 12.0, 9.0 }, 2.0 }
    } << pi * 3.5 * 3.5;
}

void TstSparkline::coverageCountsTheAreaOfTheUnion()
{
    using SparklineGeometry::Capsule;
    QFETCH(std::vector<Capsule>, capsules);
    QFETCH(double, area);

    const QSize grid(32, 32);
    // The last argument gives four samples per pixel; each mask byte is that pixel's covered share
    // scaled to 0..255, one per pixel of the 32x32 grid.
    const auto mask = SparklineGeometry::coverage(capsules, grid, 4);
    QCOMPARE(mask.size(), std::size_t(32 * 32));
    double covered = 0.0;
    // Summing the shares gives the covered area in square pixels, with overlapping capsules
    // counted once.
    for (const std::uint8_t level : mask)
        covered += level / 255.0;
    // Sampling each pixel on four vertical lines leaves an error along the
    // left and right edges only.
    QVERIFY2(std::abs(covered - area) < 0.02 * area, qPrintable(QString("%1 instead of %2").arg(covered).arg(area)));
}

void TstSparkline::shortTraceIsDrawnValueByValue()
{
    const QSize size(1280, 240);
    const SparklinePainter sparkline(co2Trace(1000, 3), kGreen, kGreen);
    // 1000 values on 1280 columns: paint() must give exactly the same image as drawing every
    // value.
    QCOMPARE(paintedBy(sparkline, size), paintedValueByValue(sparkline, size));
}

void TstSparkline::longTraceLooksLikeTheValueByValueDrawing_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("jumpsPerDay");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("pixelRatio");
    QTest::addColumn<double>("allowedShare");

    // A value a second. Drawing every value of a week would take this test
    // many seconds; a day already merges dozens of dots per column.
    QTest::newRow("a little more than a value per column") << 1500 << 4.0 << QSize(1280, 240) << 1.0 << 0.005;
    QTest::newRow("an hour") << 3600 << 4.0 << QSize(1280, 240) << 1.0 << 0.005;
    QTest::newRow("a day") << 86400 << 4.0 << QSize(1280, 240) << 1.0 << 0.015;
    QTest::newRow("a day with a jump every half hour") << 86400 << 48.0 << QSize(1280, 240) << 1.0 << 0.015;
    QTest::newRow("an hour, double pixel ratio") << 3600 << 4.0 << QSize(640, 120) << 2.0 << 0.005;
    QTest::newRow("a day in a narrow band") << 86400 << 4.0 << QSize(300, 100) << 1.0 << 0.015;
}

void TstSparkline::longTraceLooksLikeTheValueByValueDrawing()
{
    QFETCH(int, count);
    QFETCH(double, jumpsPerDay);
    QFETCH(QSize, size);
    QFETCH(double, pixelRatio);
    QFETCH(double, allowedShare);

    const SparklinePainter sparkline(co2Trace(std::size_t(count), 42, jumpsPerDay / 86400.0), kGreen, kGreen);
    const auto draw = [&](bool everyValue) {
        // The image is at device size with its pixel ratio set, so the painter works in logical
        // units and both drawings map them to the same device pixels.
        QImage image = blankImage(size * pixelRatio);
        image.setDevicePixelRatio(pixelRatio);
        QPainter painter(&image);
        if (everyValue)
            sparkline.paintEveryValue(painter, QSizeF(size));
        else
            sparkline.paint(painter, QSizeF(size));
        return image;
    };
    const QImage reduced = draw(false);
    const QImage everyValue = draw(true);
    QVERIFY(!isBlank(everyValue));
    // The reduced drawing may differ from the reference only in a small share of pixels; the
    // allowed share is larger for a day than for an hour.
    const double share = shareOfDifferentPixels(reduced, everyValue);
    qInfo("%d values in %dx%d at ratio %.2f: %.3f %% of pixels differ", count, size.width(), size.height(), pixelRatio,
        share * 100.0);
    QVERIFY2(share <= allowedShare, qPrintable(QString::number(share * 100.0) + " % of pixels differ"));
}

void TstSparkline::widgetTakesTheFallbackSizeWhenUnbounded()
{
    Sparkline view(listOf({ 1.0, 2.0 }), kGreen, kGreen);
    // With no layout bounding it, the widget asks for and gets 300x100.
    QCOMPARE(view.sizeHint(), QSize(300, 100));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.size(), QSize(300, 100));
}

void TstSparkline::widgetFillsAFixedBand_data()
{
    QTest::addColumn<QSize>("band");

    QTest::newRow("home screen band") << QSize(1280, 240);
    QTest::newRow("narrower and lower than the fallback") << QSize(200, 40);
    QTest::newRow("wider and higher than the fallback") << QSize(640, 480);
}

void TstSparkline::widgetFillsAFixedBand()
{
    QFETCH(QSize, band);

    QWidget window;
    window.setFixedSize(band);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new Sparkline(listOf({ 1.0, 3.0, 2.0 }), kGreen, kGreen);
    layout->addWidget(view);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Inside a fixed window with no margins the widget takes the whole band, whether it is larger
    // or smaller than the fallback size.
    QCOMPARE(view->geometry(), QRect(QPoint(0, 0), band));
}

void TstSparkline::widgetPaintsOverItsWholeArea()
{
    Sparkline view(listOf({ 1.0, 3.0, 2.0 }), kRed, kBlue);
    view.resize(104, 54);
    QImage image = blankImage(view.size());
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    // The same points as the painter test at 104x54, so the widget paints the painter over its
    // full rectangle with no inset of its own.
    for (const QPoint& dot : { QPoint(2, 52), QPoint(52, 2), QPoint(102, 27) })
        QCOMPARE(image.pixelColor(dot), kBlue);
    QCOMPARE(image.pixelColor(26, 26), kRed);
    QCOMPARE(image.pixel(2, 2), 0u);
}

void TstSparkline::widgetRepaintsOnlyWhenThePainterAsks()
{
    const auto data = listOf({ 612.0, 655.0 });
    Sparkline view(data, kGreen, kGreen);
    PaintCounter counter;
    view.installEventFilter(&counter);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(counter.paints > 0);
    // Drains any paint still queued from showing, so counts start from a quiet widget.
    QCoreApplication::processEvents();

    auto paintsAfter = [&](auto&& change) {
        counter.paints = 0;
        change();
        // 50 ms gives a scheduled update time to arrive as a paint event before the count is read.
        QTest::qWait(50);
        return counter.paints;
    };
    // Same list grown in place with the same colours: shouldRepaint is false, so setData must not
    // schedule a paint; a colour change or a new list must.
    QCOMPARE(paintsAfter([&] {
        data->push_back(640.0);
        view.setData(data, kGreen, kGreen);
    }),
        0);
    QVERIFY(paintsAfter([&] { view.setData(data, QColor::fromRgba(0xFFFFEB3B), kGreen); }) > 0);
    QVERIFY(paintsAfter([&] { view.setData(listOf({ 400.0 }), kGreen, kGreen); }) > 0);
}

CO2_TEST_MAIN(TstSparkline)
#include "tst_sparkline.moc"
