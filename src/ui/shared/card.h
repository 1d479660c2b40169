#pragma once

#include "cardshadow.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// A card: a rounded rectangle in its colour, raised by a soft shadow. A
// clickable card shows a ripple from where it was pressed, and answers the
// mouse, a tap and the keyboard (Space, Enter).
class Card : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Card)

public:
    explicit Card(QWidget* parent = nullptr);
    ~Card() override;

    void setColor(const QColor& color);
    void setRadius(qreal radius);
    // Elevation in logical pixels: how far the card seems to float.
    void setShadow(const QColor& color, qreal elevation);
    void setBorder(const QColor& color, qreal width);
    void setClickable(bool clickable);

    QColor color() const { return m_color; }
    qreal radius() const { return m_radius; }
    bool isClickable() const { return m_clickable; }
    // What a press does (the keyboard's, a screen reader's): clicked().
    void click();

    // The value a screen reader reads with the card's name ("612 ppm").
    void setAccessibleValue(const QString& value);
    QString accessibleValue() const { return m_accessibleValue; }

    // The keyboard focus ring: dark, at least 3:1 against every card colour
    // and the screens' background.
    static constexpr QRgb focusRingColor = 0xFF212121;
    static constexpr qreal focusRingWidth = 3.0;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startRipple(const QPointF& centre);
    // The shadow lies outside the card, so its parent paints it, under
    // every card: watching the parent's paint events does that.
    void watchParent();
    void updateShadowArea(const QRect& geometry);

    CardShadow m_shadow;
    QPointer<QWidget> m_watchedParent;

    QColor m_color = Qt::white;
    QColor m_borderColor;
    qreal m_borderWidth = 0;
    qreal m_radius = 7.0;
    bool m_clickable = false;
    QString m_accessibleValue;
    bool m_pressed = false;
    QPointF m_rippleCentre;
    qreal m_rippleProgress = 0; // 0 none, up to 1 when the ripple covers the card
    QVariantAnimation* m_ripple = nullptr;
};
