/*
 * Builds a row of radio buttons styled as one segmented pill, one per entry of ChartRanges::all,
 * each with a group id equal to its range's index. Clicks and the arrow, Home and End keys both go
 * through choose(). choose() checks the button, makes it the only Tab stop and emits rangeChosen
 * only when the range differs from m_range. setRange() does the same without emitting. Key presses
 * reach the widget through an event filter installed on every button.
 */
#include "rangechoice.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>

namespace {

constexpr QRgb segmentColor = 0xFFFFFFFF;
constexpr QRgb borderColor = 0xFFBBDEFB;
constexpr QRgb textColor = 0xFF37474F;
constexpr QRgb chosenColor = 0xFF1E88E5;
constexpr QRgb chosenTextColor = 0xFFFFFFFF;
constexpr QRgb hoverColor = 0xFFE3F2FD;
constexpr QRgb focusColor = 0xFF0D47A1;
constexpr int segmentHeight = 30;
constexpr int radius = 15;

QString css(QRgb color)
{
    return QColor::fromRgba(color).name(QColor::HexArgb);
}

} // namespace

RangeChoice::RangeChoice(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rangeChoice"));
    setAccessibleName(tr("Range"));
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch here and the one after the loop centre the segments in the row.
    layout->addStretch(1);
    // The index of the final segment, the only one given rounded right corners.
    const int last = int(ChartRanges::all.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const ChartRanges::Info& info = ChartRanges::all[std::size_t(i)];
        auto* button = new QRadioButton(tr(info.label), this);
        button->setObjectName(QStringLiteral("range%1").arg(i));
        // Named by its text, as shown; the description says it in full.
        button->setAccessibleDescription(tr(info.spoken));
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedHeight(segmentHeight);
        // Segments joined into one pill: only the outer ends are rounded,
        // and neighbours share a border.
        const QString corners = QStringLiteral("border-top-left-radius: %1px; border-bottom-left-radius: %1px;"
                                               "border-top-right-radius: %2px; border-bottom-right-radius: %2px;")
                                    .arg(i == 0 ? radius : 0)
                                    .arg(i == last ? radius : 0);
        // Each segment after the first drops its left border, so neighbours show a single shared
        // line. The indicator is shrunk to nothing, leaving only the text.
        button->setStyleSheet(QStringLiteral(
            "QRadioButton { background: %1; color: %2; border: 1px solid %3; %4"
            " padding: 0 14px; spacing: 0px; font-size: 13px; font-weight: 500; %5 }"
            "QRadioButton::indicator { image: none; width: 0px; height: 0px; border: none; margin: 0px; }"
            "QRadioButton:hover { background: %6; }"
            "QRadioButton:checked { background: %7; color: %8; border-color: %7; }"
            "QRadioButton:focus { border: 2px solid %9; }")
                                  .arg(css(segmentColor), css(textColor), css(borderColor), corners,
                                      i == 0 ? QString() : QStringLiteral("border-left: none;"), css(hoverColor),
                                      css(chosenColor), css(chosenTextColor), css(focusColor)));
        button->installEventFilter(this);
        m_group->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    // The first segment starts checked, before any click or key.
    m_group->button(0)->setChecked(true);
    // idClicked passes the id given in addButton, the range's index, so it converts straight to
    // ChartRange.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { choose(ChartRange(id)); });
    followFocus();
}

QRadioButton* RangeChoice::button(ChartRange range) const
{
    // The cast holds because only QRadioButtons are added to the group.
    return static_cast<QRadioButton*>(m_group->button(int(range)));
}

void RangeChoice::setRange(ChartRange range)
{
    m_range = range;
    button(range)->setChecked(true);
    followFocus();
}

void RangeChoice::choose(ChartRange range)
{
    // Compared before setRange overwrites m_range, so choosing the current range again emits
    // nothing.
    const bool changed = range != m_range;
    setRange(range);
    if (changed)
        emit rangeChosen(range);
}

void RangeChoice::followFocus()
{
    // Tab stops at the chosen segment only; the arrows move among them.
    for (QAbstractButton* b : m_group->buttons())
        b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool RangeChoice::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here; every other event goes on as usual.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int count = int(ChartRanges::all.size());
    const int at = int(m_range);
    int to = at;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Wraps around: from index 0 with four ranges, Left gives (0 + 4 - 1) % 4 = 3, the last.
        to = (at + count - 1) % count;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        to = (at + 1) % count;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    choose(ChartRange(to));
    // Focus follows the choice to the newly checked button, which followFocus has just made the
    // Tab stop.
    button(ChartRange(to))->setFocus(Qt::TabFocusReason);
    // Returning true stops the button from also handling the key itself.
    return true;
}
