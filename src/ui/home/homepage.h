#pragma once

#include "clock/clock.h"
#include "mqtt/mqttstatus.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class HomePageState;
class OfflineBanner;
class OfflineNotice;
class QLabel;
class QVBoxLayout;
class RatioGrid;
class ScreenStack;
class Sparkline;
class Tile;
class TitleBar;
class VentilationMonitor;

// The first screen: the newest reading in four tiles, the trace's maximum and
// the sparkline. It shows new values only when its state asks for a redraw
// (and when the window changes size); it stays under every other screen.
class HomePage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    static constexpr QRgb background = 0xFFE3F2FD;

    // The clock is the home state's (see HomePageState).
    explicit HomePage(ScreenStack* stack, QWidget* parent = nullptr, const Clock& clock = Clock::system());

    HomePageState* state() const { return m_state; }
    void start();

    TitleBar* titleBar() const { return m_titleBar; }
    RatioGrid* grid() const { return m_grid; }
    Tile* co2Tile() const { return m_co2; }
    Tile* humidityTile() const { return m_humidity; }
    Tile* temperatureTile() const { return m_temperature; }
    Tile* chartsTile() const { return m_charts; }
    QLabel* maximumLine() const { return m_maximum; }
    QLabel* ventilationLine() const { return m_ventilation; }
    // The ventilation insight to show under the maximum line; none hides it.
    void setVentilation(VentilationMonitor* monitor);
    OfflineNotice* offlineNotice() const { return m_notice; }
    OfflineBanner* offlineBanner() const { return m_banner; }
    Sparkline* sparkline() const { return m_sparkline; }
    int redrawCount() const { return m_redraws; }

    // The maximum line's text for the trace's greatest value: 655.9 gives
    // "maximum 655 ppm"; values beyond 64 bits clamp to its ends.
    static QString maximumText(double greatest);
    // The CO2 tile's colour for a reading: the design's, or with the setting
    // co2TileLevelColour that of the reading's level.
    static QRgb co2TileColor(qint64 co2);

    // The controls, as the title bar and the charts tile run them.
    void openSettings();
    // What the Settings screen shows about the MQTT link; none by default.
    void setMqttStatus(MqttStatus* status) { m_mqttStatus = status; }
    void openAbout();
    void openCharts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    // Shows or hides the offline notice and dims the tiles. It follows the
    // sensor's status at once, not at the next redraw: a dead sensor must not
    // look live for a whole trace interval.
    void showSensorStatus();
    // Shows the ventilation line when it has something to say; it takes its
    // height from the sparkline band, so the tiles keep theirs.
    void showVentilation();
    void layoutBands();
    void matchTileTexts();
    // Sets the line's letters to the largest size its band holds.
    void fitLine(QLabel* line);
    QCoro::Task<> settingsFlow();

    ScreenStack* m_stack = nullptr;
    HomePageState* m_state = nullptr;
    TitleBar* m_titleBar = nullptr;
    QWidget* m_settingsControl = nullptr;
    QWidget* m_aboutControl = nullptr;
    RatioGrid* m_grid = nullptr;
    Tile* m_co2 = nullptr;
    Tile* m_humidity = nullptr;
    Tile* m_temperature = nullptr;
    Tile* m_charts = nullptr;
    QLabel* m_maximum = nullptr;
    QLabel* m_ventilation = nullptr;
    VentilationMonitor* m_monitor = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_offlineBand = nullptr;
    OfflineBanner* m_banner = nullptr;
    OfflineNotice* m_notice = nullptr;
    Sparkline* m_sparkline = nullptr;
    int m_redraws = 0;
    QPointer<MqttStatus> m_mqttStatus;
};
