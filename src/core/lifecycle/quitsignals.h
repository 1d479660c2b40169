#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <csignal>

class QSocketNotifier;

// Turns the signals a desktop session ends a program with (SIGTERM at
// logout and shutdown, SIGINT from a terminal, SIGHUP when the terminal
// goes) into the program's normal quit, so the last readings are committed,
// the settings written and the wake lock released as when the window is
// closed.
//
// The handler does nothing but write the signal's number to a pipe; the
// event loop reads it. The first signal asks for the quit; a second one,
// while the quit is under way, ends the process at once.
class QuitSignals final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuitSignals)

public:
#ifdef SIGHUP
    static constexpr std::array<int, 3> handled { SIGTERM, SIGINT, SIGHUP };
#else
    static constexpr std::array<int, 2> handled { SIGTERM, SIGINT };
#endif

    // Only one may exist at a time: a signal handler has no object to reach.
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // "SIGTERM", "SIGINT", "SIGHUP", as the console lines name them.
    static QString name(int signalNumber);

    // Whether the handlers are in place (a pipe could be made).
    bool isActive() const
    {
        return m_notifier != nullptr;
    }

signals:
    // The first of the handled signals arrived; `signalNumber` names it.
    void quitRequested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
};
