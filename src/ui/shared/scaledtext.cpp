/*
 * Draws one bold line of text scaled to fill its padded box. Every size is derived from
 * measurements in one bold font at referenceSize and scales linearly from there. fillSize gives
 * the filling size, fittingPixelSize applies the cap, and drawnPixelSize raises it to a floor when
 * a part may be elided. shownText then cuts that part so the text fits at the raised size.
 * paintEvent draws in the reference font under a painter scale.
 */
#include "scaledtext.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// Text measures scale in proportion to pixel size, so one measurement at this size serves every
// size.
constexpr qreal referenceSize = 100.0;

QFont boldFont(const QFont& base, qreal pixelSize)
{
    QFont font = base;
    font.setWeight(QFont::Bold);
    // Rounded to whole pixels and kept at least 1, the smallest pixel size QFont accepts.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    return font;
}

} // namespace

ScaledText::ScaledText(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Trimmed so the blanks that set the scale are not read out.
    setAccessibleName(text.trimmed());
}

void ScaledText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text.trimmed());
    update();
}

void ScaledText::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ScaledText::setPadding(qreal padding)
{
    m_padding = padding;
    update();
}

void ScaledText::setMaximumPixelSize(qreal size)
{
    if (size == m_maxPixelSize)
        return;
    m_maxPixelSize = size;
    update();
}

qreal ScaledText::fillSize(const QSizeF& box) const
{
    if (m_text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return 0;
    const QFontMetricsF metrics(boldFont(font(), referenceSize));
    const qreal textWidth = metrics.horizontalAdvance(m_text);
    const qreal textHeight = metrics.height();
    if (textWidth <= 0 || textHeight <= 0)
        return 0;
    // The tighter of the two ratios decides. For example, text 400 wide and 120 high at size 100,
    // in a 200 × 90 box, gets min(0.5, 0.75) × 100 = 50 pixels.
    return referenceSize * std::min(box.width() / textWidth, box.height() / textHeight);
}

qreal ScaledText::fittingPixelSize(const QSizeF& box) const
{
    const qreal size = fillSize(box);
    // A cap of 0 or less means no cap.
    return m_maxPixelSize > 0 ? std::min(size, m_maxPixelSize) : size;
}

qreal ScaledText::fillingPixelSize() const
{
    return fillSize(textBox().size());
}

void ScaledText::setElidable(qsizetype from, qsizetype length, qreal minimumShare)
{
    // Both are clamped into the text: a start of 8 in a 5-character text becomes 5, and the length
    // then becomes 0, which turns elision off.
    m_elideFrom = std::clamp<qsizetype>(from, 0, m_text.size());
    m_elideLength = std::clamp<qsizetype>(length, 0, m_text.size() - m_elideFrom);
    m_minimumShare = minimumShare;
    update();
}

QRectF ScaledText::textBox() const
{
    return QRectF(contentsRect()).adjusted(m_padding, m_padding, -m_padding, -m_padding);
}

qreal ScaledText::drawnPixelSize(const QSizeF& box) const
{
    const qreal size = fittingPixelSize(box);
    if (m_elideLength == 0 || size <= 0)
        return size;
    const QFontMetricsF metrics(boldFont(font(), referenceSize));
    // The floor is minimumShare of the size that fills the box's height alone. With box height 60,
    // a reference line height of 120 and a share of 0.6: 100 × 60 / 120 × 0.6 = 30.
    qreal floor = referenceSize * box.height() / metrics.height() * m_minimumShare;
    if (m_maxPixelSize > 0)
        floor = std::min(floor, m_maxPixelSize);
    return std::max(size, floor);
}

QString ScaledText::shownText(const QSizeF& box) const
{
    const qreal size = drawnPixelSize(box);
    // If the size was not raised above the fit, the whole text already fits and nothing is cut.
    if (m_elideLength == 0 || size <= 0 || size <= fittingPixelSize(box))
        return m_text;
    // Measured at the reference size, in which the box is this wide.
    const QFontMetricsF metrics(boldFont(font(), referenceSize));
    // The box width in reference units: a box 200 wide drawn at size 40 is 500 wide at size 100.
    const qreal width = box.width() * referenceSize / size;
    const QString head = m_text.left(m_elideFrom);
    const QString tail = m_text.mid(m_elideFrom + m_elideLength);
    // What the elidable part may take once the fixed head and tail are placed. A negative room is
    // clamped to zero.
    const qreal room = width - metrics.horizontalAdvance(head) - metrics.horizontalAdvance(tail);
    const QString cut
        = metrics.elidedText(m_text.mid(m_elideFrom, m_elideLength), Qt::ElideMiddle, std::max<qreal>(room, 0));
    return head + cut + tail;
}

QSize ScaledText::sizeHint() const
{
    const QFontMetrics metrics(boldFont(font(), 16));
    // A fixed 16-pixel measure, independent of any box, for layouts to start from.
    return { metrics.horizontalAdvance(m_text), metrics.height() };
}

void ScaledText::paintEvent(QPaintEvent*)
{
    const QRectF box = textBox();
    const qreal size = drawnPixelSize(box.size());
    // Below one pixel nothing is drawn. This covers the 0 returned for empty text or an empty box.
    if (size < 1)
        return;
    const QString text = shownText(box.size());
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Drawn at the reference size and scaled: the fit stays exact at any
    // fractional size, and every text shares the one font the fit was
    // measured with instead of loading a font of its own size (loading a
    // font is the dearest part of a first paint).
    const qreal scale = size / referenceSize;
    painter.translate(box.center());
    painter.scale(scale, scale);
    // The box in reference units, centred on the origin that translate moved to the box's centre.
    const QSizeF scaledBox = box.size() / scale;
    painter.setFont(boldFont(font(), referenceSize));
    painter.setPen(m_color);
    painter.drawText(QRectF(QPointF(-scaledBox.width() / 2, -scaledBox.height() / 2), scaledBox),
        Qt::AlignCenter | Qt::TextDontClip, text);
}
