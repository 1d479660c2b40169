/*
 * Draws and animates an on/off switch. SwitchGeometry scales a design box uniformly to fit the
 * widget, centres it, and places the track, thumb and halo inside. ToggleSwitch, a checkable
 * button, keeps a thumb position from 0 (off) to 1 (on). A 160 ms animation moves it on each
 * toggle, and paintEvent mixes every colour by that position. Clicks count only inside the design
 * box, and a focus halo shows only for keyboard focus.
 */
#include "toggleswitch.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// Design-box measures, in the units of SwitchGeometry's 60 x 40 box.
constexpr qreal trackWidth = 34.0;
constexpr qreal trackHeight = 14.0;
constexpr qreal thumbDiameter = 20.0;
constexpr qreal haloDiameter = 40.0;

constexpr QRgb offTrackColor = 0x52000000;
constexpr int onTrackAlpha = 0x80;
constexpr int focusHaloAlpha = 0x38;
constexpr int hoverHaloAlpha = 0x14;
constexpr int pressedHaloAlpha = 0x30;
constexpr int animationMs = 160;

QColor mix(const QColor& from, const QColor& to, qreal t)
{
    // Linear per channel, alpha included: t = 0 gives from, t = 1 gives to, and 0.5 gives the
    // halfway colour.
    const auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
        lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace

QPointF SwitchGeometry::thumbCentre(qreal position) const
{
    // The thumb centre travels between the centres of the track's rounded ends, each inset by half
    // the track height. At scale 1 the 34 × 14 track gives a travel of 20, and position 0.5 lands
    // at the midpoint.
    const qreal left = track.left() + track.height() / 2;
    const qreal right = track.right() - track.height() / 2;
    return { left + (right - left) * position, track.center().y() };
}

SwitchGeometry SwitchGeometry::fit(const QSizeF& size)
{
    SwitchGeometry g;
    // The smaller ratio keeps the whole box inside the widget; a size of zero or less gives scale
    // 0.
    g.scale = std::max<qreal>(0.0, std::min(size.width() / designWidth, size.height() / designHeight));
    const QSizeF box(designWidth * g.scale, designHeight * g.scale);
    g.box = QRectF(QPointF((size.width() - box.width()) / 2, (size.height() - box.height()) / 2), box);
    const QSizeF track(trackWidth * g.scale, trackHeight * g.scale);
    g.track = QRectF(g.box.center() - QPointF(track.width() / 2, track.height() / 2), track);
    // At scale 2 the track is 68 × 28, the thumb radius 20 and the halo radius 40. The thumb
    // overhangs the track, whose height is only 14 at scale 1.
    g.thumbRadius = thumbDiameter / 2 * g.scale;
    g.haloRadius = haloDiameter / 2 * g.scale;
    return g;
}

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    // Being checkable makes a click flip the state and emit toggled.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Without WA_Hover, entering and leaving would not repaint, and the hover halo would lag.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation frame moves the thumb and repaints.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_position = value.toReal();
        update();
    });
    // Every change of the checked state goes through moveThumb: a click, a key or setChecked.
    connect(this, &QAbstractButton::toggled, this, &ToggleSwitch::moveThumb);
}

void ToggleSwitch::setOnColor(const QColor& color)
{
    if (color == m_onColor)
        return;
    m_onColor = color;
    update();
}

void ToggleSwitch::setOffThumbColor(const QColor& color)
{
    if (color == m_offThumbColor)
        return;
    m_offThumbColor = color;
    update();
}

QSize ToggleSwitch::sizeHint() const
{
    return { int(SwitchGeometry::designWidth), int(SwitchGeometry::designHeight) };
}

QSize ToggleSwitch::minimumSizeHint() const
{
    // Half the design size still draws: the geometry scales down to fit.
    return { int(SwitchGeometry::designWidth / 2), int(SwitchGeometry::designHeight / 2) };
}

void ToggleSwitch::moveThumb(bool checked)
{
    const qreal target = checked ? 1.0 : 0.0;
    // The slide starts from the current position, so a toggle that reverses mid-slide turns back
    // from where the thumb is.
    m_animation->stop();
    // A switch set before it is shown (its starting state) does not slide.
    if (!isVisible()) {
        m_position = target;
        update();
        return;
    }
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(target);
    m_animation->start();
}

bool ToggleSwitch::hitButton(const QPoint& pos) const
{
    // The widget may span a whole row; only the switch itself answers.
    return switchGeometry().box.contains(pos);
}

void ToggleSwitch::focusInEvent(QFocusEvent* event)
{
    // Only Tab, Backtab or a shortcut show the focus halo; a mouse click that gives focus does
    // not.
    m_focusVisible = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason;
    QAbstractButton::focusInEvent(event);
    update();
}

void ToggleSwitch::focusOutEvent(QFocusEvent* event)
{
    m_focusVisible = false;
    QAbstractButton::focusOutEvent(event);
    update();
}

void ToggleSwitch::keyPressEvent(QKeyEvent* event)
{
    // Whoever uses the keyboard needs to see where it acts.
    if (!m_focusVisible) {
        m_focusVisible = true;
        update();
    }
    // The base class still handles the keys, Space toggling the switch.
    QAbstractButton::keyPressEvent(event);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const SwitchGeometry g = switchGeometry();
    // Scale 0 means the widget has no area, so there is nothing to draw.
    if (g.scale <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (!isEnabled())
        painter.setOpacity(0.38);

    QColor onTrack = m_onColor;
    onTrack.setAlpha(onTrackAlpha);
    // The track blends from the off colour to the on colour at alpha 0x80, following the thumb
    // position.
    painter.setBrush(mix(QColor::fromRgba(offTrackColor), onTrack, m_position));
    const qreal trackRadius = g.track.height() / 2;
    painter.drawRoundedRect(g.track, trackRadius, trackRadius);

    const QPointF centre = g.thumbCentre(m_position);
    // Pressed outranks keyboard focus, which outranks hover; with none of them there is no halo.
    const int haloAlpha = isDown()       ? pressedHaloAlpha
        : (hasFocus() && m_focusVisible) ? focusHaloAlpha
        : underMouse()                   ? hoverHaloAlpha
                                         : 0;
    if (haloAlpha > 0) {
        // The halo is black while off and takes the on colour as the thumb reaches on.
        QColor halo = mix(QColor(Qt::black), m_onColor, m_position);
        halo.setAlpha(haloAlpha);
        painter.setBrush(halo);
        painter.drawEllipse(centre, g.haloRadius, g.haloRadius);
    }

    // A soft shadow a little below the thumb, as of a raised knob.
    const QPointF shadowCentre = centre + QPointF(0, g.scale * 1.0);
    const qreal shadowRadius = g.thumbRadius + g.scale * 1.5;
    QRadialGradient shadow(shadowCentre, shadowRadius);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 70));
    // This stop sits at the thumb's edge. At scale 1 the thumb radius is 10 and the shadow radius
    // 11.5, so the stop is at about 0.87.
    shadow.setColorAt(g.thumbRadius / shadowRadius, QColor(0, 0, 0, 50));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setBrush(shadow);
    painter.drawEllipse(shadowCentre, shadowRadius, shadowRadius);

    painter.setBrush(mix(m_offThumbColor, m_onColor, m_position));
    painter.drawEllipse(centre, g.thumbRadius, g.thumbRadius);
}
