#include "card.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

Card::Card(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent, false); }

void Card::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void Card::setRadius(qreal radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    update();
}

void Card::setShadow(const QColor& color, qreal elevation)
{
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(shadow);
    }
    QColor soft = color;
    soft.setAlphaF(0.55);
    shadow->setColor(soft);
    shadow->setBlurRadius(elevation * 2.0);
    shadow->setOffset(0, elevation * 0.4);
}

void Card::setBorder(const QColor& color, qreal width)
{
    m_borderColor = color;
    m_borderWidth = width;
    update();
}

void Card::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
}

void Card::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = m_borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath outline;
    outline.addRoundedRect(box, m_radius, m_radius);
    painter.fillPath(outline, m_color);

    if (m_clickable && (m_pressed || m_rippleProgress > 0 || hasFocus())) {
        painter.save();
        painter.setClipPath(outline);
        if (hasFocus() && !m_pressed)
            painter.fillPath(outline, QColor(255, 255, 255, 36));
        if (m_rippleProgress > 0) {
            const qreal reach = std::hypot(width(), height());
            const qreal fade = m_pressed ? 1.0 : 1.0 - m_rippleProgress;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, int(70 * fade)));
            painter.drawEllipse(m_rippleCentre, reach * m_rippleProgress, reach * m_rippleProgress);
        }
        painter.restore();
    }
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
    }
}

void Card::startRipple(const QPointF& centre)
{
    m_rippleCentre = centre;
    if (!m_ripple) {
        m_ripple = new QVariantAnimation(this);
        m_ripple->setStartValue(0.0);
        m_ripple->setEndValue(1.0);
        m_ripple->setDuration(450);
        m_ripple->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_ripple, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_rippleProgress = value.toReal();
            update();
        });
        connect(m_ripple, &QVariantAnimation::finished, this, [this] {
            if (!m_pressed)
                m_rippleProgress = 0;
            update();
        });
    }
    m_ripple->stop();
    m_ripple->start();
}

void Card::mousePressEvent(QMouseEvent* event)
{
    if (!m_clickable || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    startRipple(event->position());
}

void Card::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_clickable || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (m_ripple && m_ripple->state() != QAbstractAnimation::Running)
        m_rippleProgress = 0;
    update();
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void Card::keyPressEvent(QKeyEvent* event)
{
    if (m_clickable && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        startRipple(QPointF(width() / 2.0, height() / 2.0));
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Card::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void Card::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}
