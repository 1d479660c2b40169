#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QRgb>

// The dots that mark the readings of the history chart's curves, one size
// for every curve, told apart by their colour and a white outline. They lie
// above all curves, so that no other curve's line runs over them (CO2's on
// top), and below the read-out. Points are kept in the curves' own units and
// placed at paint time, so that they follow the plot area wherever the
// chart's layout moves it.
class ChartDots final : public QGraphicsItem {
public:
    explicit ChartDots(QGraphicsItem* parent = nullptr);

    // The plot area in the chart's coordinates and the time range across it
    // (milliseconds since the epoch).
    void setPlotArea(const QRectF& plotArea);
    void setTimeRange(double from, double to);
    // The dots of one curve: x in milliseconds since the epoch, y on the
    // curve's value scale, which runs from valueFrom at the plot's bottom to
    // valueTo at its top.
    void setCurve(int index, QRgb color, const QList<QPointF>& points, double valueFrom, double valueTo);
    void setDiameter(qreal diameter);

    qreal diameter() const { return m_diameter; }
    // Where the curve's dots are drawn, in the chart's coordinates: those
    // whose reading lies within the plot.
    QList<QPointF> centres(int index) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    struct Curve {
        QRgb color = 0;
        QList<QPointF> points;
        double valueFrom = 0;
        double valueTo = 1;
        friend bool operator==(const Curve&, const Curve&) = default;
    };

    QRectF m_plotArea;
    double m_timeFrom = 0;
    double m_timeTo = 1;
    QList<Curve> m_curves;
    qreal m_diameter = 0;
};
