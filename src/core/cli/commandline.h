#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What one run was asked for on the command line. Several windows, each
// with its own settings file, archive and sensor, can run side by side.
struct CommandLine {
    bool fullscreen = false;
    QString sensor; // address polled for this run only; empty: the settings'
    QString settingsFile; // absolute; empty: the default settings file
    QString dataFolder; // absolute; empty: follows the settings file
    bool mqttForget = false; // clear the device's retained MQTT messages and quit, no window
    // A report to write instead of opening the window: "week" or "month",
    // the period's name ("2026-W50", "2026-11"; empty: the current one) and
    // the PDF file (absolute).
    QString report;
    QString reportPeriod;
    QString reportFile;

    // The archive file of this run: in the data folder when one was given;
    // beside the default archive, in a folder of its own named after the
    // settings file, when only another settings file was given, so that two
    // windows never share an archive or wait on each other's lock.
    QString archivePath(const QString& defaultArchive, const QString& defaultSettings) const;

    // The options again, as a program started later must be given them to
    // run the same way (the autostart entry's command).
    QStringList arguments() const;
};

// The outcome of reading the arguments: options to run with, or an exit
// status once help, the version or an error message has been printed.
struct CommandLineOutcome {
    std::optional<CommandLine> options;
    int exitStatus = 0;
    QString output; // for standard output (help, version)
    QString error; // for standard error
};

namespace CommandLineParsing {
// Exit status of a command line that cannot be understood, as usual for
// command-line programs.
constexpr int usageError = 2;

QString version();
// argv as texts, in the encoding of the user's locale.
QStringList arguments(int argc, char* argv[]);
QString helpText();

// `arguments` includes the program's name first, as argv does. Needs no
// QCoreApplication, so --help works without a display.
CommandLineOutcome parse(const QStringList& arguments);

// Prints the outcome's texts; answers the exit status, or nothing when the
// program is to run.
std::optional<int> report(const CommandLineOutcome& outcome);
} // namespace CommandLineParsing
