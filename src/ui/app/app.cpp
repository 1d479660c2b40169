#include "app.h"

#include "afterfirstpaint.h"
#include "alerts/co2alert.h"
#include "archive/archive.h"
#include "autostart/autostart.h"
#include "cli/commandline.h"
#include "common/async.h"
#include "fullscreen.h"
#include "home/homepage.h"
#include "metrics/metricsendpoint.h"
#include "mqtt/mqttendpoint.h"
#include "mqtt/mqttstatus.h"
#include "screenstack.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"
#include "ventilation/ventilationmonitor.h"

#ifdef Q_OS_WIN
#include "traynotifier.h"
#endif

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>

namespace {

constexpr QSize preferredWindowSize(1280, 800);
// What a window manager's frame takes at most: borders and a title bar.
constexpr QSize frameAllowance(16, 48);

// The last choice of the user, once the settings have been read.
QCoro::Task<> takeUpFullScreen(QPointer<FullScreen> fullScreen)
{
    co_await SettingsState::loadDataFullscreen();
    if (fullScreen && SettingsState::fullscreen)
        fullScreen->set(true, false);
}

} // namespace

void App::prepareToolkit()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void App::configureNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("co2-sensor"));
    QCoreApplication::setOrganizationName(QStringLiteral("verdalis"));
}

void App::configure(QApplication& application)
{
    configureNames();
    QApplication::setApplicationDisplayName(title);
    QApplication::setDesktopFileName(QStringLiteral("co2-sensor"));
    QLocale::setDefault(installTranslation(application));
    // The same look on every desktop, close to that of a touch platform.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(theme());
}

QLocale App::installTranslation(QApplication& application, const QLocale& system)
{
    // Without a translation for any of the user's languages, English
    // (United States) throughout: the source texts and the toolkit's number
    // forms agree.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // First, so that a user's language installed after it is asked first.
    auto* plurals = new QTranslator(&application);
    if (plurals->load(QStringLiteral(":/i18n/plurals/co2-sensor_en.qm")))
        QApplication::installTranslator(plurals);
    else
        delete plurals;
    auto* translator = new QTranslator(&application);
    // QLocale::system() lists LANGUAGE's languages first, then LANG's.
    if (!translator->load(system, QStringLiteral("co2-sensor"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete translator;
        return english;
    }
    QApplication::installTranslator(translator);
    // The toolkit's own texts (the file dialog's buttons) in the same language.
    auto* toolkit = new QTranslator(&application);
    if (toolkit->load(QLocale(translator->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(toolkit);
    else
        delete toolkit;
    return QLocale(translator->language());
}

QSize App::firstWindowSize(const QSize& available)
{
    if (available.width() >= preferredWindowSize.width() + frameAllowance.width()
        && available.height() >= preferredWindowSize.height() + frameAllowance.height())
        return preferredWindowSize;
    return preferredWindowSize.boundedTo(available - frameAllowance).expandedTo(QSize(1, 1));
}

QPalette App::theme()
{
    QPalette palette(QColor(0xFFFAFAFA), QColor(0xFFFFFFFF));
    palette.setColor(QPalette::Highlight, QColor(primary));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(primaryShades[7]));
    palette.setColor(QPalette::Button, QColor(primaryShades[0]));
    return palette;
}

App::App(const Clock& clock)
    : m_clock(clock)
{
    m_window = new QMainWindow;
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Screen readers name the window as the desktop does.
    m_window->setAccessibleName(title);
    m_stack = new ScreenStack(m_window);
    m_home = new HomePage(m_stack, m_stack, m_clock);
    m_stack->setRoot(m_home);
    m_window->setCentralWidget(m_stack);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_window->resize(firstWindowSize(screen->availableGeometry().size()));
    else
        m_window->resize(preferredWindowSize);
    m_archive = new Archive(nullptr, m_clock);
    Archive::setShared(m_archive);
    m_ventilation = new VentilationMonitor(m_window);
    VentilationMonitor::setShared(m_ventilation);
    m_home->setVentilation(m_ventilation);
}

App::~App()
{
    delete m_window;
    // Last, so the readings of the final second are committed.
    delete m_archive;
}

void App::start()
{
    start(CommandLine {});
}

void App::start(const CommandLine& options)
{
    if (!options.settingsFile.isEmpty())
        SettingsStore::setFilePath(options.settingsFile);
    SettingsState::sensorForThisRun = options.sensor;
    Autostart::setLaunchCommand(QCoreApplication::applicationFilePath(), options.arguments());
    Autostart::setEntryName(Autostart::entryName(options.settingsFile, SettingsStore::defaultFilePath()));
#ifdef Q_OS_WIN
    Notifier::setInstance(std::make_unique<TrayNotifier>());
#endif
    // The alert hears of every fetch's readings at once, not at the trace
    // tick: the home screen's interval must not delay it.
    m_alert = new Co2Alert(SensorStatus::instance(), m_clock, m_window);
    QObject::connect(m_home->state(), &HomePageState::readingsArrived, m_alert, &Co2Alert::reading);
    m_alert->start();
    QObject::connect(m_home->state(), &HomePageState::readingsAppended, m_ventilation, &VentilationMonitor::readings);
    auto* mqttStatus = new MqttStatus(m_window);
    m_home->setMqttStatus(mqttStatus);
    const QString archivePath = options.archivePath(Archive::defaultPath(), SettingsStore::defaultFilePath());
    // A poll may be answered before the first frame on a busy machine: its
    // readings wait for the file.
    m_archive->openLater(archivePath);
    new AfterFirstPaint(
        m_home, [archive = m_archive, window = m_window, home = m_home->state(), mqttStatus, archivePath] {
            archive->open(archivePath);
            // Given after the first frame: an SVG icon loads the SVG icon
            // engine's plugin, and the window takes the icon up when it comes.
            QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/co2-sensor.svg")));
            Async::spawn(MetricsEndpoint::start(window), QStringLiteral("starting the metrics endpoint"));
            Async::spawn(MqttEndpoint::start(window, home, mqttStatus), QStringLiteral("starting the MQTT link"));
        });
    if (options.fullscreen)
        m_window->showFullScreen();
    else
        m_window->show();
    m_fullScreen = new FullScreen(m_window, m_window);
    if (!options.fullscreen)
        Async::spawn(takeUpFullScreen(m_fullScreen), QStringLiteral("loading setting \"fullscreen\""));
    m_home->start();
}
