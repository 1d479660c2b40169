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

// Below one value per column of device pixels, drawing every value is cheap
// and exact, and neighbouring dots may stand apart sideways, which the drawing
// per column takes as never happening.
constexpr double kValuesPerColumnToReduce = 1.0;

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

// Drawn one by one, the many anti-aliased dots of a dense trace each cover a
// partly covered edge pixel again, so that the edge comes out darker than one
// anti-aliased outline makes it. The exponent stands for how many dots pile
// up on such a pixel; it was fitted against the drawing of every dot, for
// traces of 3 to 2000 values per column.
double dotPileUp(double valuesPerColumn)
{
    return std::clamp(1.5 + 0.55 * std::log2(valuesPerColumn / 3.0), 1.5, 6.5);
}

std::array<QRgb, 256> pileUpLevels(const std::array<QRgb, 256>& levels, double pileUp)
{
    std::array<QRgb, 256> result {};
    for (std::size_t coverage = 0; coverage < levels.size(); ++coverage) {
        const double piled = 1.0 - std::pow(1.0 - static_cast<double>(coverage) / 255.0, pileUp);
        result[coverage] = levels[static_cast<std::size_t>(piled * 255.0 + 0.5)];
    }
    return result;
}

// Coverage from 0 to 1 as a level from 0 to 255.
unsigned level(double coverage)
{
    return static_cast<unsigned>(std::clamp(coverage, 0.0, 1.0) * 255.0 + 0.5);
}

// Draws the line's strokes and over them the dots' strokes onto a grid of
// device pixels whose top left corner is the canvas's, blended as QPainter
// blends a dot over the line. Strips of the grid go to the painter one after
// the other, so the buffer stays small whatever the canvas's width.
void drawStrokes(QPainter& painter, std::vector<SparklineGeometry::Capsule> lineStrokes, QRgb lineColor,
    std::vector<SparklineGeometry::Capsule> dotStrokes, QRgb pointColor, double dotPileUp, const QSize& grid,
    double scale)
{
    constexpr int kStripWidth = 64;
    SparklineGeometry::CoverageSweep line(std::move(lineStrokes), grid.height());
    SparklineGeometry::CoverageSweep dots(std::move(dotStrokes), grid.height());
    const auto lineLevels = coverageLevels(lineColor);
    const auto dotLevels = pileUpLevels(coverageLevels(pointColor), dotPileUp);
    QImage strip(kStripWidth, grid.height(), QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(scale);
    const auto stride = static_cast<std::size_t>(strip.bytesPerLine()) / sizeof(QRgb);
    const auto span
        = [](const SparklineGeometry::CoverageSweep::Rows& a, const SparklineGeometry::CoverageSweep::Rows& b) {
              if (a.top >= a.bottom)
                  return b;
              if (b.top >= b.bottom)
                  return a;
              return SparklineGeometry::CoverageSweep::Rows { std::min(a.top, b.top), std::max(a.bottom, b.bottom) };
          };

    for (int left = 0; left < grid.width(); left += kStripWidth) {
        strip.fill(Qt::transparent);
        auto* const pixels = reinterpret_cast<QRgb*>(strip.bits());
        int top = grid.height();
        int bottom = 0;
        const int width = std::min(kStripWidth, grid.width() - left);
        for (int x = 0; x < width; ++x) {
            const auto rows = span(line.next(), dots.next());
            const int from = rows.top;
            const int to = rows.bottom;
            if (from >= to)
                continue;
            top = std::min(top, from);
            bottom = std::max(bottom, to);
            for (int y = from; y < to; ++y) {
                const auto row = static_cast<std::size_t>(y);
                const QRgb dot = dotLevels[level(dots.column()[row])];
                const unsigned lineLevel = level(line.column()[row]);
                pixels[row * stride + static_cast<std::size_t>(x)]
                    = lineLevel == 0 ? dot : over(dot, lineLevels[lineLevel]);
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

SparklinePainter::SparklinePainter(
    RealListPtr data, QColor lineColor, QColor pointColor, std::shared_ptr<SparklineGeometry::BlockSummary> summary)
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

    // A no-op unless the list grew since this painter was made.
    m_summary->update(m_data);
    const Reduction reduced = reduceToColumns(*m_summary, frame, scale, m_pointSize);
    const auto toDevice = [scale](const QPointF& point) { return point * scale; };

    std::vector<Capsule> lineStrokes;
    // The dots are wider than the line, so where opaque dots run along the
    // line it cannot show; it only needs drawing across their gaps.
    if (m_pointColor.alpha() == 255) {
        for (const QLineF& segment : lineSegmentsBesideDots(reduced, frame))
            lineStrokes.push_back({ toDevice(segment.p1()), toDevice(segment.p2()), m_lineWidth / 2.0 * scale });
    } else {
        const auto line = columnPolyline(reduced.columns, frame);
        lineStrokes.reserve(line.size());
        for (std::size_t i = 1; i < line.size(); ++i)
            lineStrokes.push_back({ toDevice(line[i - 1]), toDevice(line[i]), m_lineWidth / 2.0 * scale });
    }
    std::vector<Capsule> dotStrokes;
    const auto segments = dotSegments(reduced.dotStretches, frame);
    dotStrokes.reserve(segments.size());
    for (const QLineF& segment : segments)
        dotStrokes.push_back({ toDevice(segment.p1()), toDevice(segment.p2()), m_pointSize / 2.0 * scale });

    const QSize grid(
        static_cast<int>(std::ceil(size.width() * scale)), static_cast<int>(std::ceil(size.height() * scale)));
    drawStrokes(painter, std::move(lineStrokes), m_lineColor.rgba(), std::move(dotStrokes), m_pointColor.rgba(),
        dotPileUp(static_cast<double>(m_data->size()) / columns), grid, scale);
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
    auto next
        = std::make_unique<SparklinePainter>(std::move(data), std::move(lineColor), std::move(pointColor), m_summary);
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
