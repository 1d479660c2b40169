#include "scaledtext.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr qreal referenceSize = 100.0;

QFont boldFont(const QFont& base, qreal pixelSize)
{
    QFont font = base;
    font.setWeight(QFont::Bold);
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
    m_maxPixelSize = size;
    update();
}

qreal ScaledText::fittingPixelSize(const QSizeF& box) const
{
    if (m_text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return 0;
    const QFontMetricsF metrics(boldFont(font(), referenceSize));
    const qreal textWidth = metrics.horizontalAdvance(m_text);
    const qreal textHeight = metrics.height();
    if (textWidth <= 0 || textHeight <= 0)
        return 0;
    qreal size = referenceSize * std::min(box.width() / textWidth, box.height() / textHeight);
    if (m_maxPixelSize > 0)
        size = std::min(size, m_maxPixelSize);
    return size;
}

QSize ScaledText::sizeHint() const
{
    const QFontMetrics metrics(boldFont(font(), 16));
    return { metrics.horizontalAdvance(m_text), metrics.height() };
}

void ScaledText::paintEvent(QPaintEvent*)
{
    const QRectF box = QRectF(rect()).adjusted(m_padding, m_padding, -m_padding, -m_padding);
    const qreal size = fittingPixelSize(box.size());
    if (size < 1)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Drawn at the reference size and scaled: the fit stays exact at any
    // fractional size, and every text shares the one font the fit was
    // measured with instead of loading a font of its own size (loading a
    // font is the dearest part of a first paint).
    const qreal scale = size / referenceSize;
    painter.translate(box.center());
    painter.scale(scale, scale);
    const QSizeF scaledBox = box.size() / scale;
    painter.setFont(boldFont(font(), referenceSize));
    painter.setPen(m_color);
    painter.drawText(QRectF(QPointF(-scaledBox.width() / 2, -scaledBox.height() / 2), scaledBox),
        Qt::AlignCenter | Qt::TextDontClip, m_text);
}
