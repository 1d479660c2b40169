#pragma once

#include <QDate>
#include <QList>

// Where each local day of a time frame lies across it, as fractions of the
// frame's width: the hours strip draws a day's bar between the same local
// midnights that the chart above it places on its time axis, so a bar sits
// under its own day. A day of a clock change is 23 or 25 hours wide.
namespace DaySlots {

struct Slot {
    QDate date;
    double from = 0.0; // 0 = the frame's start
    double to = 0.0; // 1 = its end
    friend bool operator==(const Slot&, const Slot&) = default;
};

// The days from `first` to `last` within [fromMs, toMs] (milliseconds since
// the epoch), each cut to the frame; days wholly outside it are left out.
QList<Slot> place(QDate first, QDate last, double fromMs, double toMs);

// The index of the slot at a fraction of the frame, or -1.
int at(const QList<Slot>& placed, double fraction);

} // namespace DaySlots
