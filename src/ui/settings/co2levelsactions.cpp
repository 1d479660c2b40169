/*
 * Checks the two CO2 level texts as a pair and stores them only when both pass. Each field's
 * refusal reason is kept in m_problems, indexed by Field, and read back through isInvalid and
 * problem after validityChanged. levelsEdited redoes the whole check on every call from the two
 * current texts, so an old reason never lingers once the pair is fixed.
 */
#include "co2levelsactions.h"

#include "common/numbers.h"
#include "settings/settingsstate.h"

#include <optional>

Co2LevelsActions::Co2LevelsActions(QObject* parent)
    : QObject(parent)
{
}

QString Co2LevelsActions::yellowText()
{
    return QString::number(SettingsState::co2Yellow);
}

QString Co2LevelsActions::redText()
{
    return QString::number(SettingsState::co2Red);
}

void Co2LevelsActions::levelsEdited(Field edited, const QString& yellowText, const QString& redText)
{
    // The same reading as the interval field's.
    const std::optional<qint64> yellow = Numbers::parseFieldInteger(yellowText);
    const std::optional<qint64> red = Numbers::parseFieldInteger(redText);
    std::array<QString, 2> problems;
    const QString notANumber = tr("not a whole number");
    if (!yellow)
        problems[Yellow] = notANumber;
    else if (*yellow <= 0)
        problems[Yellow] = tr("must be above 0");
    if (!red)
        problems[Red] = notANumber;
    else if (*red > SettingsState::co2LevelsLimit)
        problems[Red] = tr("must be at most %1").arg(SettingsState::co2LevelsLimit);
    // Out of order: the field just typed in is the one to blame.
    if (yellow && red && problems[Yellow].isEmpty() && problems[Red].isEmpty() && *yellow >= *red)
        problems[edited] = edited == Yellow ? tr("must be below red") : tr("must be above yellow");
    // Both reasons are empty only when both texts parsed, so dereferencing yellow and red here is
    // sound; any refused pair leaves the stored levels untouched.
    if (problems[Yellow].isEmpty() && problems[Red].isEmpty())
        SettingsState::setCo2Levels(*yellow, *red);
    // The signal fires only when a reason appears, disappears or changes wording, not on every
    // keystroke.
    if (problems != m_problems) {
        m_problems = problems;
        emit validityChanged();
    }
}

void Co2LevelsActions::alertsFlipped(bool on)
{
    SettingsState::setAlerts(on);
}
