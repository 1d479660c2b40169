/*
 * Turns one ReportData into the pages of the report. writePdf opens a QSaveFile, puts a QPdfWriter
 * on it, sets it to A4 through setUpPage and calls paint. paint draws, in order, the title, the
 * settings line and the summary. It draws the figures and guidance blocks only when a day was
 * counted. Then come ReportGraphics' chart and carpet, the day table and the notes, all through
 * one ReportPage. The document holds a reference to the data, so the data must outlive it; numbers
 * and dates follow the default QLocale and texts go through tr.
 */
#include "reportdocument.h"

#include "reportgraphics.h"
#include "reportpage.h"

#include <QDateTime>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The writer's resolution sets the size of one device unit: at 600 dots per inch a millimetre
// spans 600 / 25.4, about 23.6 units.
constexpr int pdfResolution = 600; // dots per inch of the PDF's own units; the text stays vector
// Fill behind every second row of the day table.
constexpr QRgb stripe = 0xFFF2F2F2;
// Fill of the bars beside the EN 16798-1 category shares.
constexpr QRgb barShade = 0xFF9E9E9E;

// Rounded to whole ppm in the locale's digits: 1499.6 becomes "1,500 ppm" in an English locale.
QString ppm(double value)
{
    return QLocale().toString(value, 'f', 0) + QStringLiteral(" ppm");
}

QString whole(qint64 value)
{
    return QLocale().toString(value);
}

// Takes a share from 0 to 1 and shows it with one decimal: 0.1234 becomes "12.3 %".
QString percent(double share)
{
    return QLocale().toString(share * 100.0, 'f', 1) + QStringLiteral(" %");
}

// Air changes per hour with one decimal, as in the figures block and the table's median column.
QString rate(double airChangesPerHour)
{
    return QLocale().toString(airChangesPerHour, 'f', 1);
}

// Short weekday, day of the month and short month name, in the locale's words.
QString dayLabel(QDate date)
{
    return QLocale().toString(date, QStringLiteral("ddd d MMM"));
}

constexpr double lineMm = 4.6; // a line of the figures and the yardsticks
// Labels take the first 95 mm of the line and values start at that mark and run to the right edge.
constexpr double valueColumnMm = 95.0;

// Label and value pairs down the page: the label plain, the value bold.
void labelledLines(ReportPage& page, const std::vector<std::pair<QString, QString>>& lines)
{
    QPainter& p = page.painter();
    // The height of every line together is passed to need before drawing: eight lines ask for 8 ×
    // 4.6 = 36.8 mm.
    page.need(lineMm * double(lines.size()));
    for (const auto& [label, value] : lines) {
        // Pen and font are set again on each line because the bold value font would otherwise
        // carry over to the next label.
        p.setPen(Qt::black);
        p.setFont(page.font(8.5));
        p.drawText(page.rect(0, page.yMm(), valueColumnMm, lineMm), Qt::AlignLeft | Qt::AlignVCenter, label);
        p.setFont(page.font(8.5, true));
        p.drawText(page.rect(valueColumnMm, page.yMm(), page.widthMm() - valueColumnMm, lineMm),
            Qt::AlignLeft | Qt::AlignVCenter, value);
        page.moveDown(lineMm);
    }
}

// A day-table column: its width in millimetres and its heading, which may wrap within the heading
// height.
struct Column {
    double widthMm;
    QString title;
};

} // namespace

ReportDocument::ReportDocument(const ReportData& data)
    : m_data(data)
{
}

// Weeks take the ISO week number together with the year weekNumber reports. A week starting in
// late December can be week 1 of the next year, so the year is not read from the date.
QString ReportDocument::title() const
{
    const ReportPeriod& period = m_data.figures.period;
    if (period.kind == ReportPeriod::Kind::Week) {
        int year = 0;
        const int week = period.first.weekNumber(&year);
        return tr("CO2 report: week %1 of %2, %3 to %4")
            .arg(week)
            .arg(year)
            .arg(QLocale().toString(period.first, QLocale::ShortFormat),
                QLocale().toString(period.last, QLocale::ShortFormat));
    }
    // A month shows only the month name and year of its first day.
    return tr("CO2 report: %1").arg(QLocale().toString(period.first, QStringLiteral("MMMM yyyy")));
}

QString ReportDocument::summary() const
{
    const ReportFigures& f = m_data.figures;
    // With no counted day the summary only says why. Either no scheduled day had readings, or some
    // had readings but none rose far enough above outdoor air.
    if (f.countedDays == 0) {
        const bool anyReadings = std::any_of(
            f.days.begin(), f.days.end(), [](const ReportDay& day) { return day.use != ReportDay::Use::NoReadings; });
        if (!anyReadings)
            return tr("The archive holds no readings for the occupied hours of this period: there is nothing to "
                      "judge.");
        return tr("CO2 never rose %1 above outdoor air in the occupied hours of this period: no one seems to have "
                  "used the room, and there is nothing to judge.")
            .arg(ppm(Guidance::occupiedRise));
    }
    // daysReachingLimit counts days whose maximum reached the limit. The third sentence, below,
    // counts days by their mean instead.
    QString text = tr("CO2 was above %1 on %2 of %3 occupied days")
                       .arg(ppm(f.settings.dailyMeanLimit()))
                       .arg(f.daysReachingLimit)
                       .arg(f.countedDays);
    // A week names only the weekday of the longest stretch, since each weekday occurs once in it;
    // a month gives the full date.
    if (f.total.longestPeakMinutes > 0) {
        const QDate day = f.total.longestPeakDate;
        const QString when = f.period.kind == ReportPeriod::Kind::Week ? QLocale().dayName(day.dayOfWeek())
                                                                       : QLocale().toString(day, QLocale::LongFormat);
        text += tr("; the longest stretch above %1 was %2 min on %3.")
                    .arg(ppm(Guidance::peakPpm))
                    .arg(f.total.longestPeakMinutes)
                    .arg(when);
    } else {
        text += tr("; it never reached %1.").arg(ppm(Guidance::peakPpm));
    }
    // Days within the mean limit are the counted days less those above it: 5 counted and 1 above
    // gives "4 of 5 days".
    text += QLatin1Char(' ')
        + tr("The daily occupied mean stayed at or below %1 on %2 of %3 days.")
              .arg(ppm(f.settings.dailyMeanLimit()))
              .arg(f.countedDays - f.daysMeanAboveLimit)
              .arg(f.countedDays);
    return text;
}

void ReportDocument::setUpPage(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
}

void ReportDocument::paint(QPagedPaintDevice& device) const
{
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    ReportPage page(painter, device);
    page.paragraph(title(), page.font(15, true), 1.5);
    const ReportSettings& settings = m_data.figures.settings;
    page.paragraph(tr("Sensor %1; occupied hours %2; %3")
                       .arg(m_data.sensor, settings.occupiedText,
                           settings.mechanical ? tr("mechanical ventilation") : tr("natural ventilation")),
        page.font(8), 4.0);
    page.paragraph(summary(), page.font(10.5, true), 4.0);
    // The figures and guidance blocks need at least one counted day. The chart, carpet, table and
    // notes are drawn even for an empty period.
    if (m_data.figures.countedDays > 0) {
        figuresBlock(page);
        guidanceBlock(page);
    }
    ReportGraphics::chart(page, m_data);
    ReportGraphics::carpet(page, m_data);
    dayTable(page);
    notes(page);
    // Ends painting while the device is still alive, so the last page is finished before
    // writePdf's writer is destroyed.
    painter.end();
}

void ReportDocument::figuresBlock(ReportPage& page) const
{
    const ReportFigures& f = m_data.figures;
    const ReportDay& t = f.total;
    const std::optional<double> median = t.medianAiringRate();
    // Without any stretch at or above the peak level, the line reads "none" rather than a zero
    // minutes with a day.
    const QString longest = t.longestPeakMinutes > 0
        ? tr("%1 min (%2)").arg(whole(t.longestPeakMinutes), dayLabel(t.longestPeakDate))
        : tr("none");
    // All values come from the total over counted days. The last line compares counted days with
    // every scheduled day: "4 of 5" when one was a holiday.
    const std::vector<std::pair<QString, QString>> lines {
        { tr("Occupied mean CO2"), ppm(t.levels.mean()) },
        { tr("Maximum"), ppm(t.levels.max) },
        { tr("Minutes at or above %1 (yellow)").arg(ppm(double(f.settings.yellow))),
            whole(t.levels.minutesAboveYellow) },
        { tr("Minutes at or above %1 (red)").arg(ppm(double(f.settings.red))), whole(t.levels.minutesAboveRed) },
        { tr("Longest stretch at or above %1").arg(ppm(Guidance::peakPpm)), longest },
        { tr("Airings"),
            median ? tr("%1, median %2 air changes per hour").arg(whole(t.airingRates.size()), rate(*median))
                   : whole(t.airingRates.size()) },
        { tr("Missing data"), tr("%1 of occupied time").arg(percent(t.missingShare())) },
        { tr("Occupied days counted"), tr("%1 of %2").arg(f.countedDays).arg(f.days.size()) },
    };
    page.paragraph(tr("The period"), page.font(11, true), 1.0);
    labelledLines(page, lines);
    page.moveDown(3.0);
}

void ReportDocument::guidanceBlock(ReportPage& page) const
{
    const ReportFigures& f = m_data.figures;
    QPainter& p = page.painter();
    // A yardstick counts as met only when every counted day met it: 4 of 5 reads "not met: 4 of 5
    // days".
    const auto verdict = [&](int met) {
        return (met == f.countedDays ? tr("met") : tr("not met")) + QStringLiteral(": ")
            + tr("%1 of %2 days").arg(met).arg(f.countedDays);
    };
    page.paragraph(tr("Building Bulletin 101 (2018), %1")
                       .arg(f.settings.mechanical ? tr("mechanical ventilation") : tr("natural ventilation")),
        page.font(11, true), 1.0);
    labelledLines(page,
        {
            { tr("Daily occupied mean at most %1").arg(ppm(f.settings.dailyMeanLimit())),
                verdict(f.countedDays - f.daysMeanAboveLimit) },
            { tr("Never above %1 for more than %2 minutes in a row")
                    .arg(ppm(Guidance::peakPpm))
                    .arg(Guidance::peakMinutes),
                verdict(f.countedDays - f.daysPeakTooLong) },
        });
    page.moveDown(3.0);

    // EN 16798-1 categories are judged by the excess over the outdoor level from the settings, not
    // by the absolute reading.
    page.paragraph(tr("EN 16798-1, categories by CO2 above outdoor air (%1)").arg(ppm(double(f.settings.outdoor))),
        page.font(11, true), 1.0);
    // Category IV has no upper bound, so its text names the category III bound as the one it
    // exceeds.
    const QString names[] = {
        tr("I: at most %1 above outdoor").arg(ppm(Guidance::categoryExcess[0])),
        tr("II: at most %1 above outdoor").arg(ppm(Guidance::categoryExcess[1])),
        tr("III: at most %1 above outdoor").arg(ppm(Guidance::categoryExcess[2])),
        tr("IV: more than %1 above outdoor").arg(ppm(Guidance::categoryExcess[2])),
    };
    // Asks for room for all four category rows together before drawing them.
    page.need(lineMm * 4);
    for (int category = 0; category < 4; ++category) {
        const double share = f.total.categoryShare(category);
        p.setPen(Qt::black);
        p.setFont(page.font(8.5));
        p.drawText(page.rect(0, page.yMm(), valueColumnMm, lineMm), Qt::AlignLeft | Qt::AlignVCenter, names[category]);
        p.setFont(page.font(8.5, true));
        // The share is right-aligned in a 20 mm column running from 95 to 115 mm.
        p.drawText(page.rect(valueColumnMm, page.yMm(), 20, lineMm), Qt::AlignRight | Qt::AlignVCenter, percent(share));
        // The bar starts at 118 mm and scales the remaining width by the share: with a 180 mm
        // width and a share of 0.25 it is 15.5 mm long. It sits 1 mm below the line's top and is 2
        // mm shorter than the line.
        p.fillRect(page.rect(118, page.yMm() + 1.0, (page.widthMm() - 118) * share, lineMm - 2.0), QColor(barShade));
        page.moveDown(lineMm);
    }
    page.paragraph(tr("Share of the occupied time recorded on the counted days."), page.font(7), 4.0);
}

void ReportDocument::dayTable(ReportPage& page) const
{
    const ReportFigures& f = m_data.figures;
    // The widths add up to 180 mm, the width of A4 portrait inside 15 mm margins. The eleven
    // headings match the eleven cells that figuresOf returns.
    const std::vector<Column> columns {
        { 22, tr("Day") },
        { 15, tr("Mean ppm") },
        { 15, tr("Max ppm") },
        { 16, tr("Min ≥ %1").arg(whole(f.settings.yellow)) },
        { 16, tr("Min ≥ %1").arg(whole(f.settings.red)) },
        { 17, tr("Longest ≥ %1 min").arg(whole(qint64(Guidance::peakPpm))) },
        { 15, tr("Airings") },
        { 16, tr("Median air changes /h") },
        { 15, tr("Missing") },
        { 16, tr("BB101 mean") },
        { 17, tr("BB101 20 min") },
    };
    QPainter& p = page.painter();
    constexpr double headMm = 11.0; // three lines of a heading
    constexpr double rowMm = 4.4;
    // Drawn at the start of the table and again by row after each page break, so every page of the
    // table repeats the headings.
    const auto header = [&] {
        double x = 0;
        p.setFont(page.font(6.5, true));
        p.setPen(Qt::black);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // Headings sit at the bottom of their box, so one-line titles line up with the last
            // line of wrapped ones above the rule.
            const Qt::Alignment align = (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom;
            // The 0.5 mm offset and the 1 mm narrower box leave half a millimetre of space at each
            // side of a column.
            p.drawText(page.rect(x + 0.5, page.yMm(), columns[i].widthMm - 1.0, headMm), int(align) | Qt::TextWordWrap,
                columns[i].title);
            x += columns[i].widthMm;
        }
        page.moveDown(headMm);
        p.setPen(QPen(Qt::black, page.u(0.25)));
        p.drawLine(QPointF(0, page.u(page.yMm())), QPointF(page.u(page.widthMm()), page.u(page.yMm())));
        page.moveDown(0.4);
    };
    const auto row = [&](const QStringList& cells, bool bold, bool striped) {
        // A row that would pass the foot of the page starts a new page and repeats the headings
        // first.
        if (page.yMm() + rowMm > page.heightMm()) {
            page.newPage();
            header();
        }
        if (striped)
            p.fillRect(page.rect(0, page.yMm(), page.widthMm(), rowMm), QColor(stripe));
        p.setFont(page.font(7.5, bold));
        p.setPen(Qt::black);
        double x = 0;
        // A two-cell row is a note. Its text is left-aligned and spans from the end of the day
        // column to the right edge: 180 − 22 = 158 mm at a 180 mm width.
        for (qsizetype i = 0; i < cells.size(); ++i) {
            // A single text after the day runs across the other columns.
            const double width = cells.size() == 2 && i == 1 ? page.widthMm() - x : columns[std::size_t(i)].widthMm;
            const Qt::Alignment align
                = (i == 0 || cells.size() == 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
            p.drawText(page.rect(x + 0.5, page.yMm(), width - 1.0, rowMm), align, cells[i]);
            x += width;
        }
        page.moveDown(rowMm);
    };
    const auto figuresOf
        = [&](const ReportDay& day, const QString& label, const QString& meanOutcome, const QString& peakOutcome) {
              // A dash stands in the median column for a day without airings.
              const std::optional<double> median = day.medianAiringRate();
              // Mean and maximum are rounded to whole ppm. The cell order follows columns.
              return QStringList { label, whole(qint64(std::llround(day.levels.mean()))),
                  whole(qint64(std::llround(day.levels.max))), whole(day.levels.minutesAboveYellow),
                  whole(day.levels.minutesAboveRed), whole(day.longestPeakMinutes), whole(day.airingRates.size()),
                  median ? rate(*median) : QStringLiteral("–"), percent(day.missingShare()), meanOutcome, peakOutcome };
          };

    // Asks for room for the heading, the column titles and four rows together: 11 + 4 × 4.4 + 8 =
    // 36.6 mm.
    page.need(headMm + rowMm * 4 + 8);
    page.paragraph(tr("Day by day, occupied hours only"), page.font(11, true), 1.0);
    header();
    // Stripes alternate over every listed day, counted or not, so notes take part in the banding.
    bool striped = false;
    for (const ReportDay& day : f.days) {
        // Uncounted days get a note row in place of figures, saying why they were left out.
        if (day.use == ReportDay::Use::NoReadings)
            row({ dayLabel(day.date), tr("no readings in the occupied hours: not counted") }, false, striped);
        else if (day.use == ReportDay::Use::NoRise)
            row({ dayLabel(day.date),
                    tr("CO2 never rose %1 above outdoor air (no one in the room?): not counted")
                        .arg(ppm(Guidance::occupiedRise)) },
                false, striped);
        else
            row(figuresOf(day, dayLabel(day.date), day.meanWithin(f.settings) ? tr("yes") : tr("no"),
                    day.peakWithin() ? tr("yes") : tr("no")),
                false, striped);
        striped = !striped;
    }
    // A period in which the schedule marks no day gets a single row saying so, with an empty day
    // cell.
    if (f.days.empty())
        row({ QString(), tr("the occupied hours include no day of this period") }, false, false);
    // The period row appears only with counted days. It shows the yardsticks as counts met, such
    // as "4/5", under a rule.
    if (f.countedDays > 0) {
        p.setPen(QPen(Qt::black, page.u(0.25)));
        p.drawLine(QPointF(0, page.u(page.yMm())), QPointF(page.u(page.widthMm()), page.u(page.yMm())));
        row(figuresOf(f.total, tr("Period"), tr("%1/%2").arg(f.countedDays - f.daysMeanAboveLimit).arg(f.countedDays),
                tr("%1/%2").arg(f.countedDays - f.daysPeakTooLong).arg(f.countedDays)),
            true, false);
    }
    page.moveDown(2.0);
    // The legend explains the abbreviated headings with the same limits the table used.
    page.paragraph(tr("Min: minutes of occupied time; a minute counts at or above a level when its mean reaches it. "
                      "BB101 mean: the day's occupied mean at most %1; BB101 20 min: never at or above %2 for more "
                      "than %3 minutes in a row.")
                       .arg(ppm(f.settings.dailyMeanLimit()), ppm(Guidance::peakPpm))
                       .arg(Guidance::peakMinutes),
        page.font(7), 4.0);
}

void ReportDocument::notes(ReportPage& page) const
{
    const ReportSettings& s = m_data.figures.settings;
    // Asks for room for the notes heading and the start of the text together.
    page.need(40.0);
    page.paragraph(tr("Notes"), page.font(11, true), 1.0);
    const QFont font = page.font(7.5);
    page.paragraph(tr("Sources: Department for Education (UK), Building Bulletin 101: Guidelines on ventilation, "
                      "thermal comfort and indoor air quality in schools, version 1, August 2018. EN 16798-1:2019, "
                      "Energy performance of buildings, Ventilation for buildings, Part 1: Indoor environmental input "
                      "parameters for design and assessment of energy performance of buildings addressing indoor air "
                      "quality, thermal environment, lighting and acoustics (CO2 above outdoor air by category)."),
        font);
    page.paragraph(tr("How the figures are made: only minutes within the occupied hours (%1) count, by the archive's "
                      "minute summaries, as the Charts screen's hours above the levels and the daily CSV count them. "
                      "Airings are the falls of CO2 that the ventilation analysis finds (the concentration-decay "
                      "method with the occupants' CO2 as tracer gas), counted on the day in whose occupied span their "
                      "middle lies; they need the full readings, which the archive keeps for 31 days. Days without "
                      "readings in the occupied hours, or on which CO2 never rose %2 above outdoor air, are listed "
                      "and not counted. Missing data: occupied minutes without a reading.")
                       .arg(s.occupiedText, ppm(Guidance::occupiedRise)),
        font);
    // The version text comes from the build definition CO2_SENSOR_VERSION, and the time is when
    // the report was painted.
    page.paragraph(
        tr("Levels: yellow %1, red %2, outdoor air %3. Made by co2-sensor %4 on %5.")
            .arg(ppm(double(s.yellow)), ppm(double(s.red)), ppm(double(s.outdoor)), QStringLiteral(CO2_SENSOR_VERSION),
                QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)),
        font);
}

QString ReportDocument::writePdf(const QString& path) const
{
    // QSaveFile writes to a separate file and replaces `path` only on commit, so a failure leaves
    // any earlier report in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setResolution(pdfResolution);
        writer.setTitle(title());
        writer.setCreator(QStringLiteral("co2-sensor"));
        setUpPage(writer);
        paint(writer);
    }
    // If commit fails, the error text of the save file is returned and the target keeps its old
    // content.
    if (!file.commit())
        return file.errorString();
    // An empty text means success, which ReportCommand checks with isEmpty.
    return QString();
}
