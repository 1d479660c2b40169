#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// A local date-time with microsecond resolution. QDateTime keeps only
// milliseconds, and a reading's time is written with its microseconds, so the
// moment is kept as microseconds since the epoch and turned into local
// wall-clock time when it is shown.
class LocalTime {
public:
    LocalTime() = default;
    explicit LocalTime(qint64 microsecondsSinceEpoch)
        : m_us(microsecondsSinceEpoch)
    {
    }

    // The local clock. Tests may replace it with a fixed one.
    static LocalTime now();
    static void setClockForTesting(std::function<qint64()> microsecondsSinceEpoch);

    // A local wall-clock time, e.g. LocalTime::fromLocal(2024, 3, 5, 14, 7, 9, 123456).
    static LocalTime fromLocal(int year, int month, int day, int hour, int minute, int second, int microsecond);

    qint64 microsecondsSinceEpoch() const { return m_us; }
    QDateTime toDateTime() const; // local, microseconds cut to milliseconds

    // "yyyy-MM-dd HH:mm:ss.zzz", then three more digits for the microseconds
    // within the millisecond when they are not 0.
    QString timeText() const;
    static std::optional<LocalTime> fromTimeText(const QString& text);

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
    friend auto operator<=>(const LocalTime&, const LocalTime&) = default;

private:
    qint64 m_us = 0;
};
