#include "screen5.h"

#include "archive/archive.h"
#include "archivestatusline.h"
#include "carpet/carpetwindow.h"
#include "carpetview.h"
#include "historychart.h"
#include "levelhours.h"
#include "levels/levelswindow.h"
#include "rangechoice.h"
#include "report/reportdialog.h"
#include "screen5state.h"
#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"
#include "shared/scaledtext.h"
#include "shared/titlebar.h"
#include "striprange.h"
#include "ventilation/ventilationmonitor.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb statusColor = 0xFF37474F;
constexpr QRgb errorColor = 0xFFC62828;
constexpr qreal statusMaxPixelSize = 15;
constexpr int sideMargin = 12;
// The plot areas of the long ranges' chart and strips, from the view's
// edges: the same left and right, so that their times line up.
constexpr QMargins chartMargins(76, 40, 76, 34);
constexpr QMargins stripMargins(76, 38, 76, 10);
// The pills beside the range choice, in its colours.
constexpr const char* pillStyle
    = "QToolButton { background: #FFFFFF; color: #37474F; border: 1px solid #BBDEFB; border-radius: 15px;"
      " padding: 0 14px; margin-left: 8px; font-size: 13px; font-weight: 500; }"
      "QToolButton:hover { background: #E3F2FD; }"
      "QToolButton:checked { background: #1E88E5; color: #FFFFFF; border-color: #1E88E5; }"
      "QToolButton:focus { border: 2px solid #0D47A1; }";

QToolButton* makePill(QWidget* parent, const char* name, const QString& text, const QString& toolTip)
{
    auto* button = new QToolButton(parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(30);
    button->setStyleSheet(QLatin1String(pillStyle));
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    // Named by its text, as shown; the tooltip tells what it does.
    button->setToolTip(toolTip);
    button->setAccessibleDescription(toolTip);
    button->setVisible(false);
    return button;
}

} // namespace

Screen5::Screen5(QWidget* parent)
    : Screen(tr("Charts"), parent)
{
    setObjectName(QStringLiteral("charts"));
    m_state = new Screen5State(this);
    // Not the home screen's trace reset: this one throws the run's readings away.
    m_reset = titleBar()->addAction(
        QStringLiteral(":/images/history_reset.svg"), tr("Reset history"), QStringLiteral("chartReset"));
    m_save = titleBar()->addAction(QStringLiteral(":/images/save.svg"), tr("Save log"), QStringLiteral("save"));
    m_export = titleBar()->addAction(
        QStringLiteral(":/images/export_csv.svg"), tr("Export CSV"), QStringLiteral("exportCsv"));
    connect(m_reset, &QToolButton::clicked, this, &Screen5::resetHistory);
    connect(m_save, &QToolButton::clicked, m_state, &Screen5State::save);
    connect(m_export, &QToolButton::clicked, this, &Screen5::exportCsv);
    m_confirmReset = [](QWidget* parent) {
        return QMessageBox::question(parent, tr("Reset history"),
                   tr("Clear the curves of this run? They start again from the next reading; the archive keeps "
                      "what it holds."),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    };
    m_saveDialog = [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(
            parent, tr("Export CSV"), suggested, tr("CSV files (*.csv);;All files (*)"));
    };

    QWidget* area = body();
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(background));
    area->setPalette(palette);

    auto* layout = new QVBoxLayout(area);
    m_rows = layout;
    layout->setContentsMargins(sideMargin, 0, sideMargin, 0);
    layout->setSpacing(0);
    // The rows keep their shares whatever their contents would like.
    auto* strip = new QWidget(area);
    strip->setObjectName(QStringLiteral("strip"));
    strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    strip->setFixedHeight(stripHeight);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_rangeChoice = new RangeChoice(strip);
    stripLayout->addStretch(1);
    stripLayout->addWidget(m_rangeChoice, 0, Qt::AlignVCenter);
    m_carpetButton
        = makePill(strip, "carpetToggle", tr("Carpet"), tr("One row a day, the hours across, coloured by CO2"));
    m_carpetButton->setCheckable(true);
    // Its place is kept while it is hidden: the range segments stay where
    // they are when it comes and goes, and a click aimed at one lands on it.
    QSizePolicy keepPlace = m_carpetButton->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_carpetButton->setSizePolicy(keepPlace);
    m_carpetButton->setVisible(false);
    m_reportButton = makePill(strip, "reportButton", tr("Report"),
        tr("A PDF of a week or a month against published guidance, to save or print"));
    m_reportButton->setSizePolicy(keepPlace);
    m_reportButton->setVisible(false);
    // The report first: the carpet's kept place, empty on 7 days, stays at
    // the row's end rather than between the ranges and the report.
    stripLayout->addWidget(m_reportButton, 0, Qt::AlignVCenter);
    stripLayout->addWidget(m_carpetButton, 0, Qt::AlignVCenter);
    stripLayout->addStretch(1);
    connect(m_reportButton, &QToolButton::clicked, this, &Screen5::openReport);
    connect(m_carpetButton, &QToolButton::toggled, this, &Screen5::redraw);
    connect(m_rangeChoice, &RangeChoice::rangeChosen, m_state, &Screen5State::setRange);
    m_chart = new HistoryChart(area);
    m_chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    for (std::size_t i = 0; i < m_strips.size(); ++i) {
        m_strips[i] = new HistoryChart(area);
        m_strips[i]->setObjectName(i == 0 ? QStringLiteral("humidityStrip") : QStringLiteral("temperatureStrip"));
        m_strips[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        m_strips[i]->setShownQuantities({ false, i == 0, i == 1 });
        m_strips[i]->setTimeLabelsVisible(false);
        m_strips[i]->setValueIntervals(2);
        m_strips[i]->setVisible(false);
        m_stripRanges[i] = new StripRange(m_strips[i], HistoryChart::Quantity(i + 1));
    }
    m_carpet = new CarpetView(area);
    m_carpet->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_carpet->setVisible(false);
    m_levelHours = new LevelHours(area);
    connect(m_chart, &HistoryChart::plotSidesChanged, this, &Screen5::placeLevelHours);
    m_levelHours->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_levelHours->setVisible(false);
    m_status = new ScaledText(QString(), area);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_status->setMaximumPixelSize(statusMaxPixelSize);
    m_status->setPadding(4);
    // Under the range choice, shown only while the archive does not write.
    m_archiveStatus = new ArchiveStatusLine(Archive::shared(), area);
    layout->addWidget(strip);
    layout->addWidget(m_archiveStatus);
    layout->addWidget(m_chart, chartStretch);
    for (HistoryChart* strip : m_strips)
        layout->addWidget(strip, stripChartStretch);
    layout->addWidget(m_carpet, chartStretch);
    layout->addWidget(m_levelHours, levelsStretch);
    layout->addWidget(m_status, statusStretch);

    // Another range starts unzoomed.
    connect(m_state, &Screen5State::rangeChanged, m_chart, &HistoryChart::showWholeRun);
    for (HistoryChart* strip : m_strips)
        connect(m_state, &Screen5State::rangeChanged, strip, &HistoryChart::showWholeRun);
    connect(m_state, &Screen5State::redrawRequested, this, &Screen5::redraw);
    // The status line follows the save at once; the curves wait for the next tick.
    connect(m_state, &Screen5State::statusChanged, this, &Screen5::showStatus);
    connect(this, &Screen::closed, m_state, &Screen5State::close);

    redraw();
    m_state->start();
}

void Screen5::redraw()
{
    ++m_redraws;
    titleBar()->setColor(SettingsState::toolbarcolor);
    m_chart->setYearInLabels(m_state->range() == ChartRange::Year);
    const CarpetWindow* carpet = m_state->carpetWindow();
    const bool carpetRange = m_state->range() == ChartRange::Month || m_state->range() == ChartRange::Year;
    // Each row shown would lay the rows out at once, and each chart resized
    // measures all its axis labels again (a range switch did that nine
    // times): the rows are laid out once, after all of them changed.
    m_rows->setEnabled(false);
    m_carpetButton->setVisible(carpetRange);
    const bool carpetShown = carpetRange && m_carpetButton->isChecked();
    m_state->setCarpetChosen(m_carpetButton->isChecked());
    m_carpet->setVisible(carpetShown);
    m_chart->setVisible(!carpetShown);
    if (carpetShown) {
        if (carpet && carpet->grid())
            m_carpet->setGrid(*carpet->grid(), SettingsState::co2Yellow, SettingsState::co2Red);
        else
            m_carpet->clear();
    }
    // Long ranges: CO2 alone in the chart, humidity and temperature in
    // strips under it on the same time axis, their plots lined up.
    const bool longRange = m_state->range() == ChartRange::Week || carpetRange;
    m_chart->setShownQuantities({ true, !longRange, !longRange });
    m_chart->setPlotMargins(longRange ? std::optional<QMargins>(chartMargins) : std::nullopt);
    for (HistoryChart* strip : m_strips) {
        strip->setVisible(longRange && !carpetShown);
        strip->setPlotMargins(stripMargins);
    }
    const bool levelsRange = m_state->range() == ChartRange::Week || m_state->range() == ChartRange::Month;
    m_levelHours->setVisible(levelsRange);
    m_reportButton->setVisible(levelsRange);
    m_rows->setEnabled(true);
    m_rows->activate();
    const qint64 spanUs = ChartRanges::info(m_state->range()).spanUs;
    const qint64 nowUs
        = m_state->rangeWindow() ? m_state->rangeWindow()->toUs() : LocalTime::now().microsecondsSinceEpoch();
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowUs / 1000, Qt::LocalTime).date();
    // The strip's bars stand under their days on the chart's time axis.
    m_levelsFrameMs = std::make_pair(double(nowUs - spanUs) / 1000.0, double(nowUs) / 1000.0);
    placeLevelHours();
    if (const LevelsWindow* levels = m_state->levelsWindow())
        m_levelHours->setLevels(
            levels->levels(), SettingsState::co2Yellow, SettingsState::co2Red, today, LevelsWindow::dayCount(spanUs));
    else if (levelsRange)
        m_levelHours->setLevels(DailyLevels(SettingsState::co2Yellow, SettingsState::co2Red), SettingsState::co2Yellow,
            SettingsState::co2Red, today, LevelsWindow::dayCount(spanUs));
    if (carpetShown) {
        // The chart and its strips are hidden under the carpet: laying them
        // out would cost as much as showing them. The toggle redraws them.
    } else if (const RangeWindow* window = m_state->rangeWindow()) {
        // The whole span ending now, and what the archive holds of it.
        ChartSeries::ChartLines lines = window->lines();
        double to = double(window->toUs()) / 1000.0;
        showVentilation(lines[0], to);
        const auto frame = std::make_pair(double(window->fromUs()) / 1000.0, to);
        if (longRange) {
            std::array<ChartBand, 3> bands = window->bands();
            for (std::size_t i = 0; i < m_strips.size(); ++i) {
                const std::size_t q = i + 1;
                std::array<ChartBand, 3> own {};
                own[q] = std::move(bands[q]);
                std::array<ChartLine, 3> shown {};
                shown[q] = std::move(lines[q]);
                m_strips[i]->setYearInLabels(m_state->range() == ChartRange::Year);
                m_strips[i]->setBands(own);
                m_strips[i]->setFrame(frame);
                m_strips[i]->setLines(std::move(shown[0]), std::move(shown[1]), std::move(shown[2]), window->stride());
                m_stripRanges[i]->follow();
            }
            m_chart->setBands({ bands[0], ChartBand {}, ChartBand {} });
            m_chart->setFrame(frame);
            m_chart->setLines(std::move(lines[0]), {}, {}, window->stride());
        } else {
            m_chart->setBands(window->bands());
            m_chart->setFrame(frame);
            m_chart->setLines(std::move(lines[0]), std::move(lines[1]), std::move(lines[2]), window->stride());
        }
    } else if (m_state->range() != ChartRange::Run) {
        // No archive to read: the span stays empty, on the same moment as
        // the hours strip under it.
        m_chart->setBands({});
        m_chart->setVentilation({}, std::nullopt);
        m_chart->setFrame(m_levelsFrameMs);
        m_chart->setLines({}, {}, {}, 1);
    } else {
        ChartSeries::ChartLines lines = m_state->createLines();
        m_chart->setBands({});
        double to = lines[0].isEmpty() ? 0.0 : double(lines[0].keys.back().microsecondsSinceEpoch()) / 1000.0;
        if (showVentilation(lines[0], to))
            m_chart->setFrame(std::make_pair(double(lines[0].keys.front().microsecondsSinceEpoch()) / 1000.0, to));
        else
            m_chart->setFrame(std::nullopt);
        m_chart->setLines(std::move(lines[0]), std::move(lines[1]), std::move(lines[2]), HomePageState::sekundyCharts);
    }
    showStatus();
}

bool Screen5::showVentilation(const ChartLine& co2, double& frameEnd)
{
    // The run and the last day: long enough for airings to be told apart.
    // The longer ranges are drawn from per-minute summaries.
    const bool marked = m_state->range() == ChartRange::Run || m_state->range() == ChartRange::Day;
    if (!marked || co2.isEmpty()) {
        m_chart->setVentilation({}, std::nullopt);
        return false;
    }
    const VentilationMonitor* monitor = VentilationMonitor::shared();
    QList<Decay> decays;
    if (m_state->range() == ChartRange::Day) {
        // Found on the archive's thread with each read.
        decays = m_state->rangeDecays();
    } else if (monitor) {
        // The run's own analysis keeps up one reading at a time; the curve
        // may have been reset since the run began.
        const qint64 fromUs = co2.keys.front().microsecondsSinceEpoch();
        for (const Decay& decay : monitor->analysis().decays())
            if (decay.end.microsecondsSinceEpoch() >= fromUs)
                decays.append(decay);
        if (std::optional<Decay> ongoing = monitor->analysis().ongoing())
            decays.append(*ongoing);
    }
    std::optional<HistoryChart::ForecastLine> line;
    if (monitor) {
        const std::optional<Forecast>& forecast = monitor->analysis().forecast();
        if (forecast && forecast->secondsToRed) {
            const double fromMs = double(co2.keys.back().microsecondsSinceEpoch()) / 1000.0;
            const double toMs = fromMs + *forecast->secondsToRed * 1000.0;
            line = HistoryChart::ForecastLine { QPointF(fromMs, co2.values.back()),
                QPointF(toMs, double(SettingsState::co2Red)) };
            frameEnd = std::max(frameEnd, toMs);
        }
    }
    m_chart->setVentilation(std::move(decays), line);
    return line.has_value();
}

void Screen5::showStatus()
{
    m_status->setColor(QColor::fromRgba(m_state->statusIsFailure() ? errorColor : statusColor));
    m_status->setText(m_state->statusText());
}

void Screen5::resetHistory()
{
    // One click must not wipe a run's history: it is asked first.
    if (m_confirmReset(this))
        m_state->chartReset();
}

void Screen5::openReport()
{
    const auto kind = m_state->range() == ChartRange::Month ? ReportPeriod::Kind::Month : ReportPeriod::Kind::Week;
    auto* dialog = new ReportDialog(kind, Archive::shared(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void Screen5::exportCsv()
{
    m_state->exportCsv([this](const QString& suggested) { return m_saveDialog(this, suggested); });
}

void Screen5::placeLevelHours()
{
    // The chart keeps its long-range margins while the carpet hides it, so
    // the strip under the carpet keeps its place.
    const std::pair<int, int> sides = m_chart->plotSides();
    m_levelHours->setFrame(m_levelsFrameMs, sides.first, sides.second);
}
