/*
 * Paints a pill-shaped outline behind a frameless QLineEdit that fills it. The outline's colour
 * comes first from the invalid flag and then from the edit's focus. resizeEvent derives the text
 * margins, font size and trailing widget size from the current height. The event filter on the
 * edit repaints the outline when focus moves, and presses on the rounded ends hand focus to the
 * edit.
 */
#include "roundedfield.h"

#include "app/app.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr QRgb fieldColor = 0xFFFFFFFF;
constexpr QRgb textColor = 0xDE000000;
constexpr QRgb invalidColor = 0xFFD32F2F;
// The typed text takes this share of the field's height, within sane sizes.
constexpr qreal textShare = 0.42;
constexpr int minTextPixels = 12;
constexpr int maxTextPixels = 26;

} // namespace

RoundedField::RoundedField(const QString& text, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    setCursor(Qt::IBeamCursor);
    m_edit = new QLineEdit(text, this);
    m_edit->setFrame(false);
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, QColor::fromRgba(fieldColor));
    palette.setColor(QPalette::Text, QColor::fromRgba(textColor));
    m_edit->setPalette(palette);
    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_edit->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
}

QSize RoundedField::sizeHint() const
{
    return { 200, int(2 * radius) };
}

QSize RoundedField::minimumSizeHint() const
{
    return { int(2 * radius), 1 };
}

qreal RoundedField::outlineRadius() const
{
    // A field lower than two radii would draw odd corners: it stays a pill.
    return std::min(radius, height() / 2.0);
}

void RoundedField::setInvalid(bool invalid)
{
    // Setting the same state again skips the repaint.
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    update();
}

QColor RoundedField::borderColor() const
{
    if (m_invalid)
        return QColor::fromRgba(invalidColor);
    return m_edit->hasFocus() ? QColor::fromRgba(App::primary) : QColor::fromRgba(fieldColor);
}

void RoundedField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The text keeps clear of the rounded ends and of the border.
    const int side = qRound(outlineRadius() * 0.7 + borderWidth);
    const int edge = qRound(borderWidth + 1);
    layout()->setContentsMargins(side, edge, side, edge);
    QFont font = m_edit->font();
    // A height of 50 gives round(21.0) = 21 pixels. A height of 20 gives 8, raised to 12. A height
    // of 80 gives 34, lowered to 26.
    font.setPixelSize(std::clamp(qRound(height() * textShare), minTextPixels, maxTextPixels));
    m_edit->setFont(font);
    if (m_trailing) {
        // At a height of 50 this is 50 − 6 − 4 = 40 pixels square; max keeps it at least 1 on very
        // low fields. A widget given by setTrailing is only sized here, at the next resize.
        const int side = std::max(1, height() - 2 * edge - 2 * qRound(borderWidth));
        m_trailing->setFixedSize(side, side);
    }
}

void RoundedField::setTrailing(QWidget* widget)
{
    m_trailing = widget;
    widget->setParent(this);
    // The layout made in the constructor is a QHBoxLayout; the widget is added after the edit, so
    // it takes the right end.
    static_cast<QHBoxLayout*>(layout())->addWidget(widget, 0, Qt::AlignVCenter);
}

void RoundedField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path, so shrinking the rectangle and radius by half the border
    // keeps the whole stroke inside the widget.
    const qreal inset = borderWidth / 2;
    const QRectF outline = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal r = std::max<qreal>(0.0, outlineRadius() - inset);
    painter.setPen(QPen(borderColor(), borderWidth));
    painter.setBrush(QColor::fromRgba(fieldColor));
    painter.drawRoundedRect(outline, r, r);
}

void RoundedField::mousePressEvent(QMouseEvent* event)
{
    // The rounded ends belong to the field too.
    m_edit->setFocus(Qt::MouseFocusReason);
    // A press in the left half puts the cursor before the first character, and one in the right
    // half after the last.
    m_edit->setCursorPosition(event->position().x() < width() / 2.0 ? 0 : int(m_edit->text().size()));
}

bool RoundedField::eventFilter(QObject* watched, QEvent* event)
{
    // Focus changes happen on the child edit, not on this widget, so they are caught here to
    // redraw the border in its focus colour.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}
