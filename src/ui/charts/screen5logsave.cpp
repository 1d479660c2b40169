#include "screen5state.h"

#include "common/async.h"
#include "history/fileutils.h"
#include "sensor/homepagestate.h"

#include <QPointer>

// The reset of the run's readings and the save of its log.

WifiData Screen5State::placeholderReading(const LocalTime& time)
{
    WifiData reading;
    reading.co2 = 400;
    reading.humi = 50.0;
    reading.temp = 20.0;
    reading.far = 70.0;
    reading.czas = time;
    return reading;
}

void Screen5State::chartReset()
{
    // New lists rather than cleared ones: a fetch in flight appends its
    // readings to whichever list is current when it completes. A save still
    // writing the old log keeps it until it is done.
    HomePageState::wwifidata = ReadingList { placeholderReading(LocalTime::now()) };
    HomePageState::madeUpFront = true;
    FileUtils::handOverLog(HomePageState::dzejson);
    HomePageState::dzejson = std::deque<QString> {};
    HomePageState::sekundyCharts = 1;
}

void Screen5State::save()
{
    // The log as it stands at the press; entries logged while the file is
    // written belong to the next save.
    const quint64 press = ++m_press;
    settle(press, DocumentsLookup::Pending, {});
    Async::spawn(followSave(FileUtils::saveLog(HomePageState::dzejson), press), QStringLiteral("saving the log"));
}

QCoro::Task<> Screen5State::followSave(QCoro::Task<QString> save, quint64 press)
{
    // The screen may be closed, and this state discarded, before the save ends.
    QPointer<Screen5State> self(this);
    try {
        const QString file = co_await std::move(save);
        if (self)
            self->settle(press, DocumentsLookup::Found, FileUtils::directoryOf(file));
    } catch (...) {
        if (self)
            self->settle(press, DocumentsLookup::Failed, Async::describe(std::current_exception()));
        // Still reported on the console, as every failure nothing handles.
        throw;
    }
}

void Screen5State::settle(quint64 press, DocumentsLookup::State state, const QString& text)
{
    // Only the latest press speaks for the status line.
    if (press != m_press)
        return;
    m_lookup = { state, text };
    m_lastAction = LastAction::Save;
    emit statusChanged();
}
