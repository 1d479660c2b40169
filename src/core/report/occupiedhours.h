#pragma once

#include <QDate>
#include <QString>

#include <bitset>
#include <optional>
#include <vector>

// The hours a room is in use, as a person writes them:
// "Mon-Fri 08:00-12:30; Mon-Thu 13:15-16:00". Each range is a day or a
// span of days (Mon to Sun, no wrap past Sunday), or a list of them joined
// by ",", then a time span on the local clock face from HH:MM up to HH:MM
// (24:00 is the end of the day). Ranges may overlap; together they mark
// minutes of the week.
class OccupiedHours {
public:
    static constexpr int minutesPerDay = 24 * 60;

    struct Parsed;
    static Parsed parse(const QString& text);

    // Whether the minute that starts `minuteOfDay` minutes after local
    // midnight of `date` is in use.
    bool contains(QDate date, int minuteOfDay) const;
    // The minutes of `date` in use, counted on the clock face.
    int minutesOn(QDate date) const;
    bool usedOn(QDate date) const { return minutesOn(date) > 0; }
    // The first minute in use on `date` and the end of the last one, breaks
    // between ranges included; {0, 0} on a day not in use.
    std::pair<int, int> spanOn(QDate date) const;
    // The ranges as minute spans [from, to) of one weekday (1 Monday to 7 Sunday).
    std::vector<std::pair<int, int>> rangesOn(int dayOfWeek) const;

private:
    std::bitset<7 * minutesPerDay> m_minutes;
};

// The hours a text gives, or why it cannot be read.
struct OccupiedHours::Parsed {
    std::optional<OccupiedHours> hours;
    QString error;
};
