#pragma once

#include <QString>

#include <memory>

// One desktop notification: a one-line summary and a sentence or two below it.
struct Notification {
    enum class Urgency { Low, Normal, Critical };

    QString summary;
    QString body;
    Urgency urgency = Urgency::Normal;

    friend bool operator==(const Notification&, const Notification&) = default;
};

// Shows notifications on the desktop the program runs on. Showing returns at
// once; a desktop that cannot show them gets one line on standard error and
// nothing else is affected.
class Notifier {
public:
    Notifier() = default;
    virtual ~Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    virtual void notify(const Notification& notification) = 0;

    // The program's one notifier: the desktop's notification service on the
    // session bus; on Windows none until the window installs its tray icon.
    static Notifier& instance();

    // Puts another notifier in place of the program's one (the tray icon's,
    // a recorder in tests); nullptr goes back to the platform's one.
    static void setInstance(std::unique_ptr<Notifier> notifier);
};
