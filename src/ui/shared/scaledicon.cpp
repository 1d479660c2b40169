/*
 * Paints an SVG fitted and centred in the widget, using SvgArtwork's cached pixmap of the widget's
 * full size. If the fitted rectangle is empty, nothing is painted.
 */
#include "scaledicon.h"

#include "svgartwork.h"

#include <QPainter>
#include <QPixmap>

ScaledIcon::ScaledIcon(const QString& path, QWidget* parent)
    : QWidget(parent)
    , m_path(path)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Clicks pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF ScaledIcon::pictureRect() const
{
    return SvgArtwork::fitted(m_path, size());
}

void ScaledIcon::paintEvent(QPaintEvent*)
{
    if (pictureRect().isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, SvgArtwork::pixmap(m_path, size(), devicePixelRatioF()));
}
