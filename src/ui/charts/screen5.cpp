#include "screen5.h"

#include "historychart.h"
#include "screen5state.h"
#include "sensor/homepagestate.h"
#include "settings/settingsstate.h"
#include "shared/scaledtext.h"
#include "shared/titlebar.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb statusColor = 0xFF37474F;
constexpr QRgb errorColor = 0xFFC62828;
constexpr qreal statusMaxPixelSize = 15;
constexpr int sideMargin = 12;

} // namespace

Screen5::Screen5(QWidget* parent)
    : Screen(QStringLiteral("Charts"), parent)
{
    setObjectName(QStringLiteral("charts"));
    m_state = new Screen5State(this);
    m_reset = titleBar()->addAction(
        QStringLiteral(":/images/chart_reset.svg"), tr("Reset history"), QStringLiteral("chartReset"));
    m_save = titleBar()->addAction(QStringLiteral(":/images/save.svg"), tr("Save log"), QStringLiteral("save"));
    connect(m_reset, &QToolButton::clicked, m_state, &Screen5State::chartReset);
    connect(m_save, &QToolButton::clicked, m_state, &Screen5State::save);

    QWidget* area = body();
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(background));
    area->setPalette(palette);

    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(sideMargin, 0, sideMargin, 0);
    layout->setSpacing(0);
    // The rows keep their 2 : 25 : 2 share whatever their contents would like.
    auto* strip = new ScaledText(QString(), area);
    strip->setObjectName(QStringLiteral("strip"));
    strip->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_chart = new HistoryChart(area);
    m_chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_status = new ScaledText(QString(), area);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_status->setMaximumPixelSize(statusMaxPixelSize);
    m_status->setPadding(4);
    layout->addWidget(strip, stripStretch);
    layout->addWidget(m_chart, chartStretch);
    layout->addWidget(m_status, statusStretch);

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
    ChartSeries::ChartLines lines = m_state->createLines();
    m_chart->setLines(std::move(lines[0]), std::move(lines[1]), std::move(lines[2]), HomePageState::sekundyCharts);
    showStatus();
}

void Screen5::showStatus()
{
    const bool failed = m_state->documentsLookup().state == Screen5State::DocumentsLookup::Failed;
    m_status->setColor(QColor::fromRgba(failed ? errorColor : statusColor));
    m_status->setText(m_state->statusText());
}
