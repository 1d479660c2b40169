#include "sparkline/wykres.h"

#include "sparkline/sparklinegeometry.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <cmath>
#include <utility>

namespace {

// Below this many values per column of device pixels, drawing every value is
// cheap enough, and the dots may still stand apart where the per-column
// capsules would join them.
constexpr double kValuesPerColumnToReduce = 2.0;

QPen linePen(const QColor& color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen dotPen(const QColor& color, double size)
{
    return QPen(color, size, Qt::SolidLine, Qt::RoundCap);
}

// How wide one unit of the canvas is in device pixels, counting both the
// device's pixel ratio and any scale the caller set on the painter.
double devicePixelsPerUnit(const QPainter& painter)
{
    const QTransform transform = painter.deviceTransform();
    const double scale = std::hypot(transform.m11(), transform.m12());
    if (std::isfinite(scale) && scale > 0.0)
        return scale;
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace

SparklinePainter::SparklinePainter(RealListPtr data, QColor lineColor, QColor pointColor)
    : m_data(std::move(data))
    , m_lineColor(std::move(lineColor))
    , m_pointColor(std::move(pointColor))
{
    const auto extent = m_data ? SparklineGeometry::foldExtent(*m_data) : SparklineGeometry::foldExtent({});
    m_max = extent.max;
    m_min = extent.min;
}

void SparklinePainter::paint(QPainter& painter, const QSizeF& size) const
{
    using namespace SparklineGeometry;
    if (!m_data || m_data->empty())
        return;
    const RealList& values = *m_data;
    const Frame frame(size, values.size(), { m_min, m_max }, m_lineWidth);
    if (!frame.hasFinitePositions())
        return;

    const double scale = devicePixelsPerUnit(painter);
    const auto columns = static_cast<double>(columnCount(size.width(), scale));
    // An infinite value leaves a finite frame but positions that are not, and
    // only the drawing of every value knows to leave those out.
    const bool reducible = std::isfinite(m_min) && std::isfinite(m_max) && frame.dx() > 0.0;
    if (!reducible || static_cast<double>(values.size()) < kValuesPerColumnToReduce * columns) {
        paintEveryValue(painter, size);
        return;
    }

    const auto reduced = reduceToColumns(values, frame, scale);
    const auto line = columnPolyline(reduced, frame);
    std::vector<QLineF> spans;
    std::vector<QPointF> dots;
    for (const QLineF& span : columnDotSpans(reduced, frame)) {
        // A zero-length line is not reliably capped, so a column whose values
        // are all equal gets its dot as a point.
        if (span.p1() == span.p2())
            dots.push_back(span.p1());
        else
            spans.push_back(span);
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(m_lineColor, m_lineWidth));
    painter.drawPolyline(line.data(), static_cast<int>(line.size()));
    painter.setPen(dotPen(m_pointColor, m_pointSize));
    painter.drawLines(spans.data(), static_cast<int>(spans.size()));
    painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
    painter.restore();
}

void SparklinePainter::paintEveryValue(QPainter& painter, const QSizeF& size) const
{
    using namespace SparklineGeometry;
    if (!m_data || m_data->empty())
        return;
    const Frame frame(size, m_data->size(), { m_min, m_max }, m_lineWidth);
    if (!frame.hasFinitePositions())
        return;

    std::vector<QPointF> dots = points(*m_data, frame);
    std::erase_if(dots, [](const QPointF& point) { return !isFinite(point); });
    if (dots.empty())
        return;
    QPainterPath path;
    path.moveTo(dots.front());
    for (std::size_t i = 1; i < dots.size(); ++i)
        path.lineTo(dots[i]);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.strokePath(path, linePen(m_lineColor, m_lineWidth));
    painter.setPen(dotPen(m_pointColor, m_pointSize));
    painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
    painter.restore();
}

bool SparklinePainter::shouldRepaint(const SparklinePainter& old) const
{
    return m_data != old.m_data || m_lineWidth != old.m_lineWidth || m_lineColor != old.m_lineColor
        || m_pointSize != old.m_pointSize || m_pointColor != old.m_pointColor;
}

Sparkline::Sparkline(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

Sparkline::Sparkline(RealListPtr data, QColor lineColor, QColor pointColor, QWidget* parent)
    : Sparkline(parent)
{
    setData(std::move(data), std::move(lineColor), std::move(pointColor));
}

Sparkline::~Sparkline() = default;

void Sparkline::setData(RealListPtr data, QColor lineColor, QColor pointColor)
{
    auto next = std::make_unique<SparklinePainter>(std::move(data), std::move(lineColor), std::move(pointColor));
    const bool repaint = !m_painter || next->shouldRepaint(*m_painter);
    m_painter = std::move(next);
    if (repaint)
        update();
}

QSize Sparkline::sizeHint() const
{
    return kFallbackSize;
}

void Sparkline::paintEvent(QPaintEvent*)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    m_painter->paint(painter, QSizeF(size()));
}
