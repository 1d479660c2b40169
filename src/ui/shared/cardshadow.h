#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QRect>

class QPainter;

// The soft shadow under a rounded card, drawn from a small nine-patch image
// that is blurred once per look and device pixel ratio and then only
// stretched. A blur effect on the card itself would render the card and its
// children offscreen and blur them again at every repaint of any of them.
class CardShadow {
public:
    CardShadow() = default;
    CardShadow(const QColor& color, qreal radius, qreal elevation);

    bool isNull() const { return m_elevation <= 0; }
    QColor color() const { return m_color; }
    qreal elevation() const { return m_elevation; }

    // How far the shadow reaches beyond the card on each side.
    QMargins reach() const;
    // Paints the shadow of a card with the given geometry (in the painter's
    // coordinates), at the resolution of the painter's device.
    void paint(QPainter& painter, const QRect& card) const;

private:
    QPixmap ninePatch(qreal devicePixelRatio) const;
    QImage blackNinePatch(qreal devicePixelRatio) const;
    int blur() const;
    int offset() const;
    int border() const;

    QColor m_color;
    qreal m_radius = 0;
    qreal m_elevation = 0;
};
