#pragma once

#include <QString>
#include <QStringList>

// Starting the program when the user logs in: an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/co2-sensor.desktop) on Linux and the other
// freedesktop systems, the current user's Run key on Windows. What is on
// disk is the truth; nothing about it is kept in the settings.
namespace Autostart {

// The command a login starts: this program with the options of this run, so
// a window on its own settings file comes back as it was. Set once at start.
void setLaunchCommand(const QString& program, const QStringList& arguments);
QString launchProgram();
QStringList launchArguments();

// The entry's file; what the session reads at login.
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
