#pragma once

#include <QString>

// The address setting as people paste it: from a browser's address bar
// ("http://192.168.1.11"), with a space before or after. Every way in (the
// settings file, --sensor, the Settings field) reads it through here, so a
// poll asks "http://" followed by a clean address.
struct SensorAddress {
    QString text; // trimmed, a leading "http://" (any case) taken off
    QString refusal; // why it cannot be used, or empty

    bool usable() const { return refusal.isEmpty(); }

    static SensorAddress read(const QString& typed);
};
