/*
 * Builds a rounded, cover-scaled copy of the picture in device pixels and keeps it in the card.
 * Painting rebuilds that copy only when the card's pixel size or the screen's ratio differs from
 * the cached image's.
 */
#include "picturecard.h"

#include <QPainter>
#include <QPainterPath>

QRectF coverRect(const QSizeF& picture, const QRectF& box)
{
    if (picture.isEmpty())
        return {};
    // For example, a 400 x 200 picture in a 100 x 100 box becomes 200 x 100 at (-50, 0), so 50 is
    // cut from each side.
    const QSizeF size = picture.scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    return { box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height() };
}

QImage roundedPicture(const QImage& picture, const QSize& size, qreal radius, qreal devicePixelRatio)
{
    const QSize pixels = (QSizeF(size) * devicePixelRatio).toSize();
    // A card with no area gets a null image, which the paint then skips.
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The rounded outline first, as an anti-aliased alpha mask; the picture
    // then takes that alpha. A clip path alone would leave jagged corners.
    const QRectF box(QPointF(0, 0), QSizeF(pixels));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(box, radius * devicePixelRatio, radius * devicePixelRatio);
    // SourceIn keeps the picture's pixels only where the mask is, scaled by the mask's alpha.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(coverRect(picture.size(), box), picture);
    painter.end();
    // The ratio is set only after painting, so the drawing above works in raw device pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

PictureCard::PictureCard(const QString& path, QWidget* parent)
    : Card(parent)
    , m_picture(path)
{
}

void PictureCard::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_cache.size() != pixels || m_cache.devicePixelRatio() != ratio)
        m_cache = roundedPicture(m_picture, size(), radius(), ratio);
    if (m_cache.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_cache);
}
