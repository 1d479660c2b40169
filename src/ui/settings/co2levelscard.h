#pragma once

#include "shared/card.h"

class Co2LevelsActions;
class QLineEdit;
class RoundedField;
class ToggleSwitch;

// The sixth card of the Settings screen: the CO2 levels at which the
// sparkline turns yellow and red, and the switch for the alert that red
// raises. A field whose text is refused shows a red outline and says why to
// screen readers.
class Co2LevelsCard final : public Card {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Co2LevelsCard)

public:
    static constexpr QRgb color = 0xFFFFEBEE;
    static constexpr QRgb headingColor = 0xFFE53935;
    static constexpr QRgb yellowPromptColor = 0xFFF9A825;
    static constexpr QRgb redPromptColor = 0xFFF44336;
    static constexpr QRgb alertsOnColor = 0xFFF44336;

    explicit Co2LevelsCard(QWidget* parent = nullptr);

    Co2LevelsActions* actions() const { return m_actions; }
    QLineEdit* yellowField() const;
    QLineEdit* redField() const;
    RoundedField* yellowRoundedField() const { return m_yellow; }
    RoundedField* redRoundedField() const { return m_red; }
    ToggleSwitch* alertsSwitch() const { return m_alerts; }

private:
    void showValidity();

    Co2LevelsActions* m_actions = nullptr;
    RoundedField* m_yellow = nullptr;
    RoundedField* m_red = nullptr;
    ToggleSwitch* m_alerts = nullptr;
};
