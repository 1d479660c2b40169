#include "sparkline/wykres.h"

#include "sparkline/blocksummary.h"
#include "sparkline/coverage.h"
#include "sparkline/sparklinegeometry.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <array>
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

// A colour at each level of coverage, premultiplied as the image stores it.
std::array<QRgb, 256> coverageLevels(QRgb color)
{
    std::array<QRgb, 256> levels {};
    for (unsigned coverage = 0; coverage < levels.size(); ++coverage) {
        const unsigned alpha = (static_cast<unsigned>(qAlpha(color)) * coverage + 127) / 255;
        levels[coverage] = qPremultiply(qRgba(qRed(color), qGreen(color), qBlue(color), static_cast<int>(alpha)));
    }
    return levels;
}

// Source-over of two premultiplied colours, as QPainter blends a dot over the line.
QRgb over(QRgb top, QRgb bottom)
{
    const int rest = 255 - qAlpha(top);
    if (rest == 0)
        return top;
    const auto blend = [rest](int t, int b) { return t + (b * rest + 127) / 255; };
    return qRgba(blend(qRed(top), qRed(bottom)), blend(qGreen(top), qGreen(bottom)), blend(qBlue(top), qBlue(bottom)),
        blend(qAlpha(top), qAlpha(bottom)));
}

unsigned level(double coverage)
{
    return static_cast<unsigned>(std::clamp(coverage, 0.0, 1.0) * 255.0 + 0.5);
}

// Draws the line's strokes and over them the dots' strokes, in the colours
// blended as QPainter blends a dot over the line, onto a grid of device
// pixels whose top left corner is the canvas's. The strips keep the buffer
// small whatever the canvas's width.
void drawStrokes(QPainter& painter, std::vector<SparklineGeometry::Capsule> lineStrokes, QRgb lineColor,
    std::vector<SparklineGeometry::Capsule> dotStrokes, QRgb pointColor, const QSize& grid, double scale)
{
    constexpr int kStripWidth = 64;
    SparklineGeometry::CoverageSweep line(std::move(lineStrokes), grid.height());
    SparklineGeometry::CoverageSweep dots(std::move(dotStrokes), grid.height());
    const auto lineLevels = coverageLevels(lineColor);
    const auto dotLevels = coverageLevels(pointColor);
    QImage strip(kStripWidth, grid.height(), QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(scale);
    auto* const pixels = reinterpret_cast<QRgb*>(strip.bits());
    const auto stride = static_cast<std::size_t>(strip.bytesPerLine()) / sizeof(QRgb);

    for (int left = 0; left < grid.width(); left += kStripWidth) {
        strip.fill(Qt::transparent);
        int top = grid.height();
        int bottom = 0;
        const int width = std::min(kStripWidth, grid.width() - left);
        for (int x = 0; x < width; ++x) {
            const auto lineRows = line.next();
            const auto dotRows = dots.next();
            const int from = std::min(lineRows.top, dotRows.top);
            const int to = std::max(lineRows.bottom, dotRows.bottom);
            if (from >= to)
                continue;
            top = std::min(top, from);
            bottom = std::max(bottom, to);
            for (int y = from; y < to; ++y) {
                const auto row = static_cast<std::size_t>(y);
                pixels[row * stride + static_cast<std::size_t>(x)]
                    = over(dotLevels[level(dots.column()[row])], lineLevels[level(line.column()[row])]);
            }
        }
        if (top < bottom)
            painter.drawImage(QPointF(left / scale, top / scale), strip, QRectF(0, top, width, bottom - top));
    }
}

} // namespace

SparklinePainter::SparklinePainter(RealListPtr data, QColor lineColor, QColor pointColor)
    : SparklinePainter(std::move(data), std::move(lineColor), std::move(pointColor),
        std::make_shared<SparklineGeometry::BlockSummary>())
{
}

SparklinePainter::SparklinePainter(RealListPtr data, QColor lineColor, QColor pointColor,
    std::shared_ptr<SparklineGeometry::BlockSummary> summary)
    : m_data(std::move(data))
    , m_lineColor(std::move(lineColor))
    , m_pointColor(std::move(pointColor))
    , m_summary(summary ? std::move(summary) : std::make_shared<SparklineGeometry::BlockSummary>())
{
    // Folding the summary's blocks gives what folding the values one by one
    // gives, without reading the ones an earlier painter has summarised.
    m_summary->update(m_data);
    const SparklineGeometry::Extent extent = m_summary->extent();
    m_max = extent.max;
    m_min = extent.min;
}

void SparklinePainter::paint(QPainter& painter, const QSizeF& size) const
{
    using namespace SparklineGeometry;
    if (!m_data || m_data->empty())
        return;
    const Frame frame(size, m_data->size(), { m_min, m_max }, m_lineWidth);
    if (!frame.hasFinitePositions())
        return;

    const double scale = devicePixelsPerUnit(painter);
    const auto columns = static_cast<double>(columnCount(size.width(), scale));
    // An infinite value leaves a finite frame but positions that are not, and
    // only the drawing of every value knows to leave those out.
    const bool reducible = std::isfinite(m_min) && std::isfinite(m_max) && frame.dx() > 0.0;
    if (!reducible || static_cast<double>(m_data->size()) < kValuesPerColumnToReduce * columns) {
        paintEveryValue(painter, size);
        return;
    }

    m_summary->update(m_data);
    const auto reduced = reduceToColumns(*m_summary, frame, scale);
    const auto toDevice = [scale](const QPointF& point) { return point * scale; };

    std::vector<Capsule> lineStrokes;
    const auto line = columnPolyline(reduced, frame);
    lineStrokes.reserve(line.size());
    for (std::size_t i = 1; i < line.size(); ++i)
        lineStrokes.push_back({ toDevice(line[i - 1]), toDevice(line[i]), m_lineWidth / 2.0 * scale });
    std::vector<Capsule> dotStrokes;
    dotStrokes.reserve(reduced.size());
    for (const QLineF& span : columnDotSpans(reduced, frame))
        dotStrokes.push_back({ toDevice(span.p1()), toDevice(span.p2()), m_pointSize / 2.0 * scale });

    const QSize grid(static_cast<int>(std::ceil(size.width() * scale)), static_cast<int>(std::ceil(size.height() * scale)));
    drawStrokes(painter, std::move(lineStrokes), m_lineColor.rgba(), std::move(dotStrokes), m_pointColor.rgba(), grid, scale);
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
    , m_summary(std::make_shared<SparklineGeometry::BlockSummary>())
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
    auto next = std::make_unique<SparklinePainter>(
        std::move(data), std::move(lineColor), std::move(pointColor), m_summary);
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
