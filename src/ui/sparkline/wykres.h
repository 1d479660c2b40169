#pragma once

#include "common/reallist.h"

#include <QColor>
#include <QSizeF>
#include <QWidget>

#include <memory>

class QPainter;

namespace SparklineGeometry {
class BlockSummary;
}

// Which area next to the line is filled: none, only the line and its dots.
enum class FillMode { none };

// Which values get a dot: every one.
enum class PointsMode { all };

// Draws a list of reals as one polyline with a dot on every value, scaled so
// that the smallest and greatest values span the canvas's height and the
// first and last values its width. No widget in here, so it paints onto any
// QPainter, an image in tests included.
class SparklinePainter {
public:
    static constexpr double kLineWidth = 4.0;
    static constexpr double kPointSize = 7.0;

    // Holds the list itself, never a copy, and takes its max and min now: they
    // stay as they are for this painter's life even if the list grows.
    SparklinePainter(RealListPtr data, QColor lineColor, QColor pointColor);
    // Also shares a summary of the list with the painters made before it for
    // the same view, so that each one reads only the values appended since.
    SparklinePainter(RealListPtr data, QColor lineColor, QColor pointColor,
        std::shared_ptr<SparklineGeometry::BlockSummary> summary);

    // Draws the line, then the dots over it. A trace far longer than the
    // canvas is wide is drawn per column of device pixels instead of per value,
    // which looks the same and costs about as much for a month of values as
    // for an hour.
    void paint(QPainter& painter, const QSizeF& size) const;
    // Puts every segment and every dot through QPainter: what paint() does for
    // short traces, and the reference its per-column drawing is checked against.
    void paintEveryValue(QPainter& painter, const QSizeF& size) const;

    // Whether a canvas that `old` drew must be drawn again with this painter.
    // The same list grown or changed in place does not count as new data.
    bool shouldRepaint(const SparklinePainter& old) const;

    const RealListPtr& data() const { return m_data; }
    double lineWidth() const { return m_lineWidth; }
    QColor lineColor() const { return m_lineColor; }
    FillMode fillMode() const { return m_fillMode; }
    PointsMode pointsMode() const { return m_pointsMode; }
    double pointSize() const { return m_pointSize; }
    QColor pointColor() const { return m_pointColor; }
    double max() const { return m_max; }
    double min() const { return m_min; }

private:
    RealListPtr m_data;
    double m_lineWidth = kLineWidth;
    QColor m_lineColor;
    FillMode m_fillMode = FillMode::none;
    PointsMode m_pointsMode = PointsMode::all;
    double m_pointSize = kPointSize;
    QColor m_pointColor;
    double m_max = 0.0;
    double m_min = 0.0;
    // A cache that paint() brings up to date with the list; it changes no
    // result, so paint() stays const.
    std::shared_ptr<SparklineGeometry::BlockSummary> m_summary;
};

// The sparkline view: no background, axes or labels, only what its painter
// draws over the whole widget. It grows to fill whatever its layout gives it.
class Sparkline final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Sparkline)

public:
    // The size taken where a layout leaves a dimension unbounded.
    static constexpr QSize kFallbackSize { 300, 100 };

    explicit Sparkline(QWidget* parent = nullptr);
    Sparkline(RealListPtr data, QColor lineColor, QColor pointColor, QWidget* parent = nullptr);
    ~Sparkline() override;

    // Builds a new painter from the list (held, not copied) and the colours,
    // and schedules a repaint only when that painter asks for one.
    void setData(RealListPtr data, QColor lineColor, QColor pointColor);
    // Null until the first setData().
    const SparklinePainter* sparklinePainter() const { return m_painter.get(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<SparklineGeometry::BlockSummary> m_summary;
    std::unique_ptr<SparklinePainter> m_painter;
};
