#pragma once

#include "clock/clockwatch.h"
#include "common/localtime.h"
#include "pollfailure.h"

#include <QObject>
#include <QString>

#include <array>
#include <chrono>
#include <optional>

// Whether the sensor answers, derived from the outcomes of the polls alone.
// It adds nothing to the readings: a dead sensor leaves the last reading on
// the screens, and this is what tells that it is no longer live.
//
// The sensor is offline when no poll has brought a good answer for
// offlineAfter, counted from the start until the first good answer, and
// afresh from a resume: the machine's own sleep is no silence of the sensor.
// The count runs on the steady clock, so a wall clock set back or forward
// neither hides a dead sensor nor makes a live one offline; the wall clock
// only says when things happened. Moments are passed in, so tests drive it
// without waiting.
class SensorStatus final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SensorStatus)

public:
    static constexpr std::chrono::seconds offlineAfter { 10 };

    // The outcome of one poll.
    struct Outcome {
        QString address; // what was polled, "http://" + the address setting
        LocalTime at; // when the outcome arrived, on the wall clock
        bool good = false; // status 200, decoded, at least one reading
        PollFailure failure = PollFailure::Refused; // when not good
        int status = 0; // the HTTP status of a Status failure
        QString detail; // the toolkit's or decoder's own words, for the curious
        QString reason; // plain words that replace the kind's own, when set

        // "online", or the reason in plain words: "connection refused",
        // "no answer within 5 s", "status 503", "unreadable answer",
        // "not a valid address".
        QString reasonText() const;
    };

    explicit SensorStatus(QObject* parent = nullptr);

    // The moment the polling starts; the first 10 s are counted from it.
    void start(const Instant& at);
    void recordGood(const QString& address, const Instant& at);
    void recordFailure(const QString& address, PollFailure failure, int status, const QString& detail,
        const Instant& at, const QString& reason = {});
    // Called at every poll tick: the sensor turns offline when 10 s have
    // passed without a good answer, even while polls are still pending.
    // When the machine slept since the last look, the 10 s start afresh, as
    // at the start.
    void evaluate(const Instant& now);

    bool isOnline() const { return m_online; }
    // When the sensor stopped answering: the end of the last good poll (or
    // the start, when none was good). Valid while offline.
    LocalTime offlineSince() const { return m_offlineSince; }
    // How long the sensor has been offline by the steady clock at `now`;
    // zero while online.
    std::chrono::nanoseconds offlineFor(const Instant& now) const;
    // The time of the last good answer, if any.
    std::optional<LocalTime> lastGood() const { return m_lastGood; }
    // The latest outcome of any poll, if one has completed.
    const std::optional<Outcome>& latest() const { return m_latest; }
    // The latest failure since the last good answer, if any.
    const std::optional<Outcome>& lastFailure() const { return m_lastFailure; }

    quint64 pollsTotal() const { return m_pollsTotal; }
    // A poll tick came while the previous poll was still waiting: no poll
    // started.
    void recordSkipped() { ++m_pollsSkipped; }
    quint64 pollsSkipped() const { return m_pollsSkipped; }
    quint64 failuresTotal(PollFailure kind) const { return m_failures[std::size_t(kind)]; }

    // The program's one status, fed by the home state's polls.
    static SensorStatus& instance();
    // Back to the state before start(), for tests.
    void resetForTesting();

signals:
    // Online turned offline or back.
    void onlineChanged(bool online);
    // A poll completed; latest() holds its outcome.
    void outcomeRecorded();

private:
    void setOnline(bool online);

    bool m_online = true;
    bool m_started = false;
    Instant m_countFrom; // the start, the last good answer or the last resume
    ClockWatch m_clockWatch;
    LocalTime m_offlineSince;
    std::chrono::nanoseconds m_offlineSinceSteady { 0 };
    std::optional<LocalTime> m_lastGood;
    std::optional<Outcome> m_latest;
    std::optional<Outcome> m_lastFailure;
    quint64 m_pollsTotal = 0;
    quint64 m_pollsSkipped = 0;
    std::array<quint64, 5> m_failures {};
};
