#pragma once

#include "carpet/carpetgrid.h"

#include <QImage>
#include <QWidget>

#include <optional>

// The carpet of a long range: days down, the hours of the day across, each
// cell coloured by its mean CO2, grey where nothing was recorded, with a
// legend of the colour scale under it. Hovering a cell tells its day, its
// time of day and its least, mean and greatest CO2; so do the arrow keys,
// a cell at a time, once Tab has reached the carpet. Its labels grow with
// the window, as the home screen's letters do, to be read on a wall.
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
    // The cell the keyboard read-out is on, if any.
    std::optional<std::pair<int, int>> chosenCell() const { return m_chosen; }
    QRectF cellRect(int row, int column) const;
    // The pixel size of the labels at the present size.
    int labelPixels() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The labels' room, from their pixel size.
    struct Metrics {
        int pixels = 11;
        int lineHeight = 14;
        int dayLabelWidth = 84;
        int hourLabelHeight = 18;
        int legendHeight = 40;
    };
    Metrics metrics() const;
    QFont labelFont() const;
    // What a screen reader hears while no cell is chosen.
    static QString restingDescription();
    QRectF legendArea() const;
    void paintLegend(QPainter& painter) const;
    void paintFocus(QPainter& painter) const;
    void choose(std::optional<std::pair<int, int>> cell);

    std::optional<CarpetGrid> m_grid;
    QImage m_image;
    qint64 m_yellow = 600;
    qint64 m_red = 1000;
    std::optional<std::pair<int, int>> m_chosen;
};
