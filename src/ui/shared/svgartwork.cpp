/*
 * Parses each SVG once into a renderer kept for the program's lifetime. It computes where a
 * picture lands when fitted and centred in a box, and renders that into a transparent pixmap.
 * Pixmaps are stored in QPixmapCache under a key built from the path, box size and device pixel
 * ratio, so a repeat asks only for a lookup. icon wraps one such pixmap.
 */
#include "svgartwork.h"

#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

QSvgRenderer& SvgArtwork::renderer(const QString& path)
{
    static QHash<QString, std::shared_ptr<QSvgRenderer>> parsed;
    // operator[] inserts an empty pointer on a path's first use, and the check below fills it
    // once.
    std::shared_ptr<QSvgRenderer>& renderer = parsed[path];
    if (!renderer)
        renderer = std::make_shared<QSvgRenderer>(path);
    return *renderer;
}

QRectF SvgArtwork::fitted(const QString& path, const QSizeF& box)
{
    QSizeF picture = renderer(path).defaultSize();
    if (picture.isEmpty() || box.isEmpty())
        return {};
    // For example, a 24 × 12 picture in a 48 × 48 box becomes 48 × 24, placed 12 down.
    picture.scale(box, Qt::KeepAspectRatio);
    return { (box.width() - picture.width()) / 2.0, (box.height() - picture.height()) / 2.0, picture.width(),
        picture.height() };
}

QPixmap SvgArtwork::pixmap(const QString& path, const QSize& box, qreal devicePixelRatio)
{
    const QString key
        = QStringLiteral("svg:%1:%2x%3@%4").arg(path).arg(box.width()).arg(box.height()).arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // Sized in device pixels, rounded up: a 25 × 25 box at ratio 1.5 needs 38 × 38.
    pixmap = QPixmap(
        QSize(int(std::ceil(box.width() * devicePixelRatio)), int(std::ceil(box.height() * devicePixelRatio))));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    const QRectF target = fitted(path, box);
    if (!target.isEmpty()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer(path).render(&painter, target);
    }
    // QPixmapCache may evict entries later; a miss simply renders again.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QIcon SvgArtwork::icon(const QString& path, int size)
{
    // QGuiApplication::devicePixelRatio is the highest ratio among the screens.
    return QIcon(pixmap(path, QSize(size, size), qGuiApp->devicePixelRatio()));
}
