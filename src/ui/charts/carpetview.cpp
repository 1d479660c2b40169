/*
 * A painted widget that shows a CarpetGrid as a block image of cells, with hour labels across the
 * top, day labels down the left and a colour-scale legend underneath. setGrid() renders the grid
 * to an image once, at one pixel a cell, and paintEvent() stretches that image over cellArea().
 * Label sizes from metrics() drive both cellArea() and legendArea(), so the whole layout moves
 * together as the widget grows. Hovering or the arrow keys pick a cell; choose() holds the chosen
 * cell, shows its text in a tooltip and makes it the accessible description, and losing focus
 * clears it.
 */
#include "carpetview.h"

#include "carpet/carpetcolors.h"
#include "common/dateforms.h"
#include "common/numbers.h"
#include "common/unittext.h"
#include "keycursor.h"
#include "shared/card.h"
#include "shared/walltext.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb cardColor = 0xFFFFFFFF;
constexpr QRgb labelColor = 0xFF546E7A;
// Gap between the card's edge and every drawn part: cellArea() subtracts it twice across and three
// times down (above the labels, between cells and legend, and below the legend).
constexpr int margin = 10;
constexpr int smallestLabel = 11;
// At most this share of the carpet's height for a line of its labels.
constexpr double labelShare = 1.0 / 16;
constexpr int pageRows = 7; // a week
// The day labels' widest form, to size their column before any grid is shown.
const QDate sampleDay(2026, 12, 30);

} // namespace

CarpetView::CarpetView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("carpet"));
    setAccessibleName(tr("Carpet of CO2: one row a day, the hours of the day across"));
    setAccessibleDescription(restingDescription());
    setMouseTracking(true);
    // The rounded card leaves its corners unpainted, so the widget must not claim to paint every
    // pixel.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Tab reaches it and the arrow keys walk its cells, for those who do not hover.
    setFocusPolicy(Qt::StrongFocus);
}

QString CarpetView::restingDescription()
{
    return tr("Each cell is coloured by its mean CO2; grey cells hold no readings. Hover a cell, or move to it with "
              "the arrow keys, for its figures");
}

int CarpetView::labelPixels() const
{
    return WallText::pixels(this, smallestLabel, labelShare);
}

QFont CarpetView::labelFont() const
{
    QFont font = this->font();
    font.setPixelSize(labelPixels());
    return font;
}

// All room follows from the label pixel size. For example, at 11 pixels with a font height of 14,
// the hour labels take 14 + 4 = 18 pixels and the legend takes 11 + 14 + 10 = 35.
CarpetView::Metrics CarpetView::metrics() const
{
    Metrics m;
    const QFontMetrics font(labelFont());
    m.pixels = labelPixels();
    m.lineHeight = font.height();
    m.hourLabelHeight = m.lineHeight + 4;
    // The colour bar, its tick labels and a little air.
    m.legendHeight = m.pixels + m.lineHeight + 10;
    // The day column is as wide as the sample day in the long format plus 12 pixels, so its width
    // does not depend on which days the grid holds.
    m.dayLabelWidth = font.horizontalAdvance(DateForms::text(sampleDay, QStringLiteral("ddd d MMM"))) + 12;
    return m;
}

void CarpetView::setGrid(const CarpetGrid& grid, qint64 yellow, qint64 red)
{
    // The grid is always stored, even when the early return below skips the repaint, so tooltips
    // and keyboard read-outs give the newest counts.
    m_grid = grid;
    // A new reading seldom changes a cell's colour: the view repaints only
    // when one did.
    QImage image = grid.image(yellow, red);
    // The image alone is not enough to compare: the legend also follows yellow and red, so a
    // change of levels repaints even when the cells are identical.
    if (image == m_image && yellow == m_yellow && red == m_red)
        return;
    m_yellow = yellow;
    m_red = red;
    m_image = std::move(image);
    update();
}

void CarpetView::clear()
{
    // Clearing the chosen cell also restores the resting accessible description; paintEvent() then
    // draws only the empty card.
    m_grid.reset();
    m_image = {};
    choose(std::nullopt);
    update();
}

QRectF CarpetView::legendArea() const
{
    const Metrics m = metrics();
    // The legend sits against the bottom margin, under the cells and aligned with them after the
    // day-label column.
    return QRectF(margin + m.dayLabelWidth, height() - margin - m.legendHeight,
        std::max(0, width() - 2 * margin - m.dayLabelWidth), m.legendHeight);
}

QRectF CarpetView::cellArea() const
{
    const Metrics m = metrics();
    // Cells take what remains between the hour labels and the legend. Both sizes are clamped at
    // zero, so a tiny widget gives an empty area rather than a negative one.
    return QRectF(margin + m.dayLabelWidth, margin + m.hourLabelHeight,
        std::max(0, width() - 2 * margin - m.dayLabelWidth),
        std::max(0, height() - 3 * margin - m.hourLabelHeight - m.legendHeight));
}

QRectF CarpetView::cellRect(int row, int column) const
{
    const QRectF area = cellArea();
    // Without a grid, or with no rows or columns, there is no cell to place, and the empty rect
    // avoids dividing by zero.
    if (!m_grid || m_grid->rows() == 0 || m_grid->columns() == 0)
        return {};
    const double w = area.width() / m_grid->columns();
    const double h = area.height() / m_grid->rows();
    return QRectF(area.left() + column * w, area.top() + row * h, w, h);
}

std::optional<std::pair<int, int>> CarpetView::cellAt(const QPointF& position) const
{
    const QRectF area = cellArea();
    if (!m_grid || !area.contains(position) || area.isEmpty())
        return std::nullopt;
    // The point's fraction across the area times the column count, truncated. For example, with 24
    // columns in a 480-pixel area, x 250 past the left edge gives 250 / 480 × 24 = 12.5, which is
    // column 12. The clamp keeps a point on the far edge inside the last cell.
    const int column
        = std::clamp(int((position.x() - area.left()) / area.width() * m_grid->columns()), 0, m_grid->columns() - 1);
    const int row
        = std::clamp(int((position.y() - area.top()) / area.height() * m_grid->rows()), 0, m_grid->rows() - 1);
    return std::make_pair(row, column);
}

QString CarpetView::cellText(int row, int column) const
{
    if (!m_grid)
        return {};
    // Column times cell length gives the slot's start in minutes since midnight. With 30-minute
    // cells, column 5 runs from 150 to 180 minutes, shown as 02:30-03:00; the last column ends at
    // 24:00 rather than 00:00.
    const int startMinute = column * m_grid->cellMinutes();
    const int endMinute = startMinute + m_grid->cellMinutes();
    const auto clock = [](int minutes) {
        return QStringLiteral("%1:%2")
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    };
    const QString when = tr("%1, %2-%3")
                             .arg(DateForms::text(m_grid->dayOf(row), QStringLiteral("ddd d MMM yyyy")),
                                 clock(startMinute), clock(endMinute));
    const CarpetGrid::Cell& cell = m_grid->cell(row, column);
    // An empty cell says so instead of giving figures, since its min, mean and max would mean
    // nothing.
    if (cell.count == 0)
        return when + QLatin1Char('\n') + tr("no readings");
    // The mean is rounded to the nearest integer first; min and max go straight to the truncating
    // formatter.
    return when + QLatin1Char('\n')
        + UnitText::attached(
            tr("min %1 · mean %2 · max %3 ppm")
                .arg(Numbers::truncatedIntegerText(cell.min), Numbers::truncatedIntegerText(std::round(cell.mean())),
                    Numbers::truncatedIntegerText(cell.max)));
}

void CarpetView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(cardColor));
    // The half-pixel inset keeps the card's antialiased edge inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    // With no grid only the card is drawn: no labels, no legend and no focus ring.
    if (!m_grid)
        return;
    const QRectF area = cellArea();
    // One pixel a cell, scaled without smoothing: cells stay sharp blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(area, m_image);

    painter.setPen(QColor::fromRgba(labelColor));
    painter.setFont(labelFont());
    const QFontMetrics metrics(painter.font());
    const Metrics m = this->metrics();
    // Hours across, as many as fit.
    const int columns = m_grid->columns();
    // Columns per hour, so hour h starts at column h × perHour. With 15-minute cells, hour 8
    // starts at column 32.
    const int perHour = 60 / m_grid->cellMinutes();
    // Every hour, as "08", only where even "08:00" would fit: otherwise every
    // third or sixth hour as "08:00", each label within its hours.
    const double hourWidth = area.width() / 24.0;
    const int fullLabel = metrics.horizontalAdvance(QStringLiteral("00:00"));
    // For example, if an hour is 40 pixels wide and "00:00" is 34, then 40 < 42 but 120 ≥ 40, so
    // every third hour is labelled, and each label gets three hours' width.
    const int hourStep = hourWidth >= fullLabel + 8 ? 1 : hourWidth * 3 >= fullLabel + 6 ? 3 : 6;
    for (int hour = 0; hour < 24; hour += hourStep) {
        const double x = area.left() + area.width() * (hour * perHour) / columns;
        const QString label = hourStep == 1 ? QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))
                                            : QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
        painter.drawText(
            QRectF(x, margin, hourWidth * hourStep, m.hourLabelHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    // Days down: every day when they fit, otherwise Mondays or the first of each month.
    const double rowHeight = area.height() / m_grid->rows();
    const int lineHeight = metrics.height();
    for (int row = 0; row < m_grid->rows(); ++row) {
        const QDate day = m_grid->dayOf(row);
        // Rows at least a line tall are all labelled. Rows at least a seventh of a line tall label
        // Mondays only, so the labels fall a week apart. Thinner rows label only the first of each
        // month.
        bool labelled = rowHeight >= lineHeight;
        if (!labelled && rowHeight * 7 >= lineHeight)
            labelled = day.dayOfWeek() == 1;
        else if (!labelled)
            labelled = day.day() == 1;
        if (!labelled)
            continue;
        // The format follows the same threshold: the day's own name and date while days or weeks
        // are labelled, the month and year once only months are.
        const QString format = rowHeight * 7 >= lineHeight ? QStringLiteral("ddd d MMM") : QStringLiteral("MMM yyyy");
        const double y = area.top() + row * rowHeight;
        // The label is centred on its row's middle and right-aligned 6 pixels short of the cells.
        painter.drawText(QRectF(margin, y + rowHeight / 2 - lineHeight / 2.0, m.dayLabelWidth - 6, lineHeight),
            Qt::AlignRight | Qt::AlignVCenter, DateForms::text(day, format));
    }
    paintLegend(painter);
    paintFocus(painter);
}

void CarpetView::paintFocus(QPainter& painter) const
{
    // Drawn only with keyboard focus. With focus but no chosen cell, the ring goes round the whole
    // cell area.
    if (!hasFocus())
        return;
    // Dark outside, white inside: one of the two stands out against any
    // cell colour, from the palest green to the darkest red, and the card.
    const qreal ring = Card::focusRingWidth;
    const QRectF marked = m_chosen ? cellRect(m_chosen->first, m_chosen->second) : cellArea();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(Card::focusRingColor), ring));
    // The dark pen, centred half a ring outside the rect, covers from its edge outward; the white
    // pen, half as wide and a quarter ring inside, covers from its edge inward, so the two meet on
    // the outline.
    painter.drawRect(marked.adjusted(-ring / 2, -ring / 2, ring / 2, ring / 2));
    painter.setPen(QPen(Qt::white, ring / 2));
    painter.drawRect(marked.adjusted(ring / 4, ring / 4, -ring / 4, -ring / 4));
}

void CarpetView::paintLegend(QPainter& painter) const
{
    const QRectF legend = legendArea();
    const QFontMetrics metrics(painter.font());
    const Metrics m = this->metrics();
    const QString noDataText = tr("no data");
    const double swatch = m.pixels + 2;
    const double noDataWidth = swatch + 6 + metrics.horizontalAdvance(noDataText) + 16;
    // The bar takes the legend's width less the room for the grey swatch and its text, but never
    // less than 10 pixels.
    const QRectF bar(legend.left(), legend.top() + 4, std::max(10.0, legend.width() - noDataWidth), m.pixels);
    // The scale from outdoor air to its darkest, a pixel column at a time.
    const double low = 0.75 * CarpetColors::outdoorPpm;
    const double high = CarpetColors::darkestPpm(m_yellow, m_red) * 1.1;
    const int steps = std::max(1, int(bar.width()));
    for (int i = 0; i < steps; ++i) {
        // Each pixel column takes the colour of the ppm at its centre; the extra half pixel of
        // width closes seams between fractional columns.
        const double ppm = low + (high - low) * (i + 0.5) / steps;
        painter.fillRect(
            QRectF(bar.left() + i * bar.width() / steps, bar.top(), bar.width() / steps + 0.5, bar.height()),
            QColor::fromRgba(CarpetColors::colorFor(ppm, m_yellow, m_red)));
    }
    painter.setPen(QColor::fromRgba(labelColor));
    for (const double ppm :
        { CarpetColors::outdoorPpm, double(m_yellow), double(m_red), CarpetColors::darkestPpm(m_yellow, m_red) }) {
        // Ticks mark outdoor air, the yellow and red levels and the darkest level; each value is
        // truncated to an integer and its text is centred under the tick.
        const double x = bar.left() + bar.width() * (ppm - low) / (high - low);
        painter.drawLine(QPointF(x, bar.top()), QPointF(x, bar.bottom() + 3));
        const QString text = QString::number(qint64(ppm));
        const double half = metrics.horizontalAdvance(text) / 2.0 + 4;
        painter.drawText(
            QRectF(x - half, bar.bottom() + 3, 2 * half, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    // The unit goes in the day-label column, level with the bar.
    painter.drawText(QRectF(legend.left() - m.dayLabelWidth, bar.top() - metrics.height(), m.dayLabelWidth - 6,
                         bar.height() + 2 * metrics.height()),
        Qt::AlignRight | Qt::AlignVCenter, tr("ppm"));
    // The grey swatch stands 16 pixels right of the bar, its text 6 pixels beyond it.
    const QRectF grey(bar.right() + 16, bar.top() - 1, swatch, swatch);
    painter.fillRect(grey, QColor::fromRgba(CarpetColors::noData));
    painter.drawText(QRectF(grey.right() + 6, grey.top() - 2, noDataWidth, swatch + 4),
        Qt::AlignLeft | Qt::AlignVCenter, noDataText);
}

void CarpetView::mouseMoveEvent(QMouseEvent* event)
{
    // The tooltip follows the pointer from cell to cell and hides outside the cells.
    if (const auto cell = cellAt(event->position()))
        QToolTip::showText(event->globalPosition().toPoint(), cellText(cell->first, cell->second), this);
    else
        QToolTip::hideText();
    QWidget::mouseMoveEvent(event);
}

void CarpetView::leaveEvent(QEvent* event)
{
    QToolTip::hideText();
    QWidget::leaveEvent(event);
}

void CarpetView::choose(std::optional<std::pair<int, int>> cell)
{
    // update() comes before the check, so the old ring is erased even when the choice is cleared.
    // A choice made without a grid is reset, and the screen reader then hears the resting
    // description again.
    m_chosen = cell;
    update();
    if (!m_chosen || !m_grid) {
        m_chosen.reset();
        setAccessibleDescription(restingDescription());
        return;
    }
    // As hovering shows it, at the cell.
    const QString text = cellText(m_chosen->first, m_chosen->second);
    const QRectF place = cellRect(m_chosen->first, m_chosen->second);
    // The tooltip appears at the cell's bottom-right corner, mapped to screen coordinates.
    QToolTip::showText(mapToGlobal(place.bottomRight().toPoint()), text, this);
    setAccessibleDescription(text);
}

void CarpetView::keyPressEvent(QKeyEvent* event)
{
    // With nothing to walk, keys go to the base class, so focus keys still work.
    if (!m_grid || m_grid->rows() == 0 || m_grid->columns() == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    // The first key starts on today's row at the present hour: the newest cell.
    const std::pair<int, int> from = m_chosen.value_or(std::make_pair(-1, -1));
    // Horizontal keys move the column; any other key is tried on the rows, with a page step of a
    // week.
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    std::optional<int> moved;
    if (across)
        moved = KeyCursor::moved(key, KeyCursor::Axis::Across, from.second, m_grid->columns(), 0);
    else
        moved = KeyCursor::moved(key, KeyCursor::Axis::Down, from.first, m_grid->rows(), pageRows);
    // Keys that KeyCursor does not turn into a move go on to the base class.
    if (!moved) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!m_chosen) {
        const int minutes = QTime::currentTime().msecsSinceStartOfDay() / 60'000;
        // With no chosen cell yet, any accepted key picks the last row at the current time's
        // column rather than moving from (-1, -1). At 14:40 with 30-minute cells that is 880 / 30
        // = column 29.
        choose(std::make_pair(m_grid->rows() - 1, std::min(m_grid->columns() - 1, minutes / m_grid->cellMinutes())));
        return;
    }
    // A move changes only its own axis and keeps the other coordinate of the chosen cell.
    choose(across ? std::make_pair(m_chosen->first, *moved) : std::make_pair(*moved, m_chosen->second));
}

void CarpetView::focusOutEvent(QFocusEvent* event)
{
    // Leaving focus drops the chosen cell, so the ring and the screen reader's cell text go with
    // it.
    choose(std::nullopt);
    QWidget::focusOutEvent(event);
}
