#pragma once

#include "app/screen.h"

#include <QList>
#include <QRgb>

class AddressCheck;
class AddressMark;
class Card;
class Co2LevelsCard;
class MqttLine;
class MqttStatus;
class QFileSystemWatcher;
class QLineEdit;
class RatioGrid;
class RoundedField;
class SaveNotice;
class SettingsActions;
class ToggleSwitch;

// The settings on seven cards. There is no save and no cancel: every
// change is applied and written through at once, and the title bar follows
// the colour field as the user types.
class Settings final : public Screen {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Settings)

public:
    static constexpr QRgb background = 0xFFE3F2FD;
    static constexpr qreal cardRatio = 2.25;
    static constexpr qreal marginX = 75.0;
    static constexpr qreal marginY = 30.0;
    static constexpr qreal spacing = 10.0;
    static constexpr qreal cardRadius = 25.0;
    static constexpr qreal cardBorderWidth = 5.0;
    static constexpr QRgb cardBorderColor = 0x33607D8B; // 0xFF607D8B at 20 % opacity

    // mqtt, when given, is shown in a line under the save notice.
    explicit Settings(QWidget* parent = nullptr, MqttStatus* mqtt = nullptr);

    SettingsActions* actions() const { return m_actions; }
    RatioGrid* grid() const { return m_grid; }
    // Shown while changes cannot be written to the settings file.
    SaveNotice* saveNotice() const { return m_saveNotice; }
    MqttLine* mqttLine() const { return m_mqttLine; }
    const QList<Card*>& cards() const { return m_cards; }
    QLineEdit* ipField() const { return m_ip; }
    AddressMark* addressMark() const { return m_addressMark; }
    AddressCheck* addressCheck() const { return m_addressCheck; }
    QLineEdit* intervalField() const { return m_interval; }
    QLineEdit* colorField() const { return m_color; }
    ToggleSwitch* unitSwitch() const { return m_unit; }
    ToggleSwitch* wakeLockSwitch() const { return m_wakeLock; }
    ToggleSwitch* loginSwitch() const { return m_login; }
    // The hours a room is in use, which reports judge the air over.
    RoundedField* occupiedHoursField() const { return m_occupied; }
    Co2LevelsCard* co2LevelsCard() const { return m_co2Levels; }
    int redrawCount() const { return m_redraws; }

private:
    // Shows the current values; the fields keep what the user typed.
    void redraw();
    void loginFlipped(bool on);
    void occupiedHoursEdited(const QString& text);
    // Shows whether the autostart entry is there and watches for changes.
    void followAutostart();

    SettingsActions* m_actions = nullptr;
    RatioGrid* m_grid = nullptr;
    SaveNotice* m_saveNotice = nullptr;
    MqttLine* m_mqttLine = nullptr;
    QList<Card*> m_cards;
    QLineEdit* m_ip = nullptr;
    AddressCheck* m_addressCheck = nullptr;
    AddressMark* m_addressMark = nullptr;
    QLineEdit* m_interval = nullptr;
    QLineEdit* m_color = nullptr;
    ToggleSwitch* m_unit = nullptr;
    ToggleSwitch* m_wakeLock = nullptr;
    ToggleSwitch* m_login = nullptr;
    RoundedField* m_occupied = nullptr;
    QFileSystemWatcher* m_autostartWatcher = nullptr;
    Co2LevelsCard* m_co2Levels = nullptr;
    int m_redraws = 0;
};
