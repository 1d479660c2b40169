/*
 * Draws a card as a rounded rectangle with an optional border, press ripple and focus ring, and
 * paints its shadow onto the parent, since the shadow lies outside the card. An event filter on
 * the parent paints it, and each move, resize, show, hide or parent change makes the parent
 * repaint the old and new shadow areas. clicked() comes from a mouse release inside the card, from
 * Space or Enter, or from click(). The ripple is one animation, made on first use, driving
 * m_rippleProgress.
 */
#include "card.h"

#include "cardaccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVariantAnimation>

#include <cmath>

Card::Card(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // A function-local static runs this once per process, so only the first card constructed
    // installs the accessibility factory.
    static const bool accessible = [] {
        QAccessible::installFactory(&CardAccessible::factory);
        return true;
    }();
    Q_UNUSED(accessible);
}

void Card::click()
{
    if (!m_clickable)
        return;
    // A keyboard or screen reader press has no position, so the ripple starts from the middle.
    startRipple(QPointF(width() / 2.0, height() / 2.0));
    emit clicked();
}

void Card::setAccessibleValue(const QString& value)
{
    if (value == m_accessibleValue)
        return;
    m_accessibleValue = value;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value);
        QAccessible::updateAccessibility(&event);
    }
}

// The parent repaints where the shadow was: the base class only repaints
// under the card itself.
Card::~Card()
{
    updateShadowArea(geometry());
}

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
    // A null shadow stays null; otherwise it is rebuilt with its colour and elevation and the new
    // radius, which shapes its corners.
    if (!m_shadow.isNull())
        m_shadow = CardShadow(m_shadow.color(), m_radius, m_shadow.elevation());
    updateShadowArea(geometry());
    update();
}

void Card::setShadow(const QColor& color, qreal elevation)
{
    // The shadow's opacity is always 0.55, whatever alpha the given colour had.
    QColor soft = color;
    soft.setAlphaF(0.55);
    // The first update uses the old shadow's reach, the second the new one, so a smaller shadow
    // leaves no trace.
    updateShadowArea(geometry());
    m_shadow = CardShadow(soft, m_radius, elevation);
    watchParent();
    updateShadowArea(geometry());
}

void Card::watchParent()
{
    if (m_watchedParent == parentWidget())
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parentWidget();
    if (m_watchedParent && !m_shadow.isNull())
        m_watchedParent->installEventFilter(this);
}

void Card::updateShadowArea(const QRect& geometry)
{
    if (QWidget* parent = parentWidget(); parent && !m_shadow.isNull())
        parent->update(geometry.marginsAdded(m_shadow.reach()));
}

bool Card::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentAboutToChange:
        updateShadowArea(geometry());
        break;
    case QEvent::ParentChange:
        watchParent();
        updateShadowArea(geometry());
        break;
    case QEvent::Move:
        // The old area is the old position with the current size; a move does not change the size,
        // and a resize below likewise takes the current position with the old size.
        updateShadowArea(QRect(static_cast<QMoveEvent*>(event)->oldPos(), size()));
        updateShadowArea(geometry());
        break;
    case QEvent::Resize:
        updateShadowArea(QRect(pos(), static_cast<QResizeEvent*>(event)->oldSize()));
        updateShadowArea(geometry());
        break;
    case QEvent::Show:
    case QEvent::Hide:
        updateShadowArea(geometry());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool Card::eventFilter(QObject* watched, QEvent* event)
{
    // Runs just before the parent's own painting, which for the containers
    // cards sit in draws nothing over it.
    if (watched == m_watchedParent && event->type() == QEvent::Paint && !isHidden() && !m_shadow.isNull()) {
        // With elevation 10 the blur is 20 and the offset 4, so the area reaches 20 to each side,
        // 16 above and 24 below.
        const QRect area = geometry().marginsAdded(m_shadow.reach());
        const QRegion dirty = static_cast<QPaintEvent*>(event)->region();
        if (dirty.intersects(area)) {
            QPainter painter(m_watchedParent);
            // Painting is clipped to the region the parent repaints, so nothing outside it is
            // drawn over.
            painter.setClipRegion(dirty);
            m_shadow.paint(painter, geometry());
        }
    }
    return QWidget::eventFilter(watched, event);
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
    // The border is stroked centred on the outline, so insetting by half its width keeps it inside
    // the widget: a 5-pixel border moves the outline in by 2.5.
    const qreal inset = m_borderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath outline;
    outline.addRoundedRect(box, m_radius, m_radius);
    painter.fillPath(outline, m_color);

    if (m_clickable && (m_pressed || m_rippleProgress > 0 || hasFocus())) {
        painter.save();
        painter.setClipPath(outline);

        if (m_rippleProgress > 0) {
            // The diagonal: a circle of this radius from any point in the card, a corner included,
            // covers it at progress 1.
            const qreal reach = std::hypot(width(), height());
            // While held, the ripple stays at its full alpha of 70; after release it fades to 0 as
            // progress reaches 1.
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
    if (m_clickable && hasFocus()) {
        const qreal ring = focusRingWidth / 2;
        painter.setPen(QPen(QColor::fromRgba(focusRingColor), focusRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(ring, ring, -ring, -ring), m_radius, m_radius);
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
            // A ripple that ends while the card is held stays drawn until release.
            if (!m_pressed)
                m_rippleProgress = 0;
            update();
        });
    }
    // A new press restarts a running ripple from 0 at the new centre.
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
    // Releasing outside the card cancels the click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void Card::keyPressEvent(QKeyEvent* event)
{
    if (m_clickable
        && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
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
