#pragma once

#include "alerts/notifier.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

class QSystemTrayIcon;

// Windows shows notifications as balloons of a tray icon; the icon is there
// only while a balloon is wanted, so the tray does not fill with idle icons.
class TrayNotifier final : public Notifier {
public:
    TrayNotifier();
    ~TrayNotifier() override;

    void notify(const Notification& notification) override;

private:
    QSystemTrayIcon* m_icon = nullptr;
};

#endif
