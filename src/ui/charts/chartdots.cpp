#include "chartdots.h"

#include <QPainter>

namespace {

// The outline's share of the diameter: a ring as thin on small dots as on
// large ones, so that small ones still show their colour.
constexpr qreal outlineShare = 0.2;
constexpr QRgb outlineColor = 0xFFFFFFFF;
// A reading exactly on the plot's edge still gets its dot.
constexpr qreal edgeTolerance = 0.5;

} // namespace

ChartDots::ChartDots(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    setZValue(50); // above every curve, below the read-out
}

void ChartDots::setPlotArea(const QRectF& plotArea)
{
    if (plotArea == m_plotArea)
        return;
    prepareGeometryChange();
    m_plotArea = plotArea;
}

void ChartDots::setTimeRange(double from, double to)
{
    if (from == m_timeFrom && to == m_timeTo)
        return;
    m_timeFrom = from;
    m_timeTo = to;
    update();
}

void ChartDots::setCurve(int index, QRgb color, const QList<QPointF>& points, double valueFrom, double valueTo)
{
    if (index >= m_curves.size()) {
        if (points.isEmpty())
            return;
        m_curves.resize(index + 1);
    }
    const Curve curve { color, points, valueFrom, valueTo };
    if (m_curves[index] == curve)
        return;
    m_curves[index] = curve;
    update();
}

void ChartDots::setDiameter(qreal diameter)
{
    if (diameter == m_diameter)
        return;
    prepareGeometryChange();
    m_diameter = diameter;
}

QList<QPointF> ChartDots::centres(int index) const
{
    QList<QPointF> centres;
    if (index >= m_curves.size() || m_timeTo <= m_timeFrom)
        return centres;
    const Curve& curve = m_curves[index];
    if (curve.valueTo <= curve.valueFrom)
        return centres;
    const QRectF inside = m_plotArea.adjusted(-edgeTolerance, -edgeTolerance, edgeTolerance, edgeTolerance);
    centres.reserve(curve.points.size());
    for (const QPointF& p : curve.points) {
        const QPointF centre(m_plotArea.left() + (p.x() - m_timeFrom) / (m_timeTo - m_timeFrom) * m_plotArea.width(),
            m_plotArea.bottom() - (p.y() - curve.valueFrom) / (curve.valueTo - curve.valueFrom) * m_plotArea.height());
        if (inside.contains(centre))
            centres.append(centre);
    }
    return centres;
}

QRectF ChartDots::boundingRect() const
{
    return m_plotArea.adjusted(-m_diameter, -m_diameter, m_diameter, m_diameter);
}

void ChartDots::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_diameter <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal outlineWidth = m_diameter * outlineShare;
    painter->setPen(QPen(QColor::fromRgba(outlineColor), outlineWidth));
    // The outline's outer edge at the diameter.
    const qreal radius = (m_diameter - outlineWidth) / 2;
    // The first curve's dots last, on top: where readings of several curves
    // meet, CO2's shows.
    for (int i = int(m_curves.size()) - 1; i >= 0; --i) {
        painter->setBrush(QColor::fromRgba(m_curves[i].color));
        for (const QPointF& centre : centres(i))
            painter->drawEllipse(centre, radius, radius);
    }
    painter->restore();
}
