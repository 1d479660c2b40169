/*
 * Keeps one process-wide record of how settings writes are going. A failure sets the flag and the
 * reason and signals `changed`; a success clears them and signals only if a failure was recorded;
 * a settings file moved aside at start-up is remembered until reset.
 */
#include "settingswritestatus.h"

#include "common/console.h"

SettingsWriteStatus& SettingsWriteStatus::instance()
{
    static SettingsWriteStatus status;
    return status;
}

void SettingsWriteStatus::writeFailed(const QString& fileName, const QString& reason)
{
    // A repeat of the same reason changes nothing and sends no signal. A new reason while already
    // failing updates the reason and signals, but prints no second line.
    if (m_failing && reason == m_reason)
        return;
    // Every keystroke in a field writes again: one line per failure, not one per attempt.
    if (!m_failing)
        Console::problem(QStringLiteral("Settings cannot be saved to %1: %2").arg(fileName, reason));
    m_failing = true;
    m_reason = reason;
    emit changed();
}

void SettingsWriteStatus::writeSucceeded()
{
    // While writes already succeed there is nothing to clear, so no signal is sent for every good
    // write.
    if (!m_failing)
        return;
    m_failing = false;
    m_reason.clear();
    emit changed();
}

void SettingsWriteStatus::damagedFileMovedAside(const QString& kept)
{
    m_movedAside = kept;
    emit changed();
}

// No `changed` signal is sent here, unlike the other setters.
void SettingsWriteStatus::resetForTesting()
{
    m_failing = false;
    m_reason.clear();
    m_movedAside.clear();
}
