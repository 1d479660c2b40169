#pragma once

#include "clock/clock.h"

#include <QLocale>
#include <QPalette>
#include <QRgb>
#include <QSize>
#include <QString>

#include <array>

struct CommandLine;
class Archive;
class Co2Alert;
class FullScreen;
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

    // Name, locale, translation, palette and style of the running application.
    static void configure(QApplication& application);
    // The names the settings and data paths are made from; also for a run
    // without a window.
    static void configureNames();
    // The translation for the user's languages (LANGUAGE, then LANG and the
    // LC_ variables), or none: the source texts are English. Answers the
    // locale whose forms of numbers, dates and times the screens use.
    // The toolkit's own texts (the file dialog's) come from Qt's translations
    // (qtbase_LANG.qm, package qt6-translations-l10n) in the same language.
    static QLocale installTranslation(QApplication& application, const QLocale& system = QLocale::system());
    static QPalette theme();

    // The first window's size: 1280 x 800, or less on a screen whose
    // available area (without panels) cannot hold that and the window
    // manager's frame.
    static QSize firstWindowSize(const QSize& available);

    // The clock goes to everything that stamps or measures time: the home
    // state, the alerts and the archive. The system's unless a test gives its own.
    explicit App(const Clock& clock = Clock::system());
    ~App();

    // Shows the window with the home screen and starts the home state; the
    // archive opens and the metrics endpoint that the settings ask for starts
    // once the home screen has been painted, so start-up takes no longer than
    // without them.
    // `options` are those of the command line: another settings file,
    // archive folder or sensor for this run, and full screen.
    void start(const CommandLine& options);
    void start();

    QMainWindow* window() const { return m_window; }
    ScreenStack* stack() const { return m_stack; }
    HomePage* home() const { return m_home; }
    Archive* archive() const { return m_archive; }
    Co2Alert* alert() const { return m_alert; }
    // After start().
    FullScreen* fullScreen() const { return m_fullScreen; }
    VentilationMonitor* ventilation() const { return m_ventilation; }

private:
    const Clock& m_clock;
    QMainWindow* m_window = nullptr;
    ScreenStack* m_stack = nullptr;
    HomePage* m_home = nullptr;
    Archive* m_archive = nullptr;
    Co2Alert* m_alert = nullptr;
    FullScreen* m_fullScreen = nullptr;
    VentilationMonitor* m_ventilation = nullptr;
};
