#pragma once

#include "history/chartseries.h"

#include <QColor>
#include <QGraphicsItem>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

// The hover read-out of the history chart: a thin line at the reading under
// the pointer, a dot on each curve, and a small card with the reading's time
// and values beside it. It never takes the mouse, so zooming works through it.
class ChartReadout final : public QGraphicsItem {
public:
    struct Row {
        QColor color;
        QString name; // "CO2"
        QString value; // "612 ppm"
        std::optional<QPointF> dot; // where the value sits on its curve, when inside the plot
    };

    explicit ChartReadout(QGraphicsItem* parent = nullptr);

    // The index of the reading nearest to a time (microseconds since the
    // epoch); -1 for an empty line. Keys in time order allow a binary search;
    // a clock set back during the run leaves only a scan.
    static qsizetype nearestIndex(const ChartLine& line, bool inTimeOrder, qint64 microseconds);

    void setContent(const QRectF& plotArea, qreal x, const QString& title, const QList<Row>& rows);

    QString title() const { return m_title; }
    const QList<Row>& rows() const { return m_rows; }
    // Where the card is drawn, in the chart's coordinates.
    QRectF cardRect() const { return m_card; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QFont titleFont() const;
    QFont rowFont() const;
    void layoutCard();

    QRectF m_plotArea;
    qreal m_x = 0;
    QString m_title;
    QList<Row> m_rows;
    QRectF m_card;
};
