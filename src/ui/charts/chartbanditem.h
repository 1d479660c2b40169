#pragma once

#include <QGraphicsPathItem>

// A band's tinted area. It is filled without antialiasing: its edges run
// along whole pixel columns, so smoothing them shows nothing, while the
// antialiasing rasteriser's cost grows with the edges crossing each row of
// pixels, which a band reduced per pixel column has by the hundred.
class ChartBandItem final : public QGraphicsPathItem {
public:
    using QGraphicsPathItem::QGraphicsPathItem;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};
