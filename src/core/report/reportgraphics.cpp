/*
 * Draws the report's two vector pictures at a ReportPage cursor: a CO2 chart over the period and a
 * carpet of days against the hours. chart maps UTC microseconds and ppm to device units through
 * the x and y lambdas. Their range always covers the red level, the daily-mean limit and 1000 ppm.
 * It paints occupied shading, grid, min–max band, mean line, labelled level lines, frame and day
 * labels in that order, then moves the cursor and adds a caption. carpet draws an hour header and
 * one row of coloured, marked cells per grid day. It breaks pages with the header repeated, then
 * adds a legend. Both take millimetre conversion, fonts and page breaks from ReportPage.
 */
#include "reportgraphics.h"

#include "carpet/carpetcolors.h"
#include "reportpage.h"
#include "reportreader.h"
#include "sensor/homepagestate.h"

#include <QDateTime>
#include <QLocale>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Width in mm of the carpet's day-label column; the cells share the page width after it.
constexpr double labelColumnMm = 24.0;
constexpr QRgb occupiedShade = 0xFFEDEDED;
constexpr QRgb bandShade = 0xFFBDBDBD;
constexpr QRgb yellowLine = 0xFFB08900; // the yellow level, dark enough to print
constexpr double lineMm = 0.3;

// Rounded to whole ppm in the current locale, e.g. 812.6 gives 813 ppm.
QString ppm(double value)
{
    return QLocale().toString(value, 'f', 0) + QStringLiteral(" ppm");
}

// Local midnight of `day` as UTC microseconds.
qint64 midnightUs(QDate day)
{
    // Goes through local time, so a day across a clock change spans 23 or 25 hours; milliseconds
    // times 1000 give microseconds.
    return QDateTime(day, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000;
}

// A tick step that gives about five labels over `span`.
double tickStep(double span)
{
    // The first step giving at most six intervals. For example, span 1400 gives 14 at 100 and 7 at
    // 200, both too many, so 250 (5.6) is chosen.
    for (double step : { 100.0, 200.0, 250.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0 }) {
        if (span / step <= 6.0)
            return step;
    }
    // Reached only for spans above 60000 ppm.
    return 20000.0;
}

} // namespace

void ReportGraphics::chart(ReportPage& page, const ReportData& data)
{
    const ReportFigures& figures = data.figures;
    const ReportSettings& settings = figures.settings;
    constexpr double heightMm = 62.0;
    constexpr double axisMm = 14.0; // the value labels at the left
    constexpr double footMm = 6.0; // the day labels under the plot
    // Reserving the plot, its day labels and a 4 mm gap before the cursor is read keeps top on the
    // page the chart is drawn on.
    page.need(heightMm + footMm + 4.0);
    QPainter& p = page.painter();
    const double top = page.yMm();
    const double left = axisMm;
    const double width = page.widthMm() - axisMm;
    const double fromUs = double(figures.period.fromUs());
    const double spanUs = double(figures.period.toUs()) - fromUs;

    // The range always reaches the red level, the daily-mean limit and 1000 ppm and starts no
    // higher than outdoor, so those lines normally fit; readings can only widen it.
    double high = std::max({ double(settings.red), settings.dailyMeanLimit(), 1000.0 });
    double low = double(settings.outdoor);
    for (const ArchiveMinute& bucket : data.chart) {
        high = std::max(high, bucket.co2.max);
        low = std::min(low, bucket.co2.min);
    }
    // The peak line is pulled into range only when readings come within 90% of it; otherwise it
    // may lie above high and is skipped below.
    if (high >= Guidance::peakPpm * 0.9)
        high = std::max(high, Guidance::peakPpm);
    const double step = tickStep(high - low);
    // Rounds low down and high, with 5% headroom, up to the step. With readings 400 to 1300, the
    // span 900 gives step 200; low stays 400 and high becomes ceil(1365/200)*200 = 1400.
    low = std::floor(low / step) * step;
    high = std::ceil(high * 1.05 / step) * step;
    // x runs from the axis column's right edge across the plot width; y puts high at the top and
    // low at heightMm below it.
    const auto x = [&](double us) { return page.u(left + width * (us - fromUs) / spanUs); };
    const auto y = [&](double value) { return page.u(top + heightMm * (1.0 - (value - low) / (high - low))); };

    // The occupied hours, lightly shaded, so the curve reads against them.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(occupiedShade));
    // Occupied ranges are minutes from local midnight, turned into microseconds and shaded over
    // the plot's full height.
    for (QDate day = figures.period.first; day <= figures.period.last; day = day.addDays(1)) {
        const qint64 midnight = midnightUs(day);
        for (const auto& [from, to] : settings.occupied.rangesOn(day.dayOfWeek())) {
            const double a = x(double(midnight + qint64(from) * 60'000'000));
            const double b = x(double(midnight + qint64(to) * 60'000'000));
            p.drawRect(QRectF(a, y(high), b - a, y(low) - y(high)));
        }
    }

    // Value ticks and grid.
    p.setFont(page.font(7));
    // The half-ppm slack keeps the last tick at high from being lost to rounding as step is added.
    for (double value = low; value <= high + 0.5; value += step) {
        p.setPen(QPen(QColor(0xFFE0E0E0), page.u(0.15)));
        p.drawLine(QPointF(x(fromUs), y(value)), QPointF(x(fromUs + spanUs), y(value)));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y(value) - page.u(2), page.u(axisMm - 1.5), page.u(4)), Qt::AlignRight | Qt::AlignVCenter,
            QLocale().toString(value, 'f', 0));
    }

    // The band from least to greatest, then the mean line, broken where
    // nothing was recorded.
    const double bucketUs = double(data.chartBucketMinutes) * 60e6;
    // band gets one closed polygon per run of adjacent buckets: forward along the maxima, back
    // along the minima. line is the mean polyline, broken at the same places.
    QPainterPath band;
    QPainterPath line;
    // Far enough back that the first bucket always opens a new subpath.
    double previousUs = -1e30;
    std::vector<QPointF> lower;
    // Closes the current run by walking its saved minima in reverse; with none saved nothing is
    // closed.
    const auto closeBand = [&] {
        for (auto it = lower.rbegin(); it != lower.rend(); ++it)
            band.lineTo(*it);
        if (!lower.empty())
            band.closeSubpath();
        lower.clear();
    };
    for (const ArchiveMinute& bucket : data.chart) {
        // Points sit at bucket centres. With 10-minute buckets, a centre 20 minutes after the last
        // is not joined, so one missing bucket breaks both band and line.
        const double us = double(bucket.minuteUs) + bucketUs / 2.0;
        const bool joined = us - previousUs <= bucketUs * 1.5;
        if (!joined) {
            closeBand();
            band.moveTo(x(us), y(bucket.co2.max));
            line.moveTo(x(us), y(bucket.co2.mean));
        } else {
            band.lineTo(x(us), y(bucket.co2.max));
            line.lineTo(x(us), y(bucket.co2.mean));
        }
        lower.emplace_back(x(us), y(bucket.co2.min));
        previousUs = us;
    }
    // The last run has no following gap to close it.
    closeBand();
    // The band is filled first so the mean line is drawn over it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(bandShade));
    p.drawPath(band);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, page.u(lineMm), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);

    // The level lines, each named, so that no colour is needed to tell them apart.
    struct Level {
        double value;
        QRgb color;
        Qt::PenStyle style;
        QString name;
    };
    // Labels claim places in this order, so a later level yields to an earlier one.
    const Level levels[] = {
        { double(settings.yellow), yellowLine, Qt::DashLine, tr("yellow level") },
        { double(settings.red), HomePageState::co2RedColor, Qt::DashDotLine, tr("red level") },
        { settings.dailyMeanLimit(), 0xFF000000, Qt::DotLine, tr("BB101 daily mean limit") },
        { Guidance::peakPpm, 0xFF000000, Qt::DashDotDotLine, tr("BB101 peak: 20 min at most") },
    };
    p.setFont(page.font(6.5));
    std::vector<QRectF> taken;
    const auto overlaps = [&](const QRectF& box) {
        return std::any_of(taken.begin(), taken.end(), [&](const QRectF& other) { return other.intersects(box); });
    };
    for (const Level& level : levels) {
        // Levels outside the axis range get neither line nor label.
        if (level.value < low || level.value > high)
            continue;
        p.setPen(QPen(QColor(level.color), page.u(0.35), level.style));
        p.drawLine(QPointF(x(fromUs), y(level.value)), QPointF(x(fromUs + spanUs), y(level.value)));
        const QString label = ppm(level.value) + QStringLiteral(": ") + level.name;
        // Widened 0.8 mm each side so the white backing shows around the text.
        const QRectF box = p.fontMetrics().boundingRect(label).adjusted(-page.u(0.8), 0, page.u(0.8), 0);
        // Above its line at the right end; below it, or further left, where
        // a level close by has taken the place.
        const double right = x(fromUs + spanUs) - page.u(1);
        QRectF placed(right - box.width(), y(level.value) - box.height() - page.u(0.3), box.width(), box.height());
        // Below the line if above is taken, then 2 mm steps left while it still overlaps. The
        // stepping stops a box width from the left edge, where the label may still overlap.
        if (overlaps(placed))
            placed.moveTop(y(level.value) + page.u(0.3));
        while (overlaps(placed) && placed.left() > x(fromUs) + box.width())
            placed.moveRight(placed.left() - page.u(2));
        // Later levels avoid this place.
        taken.push_back(placed);
        // Translucent white, so the label reads over grid, band and line.
        p.fillRect(placed, QColor(255, 255, 255, 220));
        p.setPen(Qt::black);
        p.drawText(placed, Qt::AlignCenter, label);
    }

    // Frame, day lines and day labels.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, page.u(0.2)));
    p.drawRect(QRectF(x(fromUs), y(high), x(fromUs + spanUs) - x(fromUs), y(low) - y(high)));
    // Over ten days gives a smaller font, a label every other day and the day number only.
    p.setFont(page.font(figures.period.days() > 10 ? 5.5 : 7));
    const int labelEvery = figures.period.days() > 10 ? 2 : 1;
    int index = 0;
    for (QDate day = figures.period.first; day <= figures.period.last; day = day.addDays(1), ++index) {
        // Day lines at each local midnight; each label box spans its day, widened 5 mm each side.
        const double a = x(double(midnightUs(day)));
        const double b = x(double(midnightUs(day.addDays(1))));
        p.setPen(QPen(QColor(0xFF9E9E9E), page.u(0.15)));
        p.drawLine(QPointF(a, y(high)), QPointF(a, y(low)));
        if (index % labelEvery != 0)
            continue;
        const QString label = figures.period.days() > 10 ? QString::number(day.day())
                                                         : QLocale().toString(day, QStringLiteral("ddd d MMM"));
        p.setPen(Qt::black);
        p.drawText(QRectF(a - page.u(5), y(low) + page.u(0.8), b - a + page.u(10), page.u(footMm - 1)),
            Qt::AlignHCenter | Qt::AlignTop, label);
    }
    // Moves past plot and day labels; the caption goes through paragraph, which may break the
    // page.
    page.moveDown(heightMm + footMm);
    page.paragraph(tr("CO2 in ppm: the line is the mean of each %1 minutes, the grey band the least to the greatest "
                      "reading; shaded: occupied hours.")
                       .arg(data.chartBucketMinutes),
        page.font(7), 4.0);
}

void ReportGraphics::carpet(ReportPage& page, const ReportData& data)
{
    const ReportFigures& figures = data.figures;
    const ReportSettings& settings = figures.settings;
    const CarpetGrid& grid = figures.carpet;
    // Over ten rows (a month) gives thinner rows so more fit on a page.
    const double rowMm = grid.rows() > 10 ? 3.4 : 7.0;
    constexpr double headMm = 4.0;
    const double cellsWidth = page.widthMm() - labelColumnMm;
    const double cellMm = cellsWidth / grid.columns();
    // Keeps the header with up to seven rows; longer grids break row by row below.
    page.need(headMm + rowMm * std::min(grid.rows(), 7) + 2.0);
    QPainter& p = page.painter();

    // Labels every third hour from 00:00 to 24:00, each centred in a 10 mm box on its position,
    // then moves the cursor below them.
    const auto drawHead = [&] {
        p.setFont(page.font(6.5));
        p.setPen(Qt::black);
        for (int hour = 0; hour <= 24; hour += 3) {
            const double xMm = labelColumnMm + cellsWidth * hour / 24.0;
            p.drawText(page.rect(xMm - 5, page.yMm(), 10, headMm), Qt::AlignHCenter | Qt::AlignTop,
                QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
        }
        page.moveDown(headMm);
    };
    drawHead();
    for (int row = 0; row < grid.rows(); ++row) {
        // A row that would pass the page's foot starts a new page, and the header is repeated
        // there.
        if (page.yMm() + rowMm > page.heightMm()) {
            page.newPage();
            drawHead();
        }
        const double top = page.yMm();
        const QDate day = grid.dayOf(row);
        p.setFont(page.font(grid.rows() > 10 ? 6 : 7));
        p.setPen(Qt::black);
        p.drawText(page.rect(0, top, labelColumnMm - 1.5, rowMm), Qt::AlignRight | Qt::AlignVCenter,
            QLocale().toString(day, QStringLiteral("ddd d MMM")));
        for (int column = 0; column < grid.columns(); ++column) {
            const CarpetGrid::Cell& cell = grid.cell(row, column);
            const QRectF box = page.rect(labelColumnMm + column * cellMm, top, cellMm, rowMm);
            // Cells without readings take the no-data colour and carry no mark.
            const QRgb color = cell.count > 0 ? CarpetColors::colorFor(cell.mean(), settings.yellow, settings.red)
                                              : CarpetColors::noData;
            p.fillRect(box, QColor(color));
            if (cell.count <= 0)
                continue;
            // Marks for print in black and white, where red and green turn the same grey.
            if (cell.mean() >= double(settings.red)) {
                p.setPen(QPen(Qt::black, page.u(0.18)));
                p.drawLine(box.bottomLeft(), box.topRight());
            } else if (cell.mean() >= double(settings.yellow)) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.drawEllipse(box.center(), page.u(0.3), page.u(0.3));
                p.setBrush(Qt::NoBrush);
            }
        }
        p.setPen(QPen(Qt::black, page.u(0.35)));
        p.setBrush(Qt::NoBrush);
        // Outlines occupied ranges as fractions of 1440 minutes: 8:00 to 15:00 starts a third of
        // the way across and is 420/1440 of the cells' width.
        for (const auto& [from, to] : settings.occupied.rangesOn(day.dayOfWeek()))
            p.drawRect(
                page.rect(labelColumnMm + cellsWidth * from / 1440.0, top, cellsWidth * (to - from) / 1440.0, rowMm));
        page.moveDown(rowMm);
    }

    // The legend: what each mark and colour means.
    page.moveDown(1.5);
    // The legend's first line is kept from being split off the page foot.
    page.need(10.0);
    double top = page.yMm();
    p.setFont(page.font(6.5));
    double xMm = 0;
    // Each entry is a 5 by 3.4 mm box with the cells' mark (1 dot, 2 stroke, 3 outline, 0 none)
    // and its text. An entry that would pass the right edge wraps 4.5 mm lower, unless it already
    // starts a line.
    const auto swatch = [&](QRgb color, int mark, const QString& text) {
        const double textMm = p.fontMetrics().horizontalAdvance(text) / page.u(1) + 1.0;
        if (xMm > 0 && xMm + 6 + textMm > page.widthMm()) {
            page.moveDown(4.5);
            top = page.yMm();
            xMm = 0;
        }
        const QRectF box = page.rect(xMm, top, 5, 3.4);
        p.fillRect(box, QColor(color));
        if (mark == 1) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawEllipse(box.center(), page.u(0.3), page.u(0.3));
            p.setBrush(Qt::NoBrush);
        } else if (mark == 2) {
            p.setPen(QPen(Qt::black, page.u(0.18)));
            p.drawLine(box.bottomLeft(), box.topRight());
        } else if (mark == 3) {
            p.setPen(QPen(Qt::black, page.u(0.35)));
            p.drawRect(box);
        }
        p.setPen(Qt::black);
        p.drawText(page.rect(xMm + 6, top, textMm, 3.4), Qt::AlignLeft | Qt::AlignVCenter, text);
        // Advances past box, text and a 3 mm gap.
        xMm += 6 + textMm + 3;
    };
    swatch(HomePageState::co2GreenColor, 0, tr("below %1").arg(ppm(double(settings.yellow))));
    swatch(HomePageState::co2YellowColor, 1, tr("from %1 (dot)").arg(ppm(double(settings.yellow))));
    swatch(HomePageState::co2RedColor, 2, tr("from %1 (stroke)").arg(ppm(double(settings.red))));
    swatch(CarpetColors::noData, 0, tr("no readings"));
    swatch(0xFFFFFFFF, 3, tr("occupied hours"));
    // Moves below the last legend line before the note.
    page.moveDown(5.0);
    page.paragraph(tr("Each cell is 15 minutes, coloured by its mean CO2."), page.font(7), 4.0);
}
