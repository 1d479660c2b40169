#include "levelhours.h"

#include "common/dateforms.h"
#include "sensor/homepagestate.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr QRgb labelColor = 0xFF37474F;
constexpr QRgb trackColor = 0xFFE6EBEF;
constexpr int textShare = 38; // per cent of the width for the figures of the whole range

// A number and its unit stay on one line: the wrapped figures never end a
// line with "43,7" and begin the next with "h".
QString unitsAttached(QString text)
{
    static const QRegularExpression space(QStringLiteral("(\\d) (h|ppm)\\b"));
    return text.replace(space, QStringLiteral("\\1\u00A0\\2"));
}

QString hoursText(double hours)
{
    // The user's decimal mark; no thousands separator, as in the English form.
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(hours, 'f', 1);
}

} // namespace

LevelHours::LevelHours(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("levelHours"));
    setAccessibleName(tr("Hours above the CO2 levels, per day"));
    setMouseTracking(true);
}

void LevelHours::setLevels(const DailyLevels& levels, qint64 yellow, qint64 red, QDate lastDay, int dayCount)
{
    m_dayCount = std::max(1, dayCount);
    m_firstDay = lastDay.addDays(1 - m_dayCount);
    m_days = levels.days();
    std::erase_if(m_days, [this](const DailyLevels::Day& day) { return day.date < m_firstDay; });
    m_total = levels.total();
    m_yellow = yellow;
    m_red = red;
    setAccessibleDescription(totalText());
    update();
}

QString LevelHours::totalText() const
{
    return unitsAttached(tr("Above %1 ppm: %2 h · above %3 ppm: %4 h in %n day(s)", nullptr, m_dayCount)
                             .arg(m_yellow)
                             .arg(hoursText(m_total.hoursAboveYellow()))
                             .arg(m_red)
                             .arg(hoursText(m_total.hoursAboveRed())));
}

QString LevelHours::dayText(const DailyLevels::Day& day) const
{
    return unitsAttached(tr("%1: %2 h above %3 ppm, %4 h above %5 ppm; max %6, mean %7 ppm")
                             .arg(DateForms::text(day.date, QStringLiteral("ddd d MMM")))
                             .arg(hoursText(day.hoursAboveYellow()))
                             .arg(m_yellow)
                             .arg(hoursText(day.hoursAboveRed()))
                             .arg(m_red)
                             .arg(qint64(day.max))
                             .arg(qint64(day.mean())));
}

QRectF LevelHours::barArea() const
{
    const double left = width() * textShare / 100.0;
    return QRectF(left, 4, std::max(0.0, width() - left - 2), std::max(0, height() - 8));
}

int LevelHours::dayAt(const QPointF& position) const
{
    const QRectF area = barArea();
    if (m_days.empty() || !area.contains(position))
        return -1;
    const QDate date = m_firstDay.addDays(qint64((position.x() - area.left()) / area.width() * double(m_dayCount)));
    const auto it
        = std::find_if(m_days.begin(), m_days.end(), [&](const DailyLevels::Day& d) { return d.date == date; });
    return it == m_days.end() ? -1 : int(it - m_days.begin());
}

void LevelHours::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(std::clamp(height() / 3, 10, 14));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(labelColor));
    const QRectF textArea(0, 0, width() * textShare / 100.0 - 8, height());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, totalText());
    const QRectF area = barArea();
    if (m_days.empty() || area.isEmpty())
        return;
    // A slot per day of the range, so that a day without readings leaves its gap.
    const double slot = area.width() / double(m_dayCount);
    const double bar = std::max(1.0, slot * 0.7);
    for (const DailyLevels::Day& day : m_days) {
        const double x = area.left() + double(m_firstDay.daysTo(day.date)) * slot + (slot - bar) / 2;
        painter.fillRect(QRectF(x, area.top(), bar, area.height()), QColor::fromRgba(trackColor));
        // Full height is the whole day.
        const double yellowHeight = area.height() * std::min(1.0, day.hoursAboveYellow() / 24.0);
        const double redHeight = area.height() * std::min(1.0, day.hoursAboveRed() / 24.0);
        painter.fillRect(QRectF(x, area.bottom() - yellowHeight, bar, yellowHeight),
            QColor::fromRgba(HomePageState::co2YellowColor));
        painter.fillRect(
            QRectF(x, area.bottom() - redHeight, bar, redHeight), QColor::fromRgba(HomePageState::co2RedColor));
    }
}

void LevelHours::mouseMoveEvent(QMouseEvent* event)
{
    const int i = dayAt(event->position());
    if (i >= 0)
        QToolTip::showText(event->globalPosition().toPoint(), dayText(m_days[std::size_t(i)]), this);
    else
        QToolTip::hideText();
    QWidget::mouseMoveEvent(event);
}
