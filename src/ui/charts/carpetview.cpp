#include "carpetview.h"

#include "carpet/carpetcolors.h"
#include "common/dateforms.h"
#include "common/numbers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb cardColor = 0xFFFFFFFF;
constexpr QRgb labelColor = 0xFF546E7A;
constexpr int dayLabelWidth = 84;
constexpr int hourLabelHeight = 18;
constexpr int legendHeight = 40;
constexpr int margin = 10;

QFont pixelFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

CarpetView::CarpetView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("carpet"));
    setAccessibleName(tr("Carpet of CO2: one row a day, the hours of the day across"));
    setAccessibleDescription(
        tr("Each cell is coloured by its mean CO2; grey cells hold no readings. Hover a cell for its figures"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CarpetView::setGrid(const CarpetGrid& grid, qint64 yellow, qint64 red)
{
    m_grid = grid;
    // A new reading seldom changes a cell's colour: the view repaints only
    // when one did.
    QImage image = grid.image(yellow, red);
    if (image == m_image && yellow == m_yellow && red == m_red)
        return;
    m_yellow = yellow;
    m_red = red;
    m_image = std::move(image);
    update();
}

void CarpetView::clear()
{
    m_grid.reset();
    m_image = {};
    update();
}

QRectF CarpetView::legendArea() const
{
    return QRectF(margin + dayLabelWidth, height() - margin - legendHeight,
        std::max(0, width() - 2 * margin - dayLabelWidth), legendHeight);
}

QRectF CarpetView::cellArea() const
{
    return QRectF(margin + dayLabelWidth, margin + hourLabelHeight, std::max(0, width() - 2 * margin - dayLabelWidth),
        std::max(0, height() - 3 * margin - hourLabelHeight - legendHeight));
}

std::optional<std::pair<int, int>> CarpetView::cellAt(const QPointF& position) const
{
    const QRectF area = cellArea();
    if (!m_grid || !area.contains(position) || area.isEmpty())
        return std::nullopt;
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
    if (cell.count == 0)
        return when + QLatin1Char('\n') + tr("no readings");
    return when + QLatin1Char('\n')
        + tr("min %1 · mean %2 · max %3 ppm")
              .arg(Numbers::truncatedIntegerText(cell.min), Numbers::truncatedIntegerText(std::round(cell.mean())),
                  Numbers::truncatedIntegerText(cell.max));
}

void CarpetView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(cardColor));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (!m_grid)
        return;
    const QRectF area = cellArea();
    // One pixel a cell, scaled without smoothing: cells stay sharp blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(area, m_image);

    painter.setPen(QColor::fromRgba(labelColor));
    painter.setFont(pixelFont(11));
    const QFontMetrics metrics(painter.font());
    // Hours across, as many as fit.
    const int columns = m_grid->columns();
    const int perHour = 60 / m_grid->cellMinutes();
    // Every hour, as "08", only where even "08:00" would fit: otherwise every
    // third or sixth hour as "08:00", each label within its hours.
    const double hourWidth = area.width() / 24.0;
    const int fullLabel = metrics.horizontalAdvance(QStringLiteral("00:00"));
    const int hourStep = hourWidth >= fullLabel + 8 ? 1 : hourWidth * 3 >= fullLabel + 6 ? 3 : 6;
    for (int hour = 0; hour < 24; hour += hourStep) {
        const double x = area.left() + area.width() * (hour * perHour) / columns;
        const QString label = hourStep == 1 ? QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))
                                            : QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
        painter.drawText(
            QRectF(x, margin, hourWidth * hourStep, hourLabelHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    // Days down: every day when they fit, otherwise Mondays or the first of each month.
    const double rowHeight = area.height() / m_grid->rows();
    const int lineHeight = metrics.height();
    for (int row = 0; row < m_grid->rows(); ++row) {
        const QDate day = m_grid->dayOf(row);
        bool labelled = rowHeight >= lineHeight;
        if (!labelled && rowHeight * 7 >= lineHeight)
            labelled = day.dayOfWeek() == 1;
        else if (!labelled)
            labelled = day.day() == 1;
        if (!labelled)
            continue;
        const QString format = rowHeight * 7 >= lineHeight ? QStringLiteral("ddd d MMM") : QStringLiteral("MMM yyyy");
        const double y = area.top() + row * rowHeight;
        painter.drawText(QRectF(margin, y + rowHeight / 2 - lineHeight / 2.0, dayLabelWidth - 6, lineHeight),
            Qt::AlignRight | Qt::AlignVCenter, DateForms::text(day, format));
    }
    paintLegend(painter);
}

void CarpetView::paintLegend(QPainter& painter) const
{
    const QRectF legend = legendArea();
    const QFontMetrics metrics(painter.font());
    const QString noDataText = tr("no data");
    const double swatch = 14;
    const double noDataWidth = swatch + 6 + metrics.horizontalAdvance(noDataText) + 16;
    const QRectF bar(legend.left(), legend.top() + 4, std::max(10.0, legend.width() - noDataWidth), 12);
    // The scale from outdoor air to its darkest, a pixel column at a time.
    const double low = 0.75 * CarpetColors::outdoorPpm;
    const double high = CarpetColors::darkestPpm(m_yellow, m_red) * 1.1;
    const int steps = std::max(1, int(bar.width()));
    for (int i = 0; i < steps; ++i) {
        const double ppm = low + (high - low) * (i + 0.5) / steps;
        painter.fillRect(
            QRectF(bar.left() + i * bar.width() / steps, bar.top(), bar.width() / steps + 0.5, bar.height()),
            QColor::fromRgba(CarpetColors::colorFor(ppm, m_yellow, m_red)));
    }
    painter.setPen(QColor::fromRgba(labelColor));
    for (const double ppm :
        { CarpetColors::outdoorPpm, double(m_yellow), double(m_red), CarpetColors::darkestPpm(m_yellow, m_red) }) {
        const double x = bar.left() + bar.width() * (ppm - low) / (high - low);
        painter.drawLine(QPointF(x, bar.top()), QPointF(x, bar.bottom() + 3));
        const QString text = QString::number(qint64(ppm));
        painter.drawText(QRectF(x - 40, bar.bottom() + 3, 80, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    painter.drawText(QRectF(legend.left() - dayLabelWidth, bar.top() - 2, dayLabelWidth - 6, bar.height() + 4),
        Qt::AlignRight | Qt::AlignVCenter, tr("ppm"));
    const QRectF grey(bar.right() + 16, bar.top() - 1, swatch, swatch);
    painter.fillRect(grey, QColor::fromRgba(CarpetColors::noData));
    painter.drawText(QRectF(grey.right() + 6, grey.top() - 2, noDataWidth, swatch + 4),
        Qt::AlignLeft | Qt::AlignVCenter, noDataText);
}

void CarpetView::mouseMoveEvent(QMouseEvent* event)
{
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
