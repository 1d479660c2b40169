#pragma once

#include "app/screen.h"

#include <QRgb>

class Card;
class ParagraphView;
class PictureCard;
class RatioGrid;
class ScaledText;

// The product's picture, a short text on what CO2 does to people, and the
// product's web address. Nothing on it can be changed.
class About final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(About)

public:
    static inline const QString webDomain = QStringLiteral("verdalis.eu");
    static inline const QString webAddress = QStringLiteral("www.") + webDomain;
    static inline const QString picturePath = QStringLiteral(":/images/_verdalis.jpg");
    static const QString paragraph;

    static constexpr qreal cardRatio = 4.5 / 3.8;
    static constexpr qreal gridMargin = 30.0;
    static constexpr qreal spacing = 10.0;
    static constexpr qreal cardRadius = 20.0;
    static constexpr qreal textMargin = 20.0;
    // The theme's body text size, in logical pixels.
    static constexpr int paragraphPixelSize = 14;
    static constexpr int paragraphShare = 15;
    static constexpr int addressShare = 2;
    static constexpr qreal addressPadding = 5.0;
    static constexpr QRgb addressColor = 0xFFF44336;
    // The theme's lightest blue: a white card would hardly stand out from
    // the window's near-white background.
    static constexpr QRgb textCardColor = 0xFFE3F2FD;

    explicit About(QWidget* parent = nullptr);

    RatioGrid* grid() const { return m_grid; }
    PictureCard* pictureCard() const { return m_picture; }
    Card* textCard() const { return m_textCard; }
    ParagraphView* paragraphView() const { return m_paragraph; }
    ScaledText* address() const { return m_address; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    RatioGrid* m_grid = nullptr;
    PictureCard* m_picture = nullptr;
    Card* m_textCard = nullptr;
    ParagraphView* m_paragraph = nullptr;
    ScaledText* m_address = nullptr;
};
