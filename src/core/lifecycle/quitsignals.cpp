#include "quitsignals.h"

#include "common/console.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

QString QuitSignals::name(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
#ifdef SIGHUP
    case SIGHUP:
        return QStringLiteral("SIGHUP");
#endif
    }
    return QStringLiteral("signal %1").arg(signalNumber);
}

#ifdef Q_OS_UNIX

namespace {

// Both ends of the pipe; only the handler uses the write end.
int pipeEnds[2] = { -1, -1 };

void writeToPipe(int signalNumber)
{
    // write() is async-signal-safe; errno is the interrupted code's.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

void setHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action { };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A read or poll interrupted by the signal carries on.
    action.sa_flags = SA_RESTART;
    ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
    if (pipeEnds[0] != -1 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        Console::problem(QStringLiteral("Signals: cannot make the signal pipe: %1; a signal ends the program at once")
                             .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    for (const int signalNumber : handled)
        setHandler(signalNumber, &writeToPipe);
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    for (const int signalNumber : handled)
        setHandler(signalNumber, SIG_DFL);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::readPipe()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    while ((count = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            const int signalNumber = bytes[i];
            if (m_requested) {
                // Two came before the event loop looked: the user asked twice,
                // and whatever the quit would still wait for is given up.
                Console::problem(name(signalNumber) + QStringLiteral(" again: ending at once"));
                setHandler(signalNumber, SIG_DFL);
                ::raise(signalNumber);
                return;
            }
            m_requested = true;
            Console::problem(name(signalNumber) + QStringLiteral(": quitting"));
            // A second signal may come while the quit no longer runs the
            // event loop (committing, closing the archive): the default
            // action then ends the process without a look at the pipe.
            for (const int handledNumber : handled)
                setHandler(handledNumber, SIG_DFL);
            emit quitRequested(signalNumber);
        }
    }
}

#else

// Elsewhere the platform's own way of ending a program stays.
QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent)
{
}

QuitSignals::~QuitSignals() = default;

void QuitSignals::readPipe() { }

#endif
