#include "cardshadow.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRegion>
#include <qdrawutil.h>

#include <cmath>

CardShadow::CardShadow(const QColor& color, qreal radius, qreal elevation)
    : m_color(color)
    , m_radius(radius)
    , m_elevation(elevation)
{
}

// A card floating `elevation` pixels high casts a shadow blurred over twice
// that and dropped by four tenths of it.
int CardShadow::blur() const
{
    return int(std::ceil(m_elevation * 2.0));
}

int CardShadow::offset() const
{
    return int(std::round(m_elevation * 0.4));
}

// The nine-patch's fixed border inside the card: past it the shadow is flat
// along each edge, so the middle may be stretched freely.
int CardShadow::border() const
{
    return int(std::ceil(m_radius)) + blur() + offset() + 1;
}

QMargins CardShadow::reach() const
{
    if (isNull())
        return {};
    const int spread = blur();
    return { spread, spread - offset(), spread, spread + offset() };
}

QPixmap CardShadow::ninePatch(qreal devicePixelRatio) const
{
    const QString shape
        = QStringLiteral("co2-card-shadow:%1:%2:%3").arg(m_radius).arg(m_elevation).arg(devicePixelRatio);
    const QString key = shape + QLatin1Char(':') + QString::number(m_color.rgba(), 16);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    // Cards of one shape in several colours share one blurred shadow, in
    // black; each colour only tints a copy of it.
    QPixmap black;
    if (!QPixmapCache::find(shape, &black)) {
        black = QPixmap::fromImage(blackNinePatch(devicePixelRatio));
        QPixmapCache::insert(shape, black);
    }
    cached = black.copy();
    {
        QPainter painter(&cached);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(cached.rect(), m_color);
    }
    QPixmapCache::insert(key, cached);
    return cached;
}

QImage CardShadow::blackNinePatch(qreal devicePixelRatio) const
{
    // A card just big enough to have flat edges, with Qt's own drop shadow,
    // laid out in device pixels. The effect paints the card over its shadow;
    // cast one image width to the side, the shadow is taken alone.
    const qreal scale = devicePixelRatio;
    const int side = 2 * border() + 2;
    const QMargins around = reach();
    const QSize patch = QSize(side + around.left() + around.right(), side + around.top() + around.bottom()) * scale;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(around.left() * scale, around.top() * scale, side * scale, side * scale),
        m_radius * scale, m_radius * scale);
    QGraphicsScene scene;
    auto* card = scene.addPath(shape, Qt::NoPen, Qt::black);
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(blur() * scale);
    shadow->setOffset(patch.width(), offset() * scale);
    card->setGraphicsEffect(shadow);
    const QRect both(0, 0, 2 * patch.width(), patch.height());
    scene.setSceneRect(both);
    QImage rendered(both.size(), QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
        QPainter painter(&rendered);
        scene.render(&painter, QRectF(both), QRectF(both));
    }
    return rendered.copy(QRect(QPoint(patch.width(), 0), patch));
}

void CardShadow::paint(QPainter& painter, const QRect& card) const
{
    const qreal devicePixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (isNull() || card.isEmpty())
        return;
    const QMargins around = reach();
    const int inside = border();
    const QMargins fixed(
        around.left() + inside, around.top() + inside, around.right() + inside, around.bottom() + inside);
    const QRect target = card.marginsAdded(around);
    // Only the ring around the card shows: the card covers the rest, all of
    // it but its rounded corners, so the inside is never painted.
    const int corner = int(std::ceil(m_radius)) + 1;
    QRegion ring(target);
    ring -= QRegion(card.adjusted(corner, 0, -corner, 0));
    ring -= QRegion(card.adjusted(0, corner, 0, -corner));
    painter.save();
    painter.setClipRegion(ring, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The image is in device pixels, the target in logical ones.
    const QPixmap patch = ninePatch(devicePixelRatio);
    if (target.width() < fixed.left() + fixed.right() || target.height() < fixed.top() + fixed.bottom()) {
        // Smaller than the patch's corners: shrink the whole image instead.
        painter.drawPixmap(target, patch);
    } else {
        qDrawBorderPixmap(&painter, target, fixed, patch, patch.rect(), fixed * devicePixelRatio);
    }
    painter.restore();
}
