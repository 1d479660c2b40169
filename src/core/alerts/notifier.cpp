#include "notifier.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include "desktopnotifier.h"
#endif

namespace {

// Shows nothing: the platform's notifier where the window supplies the real one.
class SilentNotifier final : public Notifier {
public:
    void notify(const Notification&) override { }
};

std::unique_ptr<Notifier>& slot()
{
    // Never destroyed at exit, like the wake lock: a D-Bus notifier must not
    // outlive its bus connection in a destructor run after the application.
    static auto* notifier = new std::unique_ptr<Notifier>;
    return *notifier;
}

std::unique_ptr<Notifier> platformNotifier()
{
#ifdef Q_OS_WIN
    // The tray balloon needs a widget; the window puts it in place.
    return std::make_unique<SilentNotifier>();
#else
    return std::make_unique<DesktopNotifier>();
#endif
}

} // namespace

Notifier& Notifier::instance()
{
    if (!slot())
        slot() = platformNotifier();
    return *slot();
}

void Notifier::setInstance(std::unique_ptr<Notifier> notifier)
{
    slot() = std::move(notifier);
}
