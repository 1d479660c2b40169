/*
 * Splits a band's outline polygons into narrow closed strips and fills each strip without
 * antialiasing, while the item's path still holds the whole outline for its shape and bounds.
 * setPolygons() must be called with each new set of polygons; paint() only draws the strips it
 * stored.
 */
#include "chartbanditem.h"

#include <QPainter>

#include <algorithm>

namespace {

// Points along each edge per stretch: up to two per column, so 8 columns or more.
constexpr qsizetype stretchPoints = 16;

} // namespace

void ChartBandItem::setPolygons(const std::vector<QPolygonF>& polygons)
{
    QPainterPath whole;
    m_stretches.clear();
    for (const QPolygonF& polygon : polygons) {
        whole.addPolygon(polygon);
        whole.closeSubpath();
        const qsizetype n = polygon.size();
        const qsizetype half = n / 2;
        // The top edge's point i lies above the bottom edge's point n - 1 - i.
        if (n % 2 != 0 || half < 2) {
            QPainterPath path;
            path.addPolygon(polygon);
            path.closeSubpath();
            m_stretches.push_back(std::move(path));
            continue;
        }
        // Each strip takes top-edge points begin to last, then the matching bottom points in
        // reverse. The next strip starts at this one's last point, so they share a vertical edge.
        // For example, 40 points give half 20 and strips 0–16 and 16–19.
        for (qsizetype begin = 0; begin < half - 1; begin += stretchPoints) {
            const qsizetype last = std::min(begin + stretchPoints, half - 1);
            QPolygonF stretch;
            stretch.reserve(2 * (last - begin + 1));
            for (qsizetype i = begin; i <= last; ++i)
                stretch.append(polygon[i]);
            for (qsizetype i = last; i >= begin; --i)
                stretch.append(polygon[n - 1 - i]);
            QPainterPath path;
            path.addPolygon(stretch);
            path.closeSubpath();
            m_stretches.push_back(std::move(path));
        }
    }
    setPath(whole);
}

void ChartBandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    for (const QPainterPath& stretch : m_stretches)
        painter->drawPath(stretch);
}
