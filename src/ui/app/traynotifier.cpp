/*
 * On Windows, shows each notification as a balloon from a tray icon that is made on first use.
 * Where the tray cannot show messages, the notification is dropped and the problem is reported
 * once.
 */
#include "traynotifier.h"

#ifdef Q_OS_WIN

#include "common/console.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace {

constexpr int balloonMilliseconds = 15000;

} // namespace

TrayNotifier::TrayNotifier() = default;

TrayNotifier::~TrayNotifier()
{
    delete m_icon;
}

void TrayNotifier::notify(const Notification& notification)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages()) {
        // Static, so it is reported once per process, whichever notifier asks.
        static bool reported = false;
        if (!reported)
            Console::problem(QStringLiteral("The system tray cannot show messages, so there are no CO2 alerts"));
        reported = true;
        return;
    }
    if (!m_icon) {
        // No parent: the notifier owns it and deletes it in its destructor.
        m_icon = new QSystemTrayIcon(QApplication::windowIcon());
        m_icon->setToolTip(QApplication::applicationDisplayName());
        // Gone again once the user has seen or dismissed the balloon.
        QObject::connect(m_icon, &QSystemTrayIcon::messageClicked, m_icon, &QSystemTrayIcon::hide);
    }
    // Shown again on every call, since a click on the balloon hides it.
    m_icon->show();
    // Critical urgency gets the critical icon, and every other urgency gets the information icon.
    const QSystemTrayIcon::MessageIcon icon = notification.urgency == Notification::Urgency::Critical
        ? QSystemTrayIcon::Critical
        : QSystemTrayIcon::Information;
    m_icon->showMessage(notification.summary, notification.body, icon, balloonMilliseconds);
}

#endif
