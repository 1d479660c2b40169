#pragma once

#include <QLabel>
#include <QPointer>

class MqttStatus;

// One line on the Settings screen that says whether the MQTT broker is
// reached, and why not. Hidden while MQTT is off or no status is given.
class MqttLine final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MqttLine)

public:
    explicit MqttLine(MqttStatus* status, QWidget* parent = nullptr);

private:
    void follow();

    QPointer<MqttStatus> m_status;
};
