#pragma once

#include <QString>
#include <QStringList>

// Starting the program when the user logs in: an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/co2-sensor.desktop) on Linux and the other
// freedesktop systems, the current user's Run key on Windows. What is on
// disk is the truth; nothing about it is kept in the settings. A window on
// another settings file has an entry of its own, so that every room comes
// back at login.
namespace Autostart {

// The entry's name for a run on `settingsFile`: "co2-sensor" for the default
// file (or none), "co2-sensor-NAME" for another, NAME its base name ("lab"
// for lab.json) with characters a desktop file name cannot hold as "_".
QString entryName(const QString& settingsFile, const QString& defaultSettingsFile);
// Which entry this run reads and writes; "co2-sensor" until set. Set once at start.
void setEntryName(const QString& name);

// The command a login starts: this program with the options of this run, so
// a window on its own settings file comes back as it was. Set once at start.
void setLaunchCommand(const QString& program, const QStringList& arguments);
QString launchProgram();
QStringList launchArguments();

// The entry's file ($XDG_CONFIG_HOME/autostart/NAME.desktop); what the
// session reads at login.
QString filePath();

// Whether an entry that the session would start is there now, whoever wrote
// it. An entry marked Hidden=true is one the user turned off.
bool isEnabled();

// Writes the entry for the launch command, or removes it. Answers why that
// failed, empty when it worked.
QString enable();
QString disable();

// The desktop entry that starts `program` with `arguments`.
QString desktopEntry(const QString& program, const QStringList& arguments);
// `command` as a desktop entry's Exec value: each argument whole, whatever
// characters it holds, and no field code (%f, %u ...) taken from a file name.
// Empty when an argument holds a control character, which Exec cannot carry.
QString execLine(const QStringList& command);

} // namespace Autostart
