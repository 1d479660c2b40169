#pragma once

#include "sensor/sensorstatus.h"

#include <QObject>
#include <QString>

#include <optional>

// Whether the address the user is typing answers: the outcome of the latest
// poll of exactly that address, for the mark beside the address field.
// Outcomes of polls of an earlier address (still under way when the text
// changed) do not count.
class AddressCheck final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddressCheck)

public:
    // Offline by the home screen's rule alone (no good answer for 10 s); a
    // poll that failed before that is only Failed.
    enum class State { Waiting, Online, Failed, Offline };

    explicit AddressCheck(const SensorStatus& status, QObject* parent = nullptr);

    // The address setting as typed; polls ask "http://" followed by it.
    void setAddressSetting(const QString& setting);
    QString address() const { return m_address; }

    State state() const;
    // "sensor online", "last poll failed: connection refused", "sensor
    // offline: connection refused" or "waiting for a poll".
    QString text() const;
    // The text with the address and the time of the poll.
    QString toolTip() const;

signals:
    void changed();

private:
    void take(const SensorStatus::Outcome& outcome);

    const SensorStatus& m_status;
    QString m_address;
    std::optional<SensorStatus::Outcome> m_outcome;
};
