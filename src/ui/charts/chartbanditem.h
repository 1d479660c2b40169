#pragma once

#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QPolygonF>

#include <vector>

// A band's tinted area, from its polygons in item coordinates: the top edge
// from left to right, then the bottom edge from right to left at the same
// x values, as ChartBands::polygons() gives them. Its path is the whole
// outline.
//
// Painting is what costs: Qt's rasterisers keep every edge crossing a row of
// pixels in a list sorted by insertion, so a fill costs the square of those
// edges, and a band reduced per pixel column has one or two per column, a
// thousand and more on a wide plot. The band is therefore filled in
// stretches a few columns wide that meet on a shared vertical edge,
// and without antialiasing: its edges run along pixel columns, so smoothing
// shows nothing, and an aliased fill leaves no seam where stretches meet.
class ChartBandItem final : public QGraphicsPathItem {
public:
    using QGraphicsPathItem::QGraphicsPathItem;

    void setPolygons(const std::vector<QPolygonF>& polygons);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::vector<QPainterPath> m_stretches;
};
