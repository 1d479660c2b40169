#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

class QIcon;
class QPixmap;
class QSvgRenderer;

// Vector artwork from the resources, drawn as large as a box allows,
// keeping its proportions, centred. Each file is parsed once for the whole
// program and each drawing rendered once per box size and device pixel
// ratio, so repaints and repeated pictures cost a copy of pixels.
class SvgArtwork final {
public:
    SvgArtwork() = delete;

    static QSvgRenderer& renderer(const QString& path);
    // Where the picture lands inside a box of the given size.
    static QRectF fitted(const QString& path, const QSizeF& box);
    // The picture fitted into a transparent pixmap of the given size.
    static QPixmap pixmap(const QString& path, const QSize& box, qreal devicePixelRatio);
    // A square icon of the given size, sharp on the sharpest screen. Built
    // without the SVG icon engine, whose plugin would be loaded first.
    static QIcon icon(const QString& path, int size);
};
