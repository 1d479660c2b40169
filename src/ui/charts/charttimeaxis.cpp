#include "charttimeaxis.h"

#include "chartstyle.h"
#include "common/dateforms.h"

#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

constexpr int timeLabelGap = 28; // free room between two time labels, at the usual label size

template <typename Axis> void styleAxis(Axis* axis)
{
    axis->setLabelsFont(ChartStyle::pixelFont(ChartStyle::labelPixels));
    axis->setLabelsColor(QColor::fromRgba(ChartStyle::labelColor));
    axis->setGridLineColor(QColor::fromRgba(ChartStyle::gridColor));
    axis->setLinePenColor(QColor::fromRgba(ChartStyle::axisLineColor));
    axis->setTitleVisible(false);
}

} // namespace

ChartTimeAxis::ChartTimeAxis(QChart* chart)
    : m_chart(chart)
{
    // The chart takes the axes it is given as its own.
    m_timeAxis = new QDateTimeAxis;
    styleAxis(m_timeAxis);
    chart->addAxis(m_timeAxis, Qt::AlignBottom);
    m_frameAxis = new QCategoryAxis;
    m_frameAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    styleAxis(m_frameAxis);
    m_frameAxis->setVisible(false);
    chart->addAxis(m_frameAxis, Qt::AlignBottom);
}

void ChartTimeAxis::setLabelsVisible(bool visible)
{
    m_frameAxis->setLabelsVisible(visible);
    m_timeAxis->setLabelsVisible(visible);
}

void ChartTimeAxis::setLabelPixels(int pixels)
{
    if (m_timeAxis->labelsFont().pixelSize() == pixels)
        return;
    m_timeAxis->setLabelsFont(ChartStyle::pixelFont(pixels));
    m_frameAxis->setLabelsFont(ChartStyle::pixelFont(pixels));
}

int ChartTimeAxis::maxIntervals(const QString& labelFormat, qreal plotWidth) const
{
    // The widest a label of this form gets, as the axis draws it.
    const QString widest = DateForms::text(QDateTime(QDate(2024, 12, 28), QTime(23, 59, 59)), labelFormat);
    const QFont font = m_timeAxis->labelsFont();
    const int gap = timeLabelGap * font.pixelSize() / ChartStyle::labelPixels;
    const int labelWidth = QFontMetrics(font).horizontalAdvance(widest) + gap;
    return std::max(2, int(plotWidth / labelWidth));
}

void ChartTimeAxis::place(double from, double to, qreal plotWidth)
{
    const qint64 utcOffset = qint64(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(from))).offsetFromUtc()) * 1000;
    // As many ticks as their labels leave room for: the labels' form
    // depends on the ticks chosen, so the room is measured again for the
    // form they get until it fits (labels only ever get fewer this way).
    int intervals = maxIntervals(QStringLiteral("HH:mm"), plotWidth);
    for (int attempt = 0; attempt < 4; ++attempt) {
        m_scale = ChartScale::timeScale(from, to, intervals, utcOffset);
        const int fitting = maxIntervals(m_scale.labelFormat, plotWidth);
        if (fitting >= intervals)
            break;
        intervals = fitting;
    }
    m_frameTicks = {};
    if (m_frameAxis->isVisible())
        m_frameAxis->setVisible(false);
    if (!m_timeAxis->isVisible())
        m_timeAxis->setVisible(true);

    // Axes first, so the curves are laid out once, against their new scales.
    // Only what changed is set: a label format set again, even the same,
    // makes Qt Charts lay the whole chart out anew.
    if (const QString format = DateForms::forLocale(m_scale.labelFormat, m_chart->locale());
        m_timeAxis->format() != format)
        m_timeAxis->setFormat(format);
    if (m_timeAxis->tickCount() != m_scale.tickCount)
        m_timeAxis->setTickCount(m_scale.tickCount);
    const QDateTime timeFrom = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(m_scale.from)));
    const QDateTime timeTo = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(m_scale.to)));
    if (m_timeAxis->min() != timeFrom || m_timeAxis->max() != timeTo)
        m_timeAxis->setRange(timeFrom, timeTo);
}

void ChartTimeAxis::placeFrame(double from, double to, qreal plotWidth)
{
    // The frame's ends are whole milliseconds, so that the time axis holds them exactly.
    from = double(std::llround(from));
    to = std::max(double(std::llround(to)), from + 1);
    int maxTicks = maxIntervals(QStringLiteral("HH:mm"), plotWidth) + 1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        m_frameTicks = ChartScale::frameTicks(from, to, maxTicks, m_yearInLabels);
        const int fitting = maxIntervals(m_frameTicks.labelFormat, plotWidth) + 1;
        if (fitting >= maxTicks)
            break;
        maxTicks = fitting;
    }
    m_scale.from = from;
    m_scale.to = to;
    m_scale.step = m_frameTicks.step;
    m_scale.tickCount = int(m_frameTicks.ticks.size());
    m_scale.labelFormat = m_frameTicks.labelFormat;

    // The time axis only places the curves here, hidden. Qt Charts still
    // makes and measures its labels at every change of its range: with no
    // label text and the fewest ticks there is nothing to measure.
    if (m_timeAxis->isVisible())
        m_timeAxis->setVisible(false);
    if (!m_timeAxis->format().isEmpty())
        m_timeAxis->setFormat(QString());
    if (m_timeAxis->tickCount() != 2)
        m_timeAxis->setTickCount(2);
    const QDateTime timeFrom = QDateTime::fromMSecsSinceEpoch(qint64(from));
    const QDateTime timeTo = QDateTime::fromMSecsSinceEpoch(qint64(to));
    if (m_timeAxis->min() != timeFrom || m_timeAxis->max() != timeTo)
        m_timeAxis->setRange(timeFrom, timeTo);

    // The category axis labels each boundary at its value; boundaries are
    // rebuilt only when the ticks moved, which a refresh a second rarely does.
    if (m_frameAxisTicks != m_frameTicks) {
        for (const QString& label : m_frameAxis->categoriesLabels())
            m_frameAxis->remove(label);
        for (std::size_t i = 0; i < m_frameTicks.ticks.size(); ++i) {
            // Category labels must differ: a label met twice (an hour the
            // clock repeated) gets an invisible mark.
            QString label = m_frameTicks.labels[qsizetype(i)];
            while (m_frameAxis->categoriesLabels().contains(label))
                label += QChar(0x200B);
            m_frameAxis->append(label, m_frameTicks.ticks[i]);
        }
        m_frameAxisTicks = m_frameTicks;
    }
    if (m_frameAxis->startValue() != from)
        m_frameAxis->setStartValue(from);
    if (m_frameAxis->min() != from || m_frameAxis->max() != to)
        m_frameAxis->setRange(from, to);
    if (!m_frameAxis->isVisible())
        m_frameAxis->setVisible(true);
}

QString ChartTimeAxis::readoutTime(double ms) const
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(ms)));
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(m_scale.from)));
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(m_scale.to)) - 1);
    // The date only matters once the shown range spans more than one day.
    if (from.date() == to.date())
        return time.toString(QStringLiteral("HH:mm:ss"));
    return DateForms::text(time, QStringLiteral("d MMM yyyy, HH:mm:ss"));
}
