#pragma once

#include "history/chartscale.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <utility>

class QRubberBand;
class QWidget;

// The history chart's zoom: the time range shown instead of the whole run,
// and the drag across the plot that chooses it, shown as a rubber band.
class ChartZoom final {
    Q_DISABLE_COPY_MOVE(ChartZoom)

public:
    // Shorter drags than this are clicks. A zoom into a shorter range shows
    // this much time around it: the frame a run's first minute gets, where
    // each reading (one a second) already has its own dot and the read-out
    // gives its exact time and values; a narrower frame shows nothing more.
    static constexpr int minimumDragPixels = 6;
    static constexpr qint64 minimumSpan = ChartScale::minimumTimeSpan; // ms

    // The rubber band is drawn on `viewport`.
    explicit ChartZoom(QWidget* viewport);

    std::optional<std::pair<double, double>> range() const { return m_range; }
    // Milliseconds since the epoch, in either order; widened to minimumSpan.
    void set(double from, double to);
    // Whether there was a zoom to leave.
    bool reset();
    // A zoom that no longer meets the run (after a reset) would show an
    // empty plot: it is dropped.
    void keepWithin(double first, double last);

    // The drag, in view coordinates within the plot `plot`: started by a
    // press inside it, followed by moves, ended by the release, which gives
    // the dragged stretch's ends (view x) when it was long enough for a zoom.
    bool press(const QPointF& position, const QRectF& plot);
    bool isDragging() const { return m_dragStart.has_value(); }
    void move(const QPointF& position, const QRectF& plot);
    std::optional<std::pair<qreal, qreal>> release(const QPointF& position, const QRectF& plot);
    void cancelDrag();

private:
    QRubberBand* m_rubberBand;
    std::optional<std::pair<double, double>> m_range;
    std::optional<qreal> m_dragStart; // view x where a drag began
};
