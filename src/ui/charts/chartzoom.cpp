/*
 * Keeps the optional zoomed time range and runs the mouse drag that picks it. set() orders the
 * ends and widens short spans, reset() and keepWithin() drop the range. A drag is press(), then
 * move() calls, then release() or cancelDrag(); m_dragStart marks the drag as live, and the rubber
 * band shows it on the viewport.
 */
#include "chartzoom.h"

#include <QRubberBand>

#include <algorithm>
#include <cmath>

ChartZoom::ChartZoom(QWidget* viewport)
    : m_rubberBand(new QRubberBand(QRubberBand::Rectangle, viewport))
{
    m_rubberBand->hide();
}

void ChartZoom::set(double from, double to)
{
    if (to < from)
        std::swap(from, to);
    // A shorter span is widened around its middle, so a zoom of zero width still ends up
    // minimumSpan wide, centred on its point.
    if (to - from < double(minimumSpan)) {
        const double middle = (from + to) / 2;
        from = middle - double(minimumSpan) / 2;
        to = middle + double(minimumSpan) / 2;
    }
    m_range = std::make_pair(from, to);
}

bool ChartZoom::reset()
{
    if (!m_range)
        return false;
    m_range.reset();
    return true;
}

void ChartZoom::keepWithin(double first, double last)
{
    // Only a zoom lying wholly outside first..last is dropped; partial overlap is kept.
    if (m_range && (m_range->second < first || m_range->first > last))
        m_range.reset();
}

bool ChartZoom::press(const QPointF& position, const QRectF& plot)
{
    if (!plot.contains(position))
        return false;
    m_dragStart = position.x();
    // The band starts zero wide, spanning the plot's full height.
    m_rubberBand->setGeometry(QRectF(*m_dragStart, plot.top(), 0, plot.height()).toRect());
    m_rubberBand->show();
    return true;
}

void ChartZoom::move(const QPointF& position, const QRectF& plot)
{
    if (!m_dragStart)
        return;
    const qreal x = std::clamp(position.x(), plot.left(), plot.right());
    m_rubberBand->setGeometry(
        QRectF(std::min(*m_dragStart, x), plot.top(), std::abs(x - *m_dragStart), plot.height()).toRect());
}

std::optional<std::pair<qreal, qreal>> ChartZoom::release(const QPointF& position, const QRectF& plot)
{
    if (!m_dragStart)
        return std::nullopt;
    const qreal x = std::clamp(position.x(), plot.left(), plot.right());
    const qreal start = *m_dragStart;
    // The drag ends before the length check, so a click too short to zoom still hides the band.
    cancelDrag();
    if (std::abs(x - start) < minimumDragPixels)
        return std::nullopt;
    return std::make_pair(start, x);
}

void ChartZoom::cancelDrag()
{
    m_dragStart.reset();
    m_rubberBand->hide();
}
