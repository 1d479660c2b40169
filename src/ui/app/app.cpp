#include "app.h"

#include "afterfirstpaint.h"
#include "alerts/co2alert.h"
#include "archive/archive.h"
#include "common/async.h"
#include "home/homepage.h"
#include "metrics/metricsendpoint.h"
#include "screenstack.h"
#include "sensor/homepagestate.h"
#include "sensor/sensorstatus.h"
#include "ventilation/ventilationmonitor.h"

#ifdef Q_OS_WIN
#include "traynotifier.h"
#endif

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QMainWindow>
#include <QStyleFactory>

void App::prepareToolkit()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void App::configure(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("co2-sensor"));
    QApplication::setOrganizationName(QStringLiteral("verdalis"));
    QApplication::setApplicationDisplayName(title);
    QApplication::setDesktopFileName(QStringLiteral("co2-sensor"));
    // One locale whatever the system's: the toolkit's own texts and number
    // forms are those of English (United States).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The same look on every desktop, close to that of a touch platform.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(theme());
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

App::App()
{
    m_window = new QMainWindow;
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_stack = new ScreenStack(m_window);
    m_home = new HomePage(m_stack, m_stack);
    m_stack->setRoot(m_home);
    m_window->setCentralWidget(m_stack);
    m_window->resize(1280, 800);
    m_archive = new Archive;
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
#ifdef Q_OS_WIN
    Notifier::setInstance(std::make_unique<TrayNotifier>());
#endif
    // The alert hears of every fetch's readings at once, not at the trace
    // tick: the home screen's interval must not delay it.
    m_alert = new Co2Alert(SensorStatus::instance(), &LocalTime::now, m_window);
    QObject::connect(m_home->state(), &HomePageState::readingsArrived, m_alert, &Co2Alert::reading);
    m_alert->start();
    QObject::connect(m_home->state(), &HomePageState::readingsAppended, m_ventilation, &VentilationMonitor::readings);
    new AfterFirstPaint(m_home, [archive = m_archive, window = m_window] {
        archive->open();
        // Given after the first frame: an SVG icon loads the SVG icon
        // engine's plugin, and the window takes the icon up when it comes.
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/co2-sensor.svg")));
        Async::spawn(MetricsEndpoint::start(window), QStringLiteral("starting the metrics endpoint"));
    });
    m_window->show();
    m_home->start();
}
