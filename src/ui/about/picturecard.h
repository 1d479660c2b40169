#pragma once

#include "shared/card.h"

#include <QImage>

// Where a picture goes to cover a box: scaled, keeping its proportions, until
// it fills the box, and centred, so that what sticks out is cut evenly.
QRectF coverRect(const QSizeF& picture, const QRectF& box);

// The picture covering a box of this logical size, with its corners rounded
// and anti-aliased (alpha at the edges), at the device pixel ratio given.
QImage roundedPicture(const QImage& picture, const QSize& size, qreal radius, qreal devicePixelRatio);

// A card that is a picture, clipped to the card's rounded outline.
class PictureCard final : public Card {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureCard)

public:
    explicit PictureCard(const QString& path, QWidget* parent = nullptr);

    QImage picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    // Scaling a large picture smoothly is slow; it is done again only when
    // the size or the screen changes.
    QImage m_cache;
};
