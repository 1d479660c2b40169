#include "homepage.h"

#include "about/about.h"
#include "app/screenstack.h"
#include "charts/screen5.h"
#include "common/async.h"
#include "common/numbers.h"
#include "common/unittext.h"
#include "offline/offlinenotice.h"
#include "offlinebanner.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "settings/settings.h"
#include "settings/settingsstate.h"
#include "shared/ratiogrid.h"
#include "shared/scaledtext.h"
#include "shared/titlebar.h"
#include "sparkline/wykres.h"
#include "tile.h"
#include "ventilation/ventilationmonitor.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const Tile::Style co2Style { QStringLiteral(":/images/co2.svg"),
    QString::fromUtf8(QT_TRANSLATE_NOOP("HomePage", "carbon dioxide")), 0xFF8BC34A, 0xFF4CAF50, true };
const Tile::Style humidityStyle { QStringLiteral(":/images/humidity.svg"),
    QString::fromUtf8(QT_TRANSLATE_NOOP("HomePage", "humidity")), 0xFF35AEFF, 0xFF448AFF, true };
const Tile::Style temperatureStyle { QStringLiteral(":/images/temperature.svg"),
    QString::fromUtf8(QT_TRANSLATE_NOOP("HomePage", "temperature")), 0xFFFFAB40, 0xFFFFAB40, true };
const Tile::Style chartsStyle { QStringLiteral(":/images/chart.svg"),
    QString::fromUtf8(QT_TRANSLATE_NOOP("HomePage", "charts")), 0xFF78909C, 0xFF607D8B, false };

// Shares of the body's height: tile grid, maximum line, sparkline band.
constexpr int gridShare = 11;
// While the sensor is offline its notice takes this share from the tile grid,
// whose tiles shrink when they no longer fit.
constexpr int offlineShare = 2;
constexpr int offlineMarginX = 30; // as the tile grid's
constexpr int offlineMarginY = 4;
constexpr int maximumShare = 1;
// The ventilation line, while shown, takes this share from the sparkline band.
constexpr int ventilationShare = 1;
constexpr int sparklineShare = 5;
constexpr qreal maximumPadding = 8.0;
// A short window keeps the letters and gives up the free space above and
// under them first: at most this share of the band's height.
constexpr qreal linePaddingShare = 0.12;
constexpr int smallestLinePixels = 8;

// The pixel size at which `text` fills `box` in `font`, keeping its proportions.
int fittingPixelSize(QFont font, const QString& text, const QSizeF& box)
{
    constexpr qreal reference = 100.0;
    font.setPixelSize(int(reference));
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(text);
    qreal size = reference * box.height() / metrics.height();
    if (advance > 0)
        size = std::min(size, reference * box.width() / advance);
    return std::max(smallestLinePixels, int(std::floor(size)));
}
constexpr int gapFontSize = 4; // the empty line that keeps a small gap under the sparkline

} // namespace

HomePage::HomePage(ScreenStack* stack, QWidget* parent, const Clock& clock)
    : QWidget(parent)
    , m_stack(stack)
    , m_state(new HomePageState(this, clock))
    , m_notice(new OfflineNotice(SensorStatus::instance(), this))
{
    setObjectName(QStringLiteral("home"));
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    m_body = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleBar = new TitleBar(QStringLiteral("verdalis"), false, this);
    QToolButton* reset = m_titleBar->addAction(
        QStringLiteral(":/images/chart_reset.svg"), tr("Reset trace"), QStringLiteral("resetTrace"));
    QToolButton* settings
        = m_titleBar->addAction(QStringLiteral(":/images/settings.svg"), tr("Settings"), QStringLiteral("settings"));
    QToolButton* about
        = m_titleBar->addAction(QStringLiteral(":/images/info.svg"), tr("About"), QStringLiteral("about"));
    m_settingsControl = settings;
    m_aboutControl = about;
    QToolButton* exit = m_titleBar->addAction(QStringLiteral(":/images/exit.svg"), tr("Exit"), QStringLiteral("exit"));
    layout->addWidget(m_titleBar);

    m_grid = new RatioGrid(2, 4, Tile::widthToHeight, this);
    m_grid->setObjectName(QStringLiteral("tileGrid"));
    m_grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // A wall shows every tile: where the rows would be taller than their
    // band (two windows side by side on one screen, a short screen), the
    // tiles shrink rather than one of them going below a scroll.
    m_grid->setFitsHeight(true);
    m_co2 = new Tile(co2Style);
    m_humidity = new Tile(humidityStyle);
    m_temperature = new Tile(temperatureStyle);
    m_charts = new Tile(chartsStyle);
    m_charts->setClickable(true);
    m_charts->setObjectName(QStringLiteral("chartsTile"));
    for (Tile* tile : { m_co2, m_humidity, m_temperature, m_charts })
        m_grid->addCell(tile);
    // The tiles are all of one size: one of them tells when to size their
    // texts again.
    m_co2->installEventFilter(this);
    layout->addWidget(m_grid, gridShare);

    m_offlineBand = new QWidget(this);
    m_offlineBand->setObjectName(QStringLiteral("offlineBand"));
    m_offlineBand->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto* band = new QVBoxLayout(m_offlineBand);
    band->setContentsMargins(offlineMarginX, offlineMarginY, offlineMarginX, offlineMarginY);
    m_banner = new OfflineBanner(m_offlineBand);
    m_banner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    band->addWidget(m_banner);
    m_offlineBand->hide();
    layout->addWidget(m_offlineBand, offlineShare);

    m_maximum = new QLabel(this);
    m_maximum->setObjectName(QStringLiteral("maximum"));
    m_maximum->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_maximum->setContentsMargins(int(maximumPadding), int(maximumPadding), int(maximumPadding), int(maximumPadding));
    QFont bold = m_maximum->font();
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(16);
    m_maximum->setFont(bold);
    // Its letters follow its size, not the other way round.
    m_maximum->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(m_maximum, maximumShare);

    m_ventilation = new QLabel(this);
    m_ventilation->setObjectName(QStringLiteral("ventilation"));
    m_ventilation->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_ventilation->setContentsMargins(int(maximumPadding), 0, int(maximumPadding), 0);
    m_ventilation->setFont(bold);
    m_ventilation->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_ventilation->hide();
    layout->addWidget(m_ventilation, ventilationShare);
    // Their letters follow their bands' heights, as the tiles' do.
    m_maximum->installEventFilter(this);
    m_ventilation->installEventFilter(this);

    m_sparkline = new Sparkline(this);
    m_sparkline->setObjectName(QStringLiteral("sparkline"));
    m_sparkline->setAccessibleName(tr("CO2 trace"));
    m_sparkline->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(m_sparkline, sparklineShare);

    auto* gap = new QLabel(this);
    QFont tiny = gap->font();
    tiny.setPixelSize(gapFontSize);
    gap->setFont(tiny);
    layout->addWidget(gap, 0);

    connect(m_state, &HomePageState::redrawRequested, this, &HomePage::redraw);
    connect(m_notice, &OfflineNotice::changed, this, &HomePage::showSensorStatus);
    connect(reset, &QToolButton::clicked, m_state, &HomePageState::resetTrace);
    connect(settings, &QToolButton::clicked, this, &HomePage::openSettings);
    connect(about, &QToolButton::clicked, this, &HomePage::openAbout);
    connect(exit, &QToolButton::clicked, m_state, &HomePageState::exitApplication);
    connect(m_charts, &Card::clicked, this, &HomePage::openCharts);

    setTabOrder(reset, settings);
    setTabOrder(settings, about);
    setTabOrder(about, exit);
    setTabOrder(exit, m_charts);
}

void HomePage::start()
{
    m_state->start();
    redraw();
    // Keyboard focus starts on the screen itself, so that no control looks
    // pressed at start; Tab then walks the controls.
    setFocus(Qt::OtherFocusReason);
}

QRgb HomePage::co2TileColor(qint64 co2)
{
    if (!SettingsState::co2TileLevelColour)
        return co2Style.color;
    // The sparkline's colours for the same levels.
    if (co2 >= SettingsState::co2Red)
        return HomePageState::co2RedColor;
    if (co2 >= SettingsState::co2Yellow)
        return HomePageState::co2YellowColor;
    return HomePageState::co2GreenColor;
}

QString HomePage::maximumText(double greatest)
{
    return UnitText::attached(tr("maximum %1 ppm").arg(Numbers::truncatedIntegerText(greatest)));
}

void HomePage::redraw()
{
    ++m_redraws;
    const WifiData& newest = HomePageState::wwifidata.back();
    m_titleBar->setColor(SettingsState::toolbarcolor);

    const QString co2 = QString::number(newest.co2);
    const QString humidity = Numbers::shownRealText(newest.humi);
    const QString temperature = Numbers::shownRealText(HomePageState::celsjusz);
    m_co2->setValue(UnitText::withUnit(co2, QStringLiteral("ppm")), tr("carbon dioxide %1 ppm").arg(co2));
    m_co2->setColor(QColor::fromRgba(co2TileColor(newest.co2)));
    m_humidity->setValue(UnitText::withUnit(humidity, QStringLiteral("%")), tr("humidity %1 %").arg(humidity));
    m_temperature->setValue(UnitText::withUnit(temperature, HomePageState::jednostka),
        tr("temperature %1 %2").arg(temperature, HomePageState::jednostka));

    const QColor color = QColor::fromRgba(m_state->sparklineColor);
    m_sparkline->setData(HomePageState::traceDustt, color, color);
    // The painter folds the trace's maximum when it is made, from a summary
    // that only reads the values added since: no scan of a month's trace at
    // every tick.
    matchTileTexts();
    m_maximum->setText(maximumText(m_sparkline->sparklinePainter()->max()));
    fitLine(m_maximum);
    // The home screen is rebuilt as a whole: a trace grown in place is new
    // content even when its painter would not ask for a repaint.
    m_sparkline->update();
    showSensorStatus();
}

void HomePage::setVentilation(VentilationMonitor* monitor)
{
    if (m_monitor)
        disconnect(m_monitor, nullptr, this, nullptr);
    m_monitor = monitor;
    if (m_monitor)
        connect(m_monitor, &VentilationMonitor::changed, this, &HomePage::showVentilation);
    showVentilation();
}

void HomePage::showVentilation()
{
    const VentilationMonitor::HomeLine line = m_monitor ? m_monitor->homeLine() : VentilationMonitor::HomeLine();
    if (!line.text.isEmpty()) {
        const QString text = UnitText::attached(line.text);
        m_ventilation->setText(text);
        fitLine(m_ventilation);
        m_ventilation->setAccessibleName(text);
        m_ventilation->setAccessibleDescription(line.description);
    }
    const bool shown = !line.text.isEmpty();
    if (shown == !m_ventilation->isHidden())
        return;
    m_ventilation->setVisible(shown);
    layoutBands();
}

bool HomePage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && (watched == m_maximum || watched == m_ventilation))
        fitLine(static_cast<QLabel*>(watched));
    if (event->type() == QEvent::Resize && watched == m_co2)
        matchTileTexts();
    return QWidget::eventFilter(watched, event);
}

void HomePage::fitLine(QLabel* line)
{
    // Read from across a room on a wall, small in a small window: the line
    // is as large as its band allows, and never cut.
    const int vertical = int(std::min(maximumPadding, line->height() * linePaddingShare));
    const int horizontal = int(maximumPadding);
    const QMargins margins(horizontal, vertical, horizontal, vertical);
    if (line->contentsMargins() != margins)
        line->setContentsMargins(margins);
    const QSizeF box(line->width() - 2 * horizontal, line->height() - 2 * vertical);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const int size = fittingPixelSize(line->font(), line->text(), box);
    if (line->font().pixelSize() == size)
        return;
    QFont font = line->font();
    font.setPixelSize(size);
    line->setFont(font);
}

void HomePage::matchTileTexts()
{
    // Labels side by side in one size, and values too: each as large as the
    // longest of them allows ("Luftfeuchtigkeit" next to "Temperatur").
    const std::array<Tile*, 4> tiles { m_co2, m_humidity, m_temperature, m_charts };
    const auto match = [&](ScaledText* (Tile::*part)() const) {
        qreal smallest = 0;
        for (const Tile* tile : tiles)
            if (const ScaledText* text = (tile->*part)(); text && text->fillingPixelSize() > 0)
                smallest = smallest > 0 ? std::min(smallest, text->fillingPixelSize()) : text->fillingPixelSize();
        for (const Tile* tile : tiles)
            if (ScaledText* text = (tile->*part)())
                text->setMaximumPixelSize(smallest);
    };
    match(&Tile::labelText);
    match(&Tile::valueText);
}

void HomePage::layoutBands()
{
    // The ventilation line takes its height from the sparkline under it: the
    // tiles keep their size, which at a narrow window already fills the grid
    // band to the last pixel.
    const bool offline = !m_offlineBand->isHidden();
    const bool ventilation = !m_ventilation->isHidden();
    m_body->setStretchFactor(m_grid, gridShare - (offline ? offlineShare : 0));
    m_body->setStretchFactor(m_sparkline, sparklineShare - (ventilation ? ventilationShare : 0));
}

void HomePage::showSensorStatus()
{
    const bool offline = m_notice->isShown();
    if (offline)
        m_banner->setTexts(
            OfflineNotice::shownHeadline(), m_notice->details(), m_notice->accessibleText(), m_notice->address());
    const QString note = offline ? m_notice->tileNote() : QString();
    for (Tile* tile : { m_co2, m_humidity, m_temperature })
        tile->setStale(note, m_notice->tileDescription(tile->valueDescription()));
    if (offline == !m_offlineBand->isHidden())
        return;
    m_offlineBand->setVisible(offline);
    layoutBands();
}

void HomePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(background));
}

void HomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new window size or orientation rebuilds the screen from the values as they are now.
    if (!HomePageState::wwifidata.empty())
        redraw();
}

void HomePage::openSettings()
{
    Async::spawn(settingsFlow(), QStringLiteral("settings screen"));
}

QCoro::Task<> HomePage::settingsFlow()
{
    // Nothing to reload when the window went away with the screen open.
    // (Awaited outside the condition: g++ 12 miscompiles a co_await there.)
    const bool closedInTheRun = co_await m_stack->open(new Settings(nullptr, m_mqttStatus), m_settingsControl);
    if (closedInTheRun)
        m_state->settingsClosed();
}

void HomePage::openAbout()
{
    Async::spawn(m_stack->open(new About, m_aboutControl), QStringLiteral("about screen"));
}

void HomePage::openCharts()
{
    Async::spawn(m_stack->open(new Screen5, m_charts), QStringLiteral("charts screen"));
}
