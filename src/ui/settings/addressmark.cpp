/*
 * Draws a round mark for an AddressCheck's state and redraws whenever the check emits changed;
 * each change also renews the tooltip and accessible description. Waiting is an outlined ring.
 * Online is a filled disc with a tick, and Failed and Offline are filled discs with a cross.
 */
#include "addressmark.h"

#include "offline/addresscheck.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// The mark's circle within its square, and the stroke of its sign.
constexpr qreal circleShare = 0.8;
constexpr qreal strokeShare = 0.12;

} // namespace

AddressMark::AddressMark(AddressCheck* check, QWidget* parent)
    : QWidget(parent)
    , m_check(check)
{
    setObjectName(QStringLiteral("addressMark"));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(tr("sensor status"));
    connect(check, &AddressCheck::changed, this, &AddressMark::follow);
    follow();
}

QColor AddressMark::color() const
{
    // Waiting, and any state not listed, gets the waiting colour after the switch.
    switch (m_check->state()) {
    case AddressCheck::State::Online:
        return QColor::fromRgba(onlineColor);
    case AddressCheck::State::Failed:
        return QColor::fromRgba(failedColor);
    case AddressCheck::State::Offline:
        return QColor::fromRgba(offlineColor);
    case AddressCheck::State::Waiting:
        break;
    }
    return QColor::fromRgba(waitingColor);
}

void AddressMark::follow()
{
    setToolTip(m_check->toolTip());
    setAccessibleDescription(m_check->text());
    update();
}

void AddressMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The circle is centred in the widget. For a 50 by 40 widget, d is 32, the circle's corner is
    // at (9, 4), and the stroke is max(1.5, 3.84) = 3.84.
    const qreal d = std::min(width(), height()) * circleShare;
    const QRectF circle(QPointF(width() - d, height() - d) / 2, QSizeF(d, d));
    const qreal stroke = std::max<qreal>(1.5, d * strokeShare);
    const AddressCheck::State state = m_check->state();
    if (state == AddressCheck::State::Waiting) {
        painter.setPen(QPen(color(), stroke));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset by half the stroke, so the pen's outer edge stays on the circle
        // instead of spilling outside it.
        painter.drawEllipse(circle.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    painter.drawEllipse(circle);
    // The sign tells the two apart without their colours.
    painter.setPen(QPen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = circle.center();
    // Sign points are given as fractions of the radius, so the sign scales with the mark.
    const qreal r = d / 2;
    QPainterPath sign;
    if (state == AddressCheck::State::Online) {
        sign.moveTo(c + QPointF(-0.45 * r, 0.02 * r));
        sign.lineTo(c + QPointF(-0.12 * r, 0.35 * r));
        sign.lineTo(c + QPointF(0.45 * r, -0.3 * r));
    } else {
        // Failed and Offline share the cross; only the disc's colour separates them.
        const qreal a = 0.35 * r;
        sign.moveTo(c + QPointF(-a, -a));
        sign.lineTo(c + QPointF(a, a));
        sign.moveTo(c + QPointF(a, -a));
        sign.lineTo(c + QPointF(-a, a));
    }
    painter.drawPath(sign);
}
