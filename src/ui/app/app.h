#pragma once

#include <QPalette>
#include <QRgb>
#include <QString>

#include <array>

class Archive;
class Co2Alert;
class QApplication;
class QMainWindow;
class HomePage;
class ScreenStack;
class VentilationMonitor;

// The application root: its title, theme and locale, and the window whose
// first and lowest screen is the home screen.
class App final {
public:
    static inline const QString title = QStringLiteral("CO2 SENSOR");

    // The theme's blue, shades 50 to 900; 500 is the main shade.
    static constexpr QRgb primary = 0xFF2196F3;
    static constexpr std::array<QRgb, 10> primaryShades { 0xFFE3F2FD, 0xFFBBDEFB, 0xFF90CAF9, 0xFF64B5F6, 0xFF42A5F5,
        0xFF2196F3, 0xFF1E88E5, 0xFF1976D2, 0xFF1565C0, 0xFF0D47A1 };

    // Before the QApplication exists: what the toolkit must know from its start.
    static void prepareToolkit();

    // Name, locale, palette and style of the running application.
    static void configure(QApplication& application);
    static QPalette theme();

    App();
    ~App();

    // Shows the window with the home screen and starts the home state; the
    // archive opens and the metrics endpoint that the settings ask for starts
    // once the home screen has been painted, so start-up takes no longer than
    // without them.
    void start();

    QMainWindow* window() const { return m_window; }
    ScreenStack* stack() const { return m_stack; }
    HomePage* home() const { return m_home; }
    Archive* archive() const { return m_archive; }
    Co2Alert* alert() const { return m_alert; }
    VentilationMonitor* ventilation() const { return m_ventilation; }

private:
    QMainWindow* m_window = nullptr;
    ScreenStack* m_stack = nullptr;
    HomePage* m_home = nullptr;
    Archive* m_archive = nullptr;
    Co2Alert* m_alert = nullptr;
    VentilationMonitor* m_ventilation = nullptr;
};
