#include "levelhours.h"

#include "common/dateforms.h"
#include "common/unittext.h"
#include "keycursor.h"
#include "sensor/homepagestate.h"
#include "shared/card.h"
#include "shared/walltext.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr QRgb labelColor = 0xFF37474F;
constexpr QRgb trackColor = 0xFFE6EBEF;
// Letters grow with the window, as the home screen's do, up to a share of
// the strip's height; never smaller than a desk's small print.
constexpr double textShare = 0.2;
constexpr int smallestText = 11;
constexpr double barShare = 0.7; // of a day's slot; the rest is the gap between bars
constexpr int pageDays = 7;

QString hoursText(double hours)
{
    // The user's decimal mark; no thousands separator, as in the English form.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(hours, 'f', 1);
}

QFont pixelFont(const QFont& base, int pixels)
{
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

double midnightMs(QDate date)
{
    return double(QDateTime(date, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch());
}

} // namespace

LevelHours::LevelHours(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("levelHours"));
    setAccessibleName(tr("Hours above the CO2 levels, per day"));
    setMouseTracking(true);
    // Tab reaches it and the arrow keys walk its days, for those who do not hover.
    setFocusPolicy(Qt::StrongFocus);
}

void LevelHours::setLevels(const DailyLevels& levels, qint64 yellow, qint64 red, QDate lastDay, int dayCount)
{
    m_dayCount = std::max(1, dayCount);
    m_lastDay = lastDay;
    m_firstDay = lastDay.addDays(1 - m_dayCount);
    m_days = levels.days();
    std::erase_if(m_days, [this](const DailyLevels::Day& day) { return day.date < m_firstDay; });
    m_total = levels.total();
    m_yellow = yellow;
    m_red = red;
    placeSlots();
    setAccessibleDescription(m_chosen ? readoutText() : totalText());
    update();
}

void LevelHours::setFrame(std::pair<double, double> frameMs, int plotLeft, int plotRight)
{
    if (m_frame == frameMs && m_plotLeft == plotLeft && m_plotRight == plotRight)
        return;
    m_frame = frameMs;
    m_plotLeft = plotLeft;
    m_plotRight = plotRight;
    placeSlots();
    update();
}

void LevelHours::placeSlots()
{
    const QDate chosenDate = m_chosen ? m_slots.value(*m_chosen).date : QDate();
    const auto frame = m_frame.value_or(std::make_pair(midnightMs(m_firstDay), midnightMs(m_lastDay.addDays(1))));
    m_slots = DaySlots::place(m_firstDay, m_lastDay, frame.first, frame.second);
    if (m_chosen) {
        // The read-out stays on its day while the range slides along.
        const auto it = std::find_if(
            m_slots.cbegin(), m_slots.cend(), [&](const DaySlots::Slot& slot) { return slot.date == chosenDate; });
        m_chosen = it == m_slots.cend() ? std::nullopt : std::optional<int>(int(it - m_slots.cbegin()));
    }
}

QString LevelHours::totalText() const
{
    return UnitText::attached(tr("Above %1 ppm: %2 h · above %3 ppm: %4 h in %n day(s)", nullptr, m_dayCount)
                                  .arg(m_yellow)
                                  .arg(hoursText(m_total.hoursAboveYellow()))
                                  .arg(m_red)
                                  .arg(hoursText(m_total.hoursAboveRed())));
}

QString LevelHours::dayText(const DailyLevels::Day& day) const
{
    return UnitText::attached(tr("%1: %2 h above %3 ppm, %4 h above %5 ppm; max %6, mean %7 ppm")
                                  .arg(DateForms::text(day.date, QStringLiteral("ddd d MMM")))
                                  .arg(hoursText(day.hoursAboveYellow()))
                                  .arg(m_yellow)
                                  .arg(hoursText(day.hoursAboveRed()))
                                  .arg(m_red)
                                  .arg(qint64(day.max))
                                  .arg(qint64(day.mean())));
}

const DailyLevels::Day* LevelHours::dayOn(QDate date) const
{
    const auto it
        = std::find_if(m_days.begin(), m_days.end(), [&](const DailyLevels::Day& d) { return d.date == date; });
    return it == m_days.end() ? nullptr : &*it;
}

QString LevelHours::dateText(QDate date) const
{
    if (const DailyLevels::Day* day = dayOn(date))
        return dayText(*day);
    return tr("%1: no readings").arg(DateForms::text(date, QStringLiteral("ddd d MMM")));
}

QString LevelHours::readoutText() const
{
    return m_chosen ? dateText(m_slots.value(*m_chosen).date) : QString();
}

int LevelHours::textPixels() const
{
    return WallText::pixels(this, smallestText, textShare);
}

QRectF LevelHours::totalArea() const
{
    // From the plot's left edge, as the bars, and on into the right margin.
    const double line = std::ceil(textPixels() * 1.3);
    return QRectF(m_plotLeft, 0, std::max(0, width() - m_plotLeft), line);
}

QRectF LevelHours::labelArea() const
{
    const double line = std::ceil(textPixels() * 1.3);
    return QRectF(0, height() - line, width(), line);
}

QRectF LevelHours::barArea() const
{
    const double top = totalArea().bottom() + 2;
    const double bottom = labelArea().top() - 2;
    return QRectF(m_plotLeft, top, std::max(0, width() - m_plotLeft - m_plotRight), std::max(0.0, bottom - top));
}

QRectF LevelHours::slotRect(int index) const
{
    const QRectF area = barArea();
    if (index < 0 || index >= m_slots.size())
        return {};
    const DaySlots::Slot& slot = m_slots[index];
    return QRectF(
        area.left() + slot.from * area.width(), area.top(), (slot.to - slot.from) * area.width(), area.height());
}

int LevelHours::slotAt(const QPointF& position) const
{
    const QRectF area = barArea();
    if (area.isEmpty() || position.y() < area.top() || position.y() > area.bottom())
        return -1;
    return DaySlots::at(m_slots, (position.x() - area.left()) / area.width());
}

QList<LevelHours::DayLabel> LevelHours::dayLabels() const
{
    // The longest form that gives every day its date without one running
    // into the next; where none does, the short form on Mondays, where the
    // chart above puts its week ticks.
    const QFontMetrics metrics(pixelFont(font(), textPixels()));
    const QRectF area = barArea();
    if (m_slots.isEmpty() || area.isEmpty())
        return {};
    // A whole day's room: the first and last slot may be cut by the frame.
    double room = 0;
    for (int i = 0; i < m_slots.size(); ++i)
        room = std::max(room, slotRect(i).width());
    const QRectF line = labelArea();
    const double gap = metrics.averageCharWidth();
    struct Form {
        const char* pattern;
        int weeks; // 0: every day; otherwise Mondays, every so many weeks
    };
    constexpr std::array<Form, 6> forms { { { "ddd d MMM", 0 }, { "ddd d", 0 }, { "d", 0 }, { "d MMM", 1 }, { "d", 1 },
        { "d", 2 } } };
    for (const Form& form : forms) {
        QList<DayLabel> labels;
        bool fits = true;
        int mondays = 0;
        for (int i = int(m_slots.size()) - 1; i >= 0; --i) {
            const QDate date = m_slots[i].date;
            if (form.weeks > 0 && (date.dayOfWeek() != Qt::Monday || mondays++ % form.weeks != 0))
                continue;
            const QRectF slot = slotRect(i);
            // A sliver of a day (today, just after midnight) goes without.
            if (slot.width() < room / 2)
                continue;
            const QString text = DateForms::text(date, QString::fromLatin1(form.pattern));
            const double width = metrics.horizontalAdvance(text) + 2;
            // Centred under its bar, kept inside the strip at its ends.
            const double left = std::clamp(slot.center().x() - width / 2, 0.0, std::max(0.0, this->width() - width));
            const QRectF rect(left, line.top(), width, line.height());
            if (!labels.isEmpty() && rect.right() + gap > labels.first().rect.left())
                fits = false;
            labels.prepend(DayLabel { i, text, rect });
        }
        if (fits || &form == &forms.back())
            return labels;
    }
    return {};
}

void LevelHours::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(pixelFont(font(), textPixels()));
    painter.setPen(QColor::fromRgba(labelColor));
    const QRectF total = totalArea();
    {
        // The figures of the whole range on one line: smaller where it is
        // narrow, cut only below the smallest print.
        QFont font = painter.font();
        const int fitting
            = int(font.pixelSize() * total.width() / std::max(1, painter.fontMetrics().horizontalAdvance(totalText())));
        font.setPixelSize(std::clamp(fitting, smallestText, font.pixelSize()));
        painter.save();
        painter.setFont(font);
        painter.drawText(total, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(totalText(), Qt::ElideRight, int(total.width())));
        painter.restore();
    }
    const QRectF area = barArea();
    if (m_slots.isEmpty() || area.isEmpty())
        return;
    // A slot per day of the range, so that a day without readings leaves its gap.
    for (int i = 0; i < m_slots.size(); ++i) {
        const QRectF slot = slotRect(i);
        const double bar = std::max(1.0, slot.width() * barShare);
        const QRectF column(slot.center().x() - bar / 2, area.top(), bar, area.height());
        painter.fillRect(column, QColor::fromRgba(trackColor));
        const DailyLevels::Day* day = dayOn(m_slots[i].date);
        if (!day)
            continue;
        // Full height is the whole day.
        const double yellowHeight = area.height() * std::min(1.0, day->hoursAboveYellow() / 24.0);
        const double redHeight = area.height() * std::min(1.0, day->hoursAboveRed() / 24.0);
        painter.fillRect(QRectF(column.left(), area.bottom() - yellowHeight, bar, yellowHeight),
            QColor::fromRgba(HomePageState::co2YellowColor));
        painter.fillRect(QRectF(column.left(), area.bottom() - redHeight, bar, redHeight),
            QColor::fromRgba(HomePageState::co2RedColor));
    }
    for (const DayLabel& label : dayLabels())
        painter.drawText(label.rect, Qt::AlignCenter, label.text);
    if (hasFocus()) {
        // The day the keys are on, or the whole strip before the first key.
        const qreal ring = Card::focusRingWidth;
        const QRectF marked
            = m_chosen ? slotRect(*m_chosen).adjusted(0, -ring, 0, ring) : area.adjusted(-ring, -ring, ring, ring);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(Card::focusRingColor), ring));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(marked.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2), 3, 3);
    }
}

void LevelHours::choose(std::optional<int> slot)
{
    m_chosen = slot;
    update();
    if (!m_chosen) {
        QToolTip::hideText();
        setAccessibleDescription(totalText());
        return;
    }
    // As hovering shows it, above the day's bar.
    const QRectF bar = slotRect(*m_chosen);
    QToolTip::showText(mapToGlobal(QPoint(int(bar.center().x()), int(bar.top()))), readoutText(), this);
    setAccessibleDescription(readoutText());
}

void LevelHours::keyPressEvent(QKeyEvent* event)
{
    const std::optional<int> next
        = KeyCursor::moved(event->key(), KeyCursor::Axis::Across, m_chosen.value_or(-1), int(m_slots.size()), pageDays);
    if (!next) {
        QWidget::keyPressEvent(event);
        return;
    }
    choose(next);
}

void LevelHours::focusOutEvent(QFocusEvent* event)
{
    choose(std::nullopt);
    QWidget::focusOutEvent(event);
}

void LevelHours::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_chosen)
        choose(m_chosen);
}

void LevelHours::mouseMoveEvent(QMouseEvent* event)
{
    const int i = slotAt(event->position());
    if (i >= 0)
        QToolTip::showText(event->globalPosition().toPoint(), dateText(m_slots[i].date), this);
    else
        QToolTip::hideText();
    QWidget::mouseMoveEvent(event);
}
