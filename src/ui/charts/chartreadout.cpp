/*
 * Shows the hover read-out: a dashed line at the hovered time, a dot per curve and a card of title
 * and rows. nearestIndex() picks the reading to show. setContent() stores the plot area, line
 * position, title and rows, then layoutCard() sizes and places the card. paint() then draws the
 * line, dots, card and text. layoutCard() and paint() both measure with titleFont() and rowFont(),
 * so changing one font or spacing changes both the card's size and where its text sits.
 */
#include "chartreadout.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr qreal padding = 10;
constexpr qreal rowSpacing = 4;
constexpr qreal swatchSize = 10;
constexpr qreal swatchGap = 7;
constexpr qreal nameValueGap = 18;
constexpr qreal offsetFromLine = 14;
constexpr qreal dotRadius = 4.5;
constexpr QRgb cardFill = 0xF2FFFFFF;
constexpr QRgb cardBorder = 0xFFB0BEC5;
constexpr QRgb textColor = 0xFF263238;
constexpr QRgb mutedTextColor = 0xFF546E7A;
constexpr QRgb lineColor = 0x9937474F;

} // namespace

ChartReadout::ChartReadout(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setZValue(100); // above every curve
}

// With keys in time order, lower_bound finds the first key not before the time, and only it and
// the key before can be nearest. Past either end, the end key is returned. Otherwise a scan runs
// over every key.
qsizetype ChartReadout::nearestIndex(const ChartLine& line, bool inTimeOrder, qint64 microseconds)
{
    if (line.isEmpty())
        return -1;
    const auto distance = [&](qsizetype i) { return std::abs(line.keys[i].microsecondsSinceEpoch() - microseconds); };
    if (inTimeOrder) {
        const auto after = std::lower_bound(line.keys.begin(), line.keys.end(), LocalTime(microseconds));
        const qsizetype i = after - line.keys.begin();
        if (i == 0)
            return 0;
        if (i == line.size())
            return i - 1;
        // On a tie the earlier reading wins: keys at 10 and 20 µs, time 15 µs, give i = 1 and
        // index 0.
        return distance(i - 1) <= distance(i) ? i - 1 : i;
    }
    qsizetype best = 0;
    // The strict comparison keeps the first of equally distant readings.
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (distance(i) < distance(best))
            best = i;
    }
    return best;
}

QFont ChartReadout::titleFont() const
{
    QFont font;
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

QFont ChartReadout::rowFont() const
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

void ChartReadout::setContent(const QRectF& plotArea, qreal x, const QString& title, const QList<Row>& rows)
{
    // Called before any member changes, since boundingRect() depends on m_x, m_plotArea and
    // m_card.
    prepareGeometryChange();
    m_plotArea = plotArea;
    m_x = x;
    m_title = title;
    m_rows = rows;
    layoutCard();
    update();
}

void ChartReadout::layoutCard()
{
    const QFontMetricsF titleMetrics(titleFont());
    const QFontMetricsF rowMetrics(rowFont());
    qreal nameWidth = 0;
    qreal valueWidth = 0;
    for (const Row& row : m_rows) {
        nameWidth = std::max(nameWidth, rowMetrics.horizontalAdvance(row.name));
        valueWidth = std::max(valueWidth, rowMetrics.horizontalAdvance(row.value));
    }
    const qreal rowsWidth = swatchSize + swatchGap + nameWidth + nameValueGap + valueWidth;
    const qreal width = 2 * padding + std::max(titleMetrics.horizontalAdvance(m_title), rowsWidth);
    // The extra rowSpacing, plus the spacing in the row term, matches the doubled gap paint()
    // leaves after the title, so exactly `padding` remains below the last row.
    const qreal height
        = 2 * padding + titleMetrics.height() + m_rows.size() * (rowMetrics.height() + rowSpacing) + rowSpacing;
    // Beside the line, on whichever side has room, near the top of the plot
    // where the legend's reader looks first.
    qreal left = m_x + offsetFromLine;
    // Flips to the left of the line when the right side overflows: x = 700, width 150, plot right
    // 800 gives 714 + 150 > 800, so left = 700 − 14 − 150 = 536.
    if (left + width > m_plotArea.right())
        left = m_x - offsetFromLine - width;
    // If neither side has room, the card starts at the plot's left edge and may cover the line.
    left = std::max(left, m_plotArea.left());
    m_card = QRectF(left, m_plotArea.top() + 8, width, height);
}

QRectF ChartReadout::boundingRect() const
{
    // The line's strip is wide enough for a dot's radius plus its 2-pixel white pen. The 2-pixel
    // margin covers the card's border and antialiasing.
    QRectF line(m_x - dotRadius - 2, m_plotArea.top(), 2 * dotRadius + 4, m_plotArea.height());
    return line.united(m_card).adjusted(-2, -2, 2, 2);
}

void ChartReadout::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    QPen linePen(QColor::fromRgba(lineColor), 1, Qt::DashLine);
    painter->setPen(linePen);
    painter->drawLine(QPointF(m_x, m_plotArea.top()), QPointF(m_x, m_plotArea.bottom()));

    for (const Row& row : m_rows) {
        if (!row.dot)
            continue;
        painter->setPen(QPen(Qt::white, 2));
        painter->setBrush(row.color);
        painter->drawEllipse(*row.dot, dotRadius, dotRadius);
    }

    // The card is drawn after the dots, so it covers any dot that falls under it.
    painter->setPen(QPen(QColor::fromRgba(cardBorder), 1));
    painter->setBrush(QColor::fromRgba(cardFill));
    painter->drawRoundedRect(m_card, 6, 6);

    const QFontMetricsF titleMetrics(titleFont());
    const QFontMetricsF rowMetrics(rowFont());
    qreal y = m_card.top() + padding;
    painter->setFont(titleFont());
    painter->setPen(QColor::fromRgba(textColor));
    painter->drawText(QPointF(m_card.left() + padding, y + titleMetrics.ascent()), m_title);
    y += titleMetrics.height() + rowSpacing * 2;

    painter->setFont(rowFont());
    for (const Row& row : m_rows) {
        const qreal middle = y + rowMetrics.height() / 2;
        painter->setPen(Qt::NoPen);
        painter->setBrush(row.color);
        painter->drawRoundedRect(
            QRectF(m_card.left() + padding, middle - swatchSize / 2, swatchSize, swatchSize), 2.5, 2.5);
        painter->setPen(QColor::fromRgba(mutedTextColor));
        painter->drawText(QPointF(m_card.left() + padding + swatchSize + swatchGap, y + rowMetrics.ascent()), row.name);
        painter->setPen(QColor::fromRgba(textColor));
        const qreal valueWidth = rowMetrics.horizontalAdvance(row.value);
        // Values are right-aligned to the padding, so those narrower than the widest one measured
        // in layoutCard() line up on the right.
        painter->drawText(QPointF(m_card.right() - padding - valueWidth, y + rowMetrics.ascent()), row.value);
        y += rowMetrics.height() + rowSpacing;
    }
    painter->restore();
}
