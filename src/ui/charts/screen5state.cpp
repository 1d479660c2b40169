#include "screen5state.h"

#include "common/async.h"
#include "history/fileutils.h"
#include "sensor/homepagestate.h"

#include <QPointer>
#include <QTimer>

Screen5State::Screen5State(QObject* parent)
    : QObject(parent)
{
}

void Screen5State::start()
{
    if (m_refreshTimer)
        return;
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setInterval(refreshInterval);
    connect(m_refreshTimer, &QTimer::timeout, this, &Screen5State::getWykres);
    m_refreshTimer->start();
}

void Screen5State::close()
{
    m_shown = false;
    if (m_refreshTimer)
        m_refreshTimer->stop();
}

void Screen5State::getWykres()
{
    if (m_shown)
        emit redrawRequested();
}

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
    emit statusChanged();
}

QString Screen5State::statusText() const
{
    switch (m_lookup.state) {
    case DocumentsLookup::None:
    case DocumentsLookup::Pending:
        return {};
    case DocumentsLookup::Found:
        return QStringLiteral("Path: ") + m_lookup.text;
    case DocumentsLookup::Failed:
        return QStringLiteral("Error: ") + m_lookup.text;
    }
    return {};
}

ChartLine Screen5State::createLineC() const
{
    return ChartSeries::createLineC();
}
ChartLine Screen5State::createLineH() const
{
    return ChartSeries::createLineH();
}
ChartLine Screen5State::createLineT() const
{
    return ChartSeries::createLineT();
}
ChartSeries::ChartLines Screen5State::createLines() const
{
    return ChartSeries::createLines();
}
