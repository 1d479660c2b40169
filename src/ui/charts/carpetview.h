#pragma once

#include "carpet/carpetgrid.h"

#include <QImage>
#include <QWidget>

#include <optional>

// The carpet of a long range: days down, the hours of the day across, each
// cell coloured by its mean CO2, grey where nothing was recorded, with a
// legend of the colour scale under it. Hovering a cell tells its day, its
// time of day and its least, mean and greatest CO2.
class CarpetView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CarpetView)

public:
    explicit CarpetView(QWidget* parent = nullptr);

    // The grid to show and the levels its colours follow.
    void setGrid(const CarpetGrid& grid, qint64 yellow, qint64 red);
    void clear();
    bool hasGrid() const { return m_grid.has_value(); }

    // Where the cells are drawn, in widget coordinates.
    QRectF cellArea() const;
    // The row and column under a point, if any.
    std::optional<std::pair<int, int>> cellAt(const QPointF& position) const;
    // What hovering a cell says: "Tue 3 Mar 2026, 14:00-15:00\nmin 512 · mean 640 · max 890 ppm".
    QString cellText(int row, int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF legendArea() const;
    void paintLegend(QPainter& painter) const;

    std::optional<CarpetGrid> m_grid;
    QImage m_image;
    qint64 m_yellow = 600;
    qint64 m_red = 1000;
};
