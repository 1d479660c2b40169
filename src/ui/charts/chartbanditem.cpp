#include "chartbanditem.h"

#include <QPainter>

void ChartBandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    QGraphicsPathItem::paint(painter, option, widget);
}
