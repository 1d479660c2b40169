/*
 * Keeps the login autostart entry: a value in the current user's Run key on Windows, and a desktop
 * file under the generic config location's autostart folder elsewhere. The entry name and launch
 * command live in function-local statics. setEntryName and setLaunchCommand fill them once, and
 * filePath, isEnabled, enable and disable read them. enable writes the desktop text built by
 * desktopEntry and execLine, which quote each argument for the Exec split and then escape it again
 * as a desktop entry string.
 */
#include "autostart.h"

#include "common/directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace {

QString& program()
{
    static QString value;
    return value;
}

QStringList& arguments()
{
    static QStringList value;
    return value;
}

const QString defaultEntry = QStringLiteral("co2-sensor");

QString& entry()
{
    static QString value = defaultEntry;
    return value;
}

#ifdef Q_OS_WIN
const QString runKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

// The Run key's value is a command line as CreateProcess splits it.
QString windowsCommandLine(const QStringList& command)
{
    QStringList quoted;
    for (const QString& argument : command) {
        QString text = argument;
        // Backslashes before a quote are doubled and the quote is escaped: a\"b becomes a\\\"b.
        text.replace(QRegularExpression(QStringLiteral("(\\\\*)\"")), QStringLiteral("\\1\\1\\\""));
        text.replace(QRegularExpression(QStringLiteral("(\\\\+)$")), QStringLiteral("\\1\\1"));
        quoted << QLatin1Char('"') + text + QLatin1Char('"');
    }
    return quoted.join(QLatin1Char(' '));
}
#endif

// Characters an argument may hold unquoted in an Exec line.
bool plain(const QString& argument)
{
    // An argument made only of these characters is written bare, without quotes.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_./:=@+,-]+$"));
    return safe.match(argument).hasMatch();
}

} // namespace

QString Autostart::entryName(const QString& settingsFile, const QString& defaultSettingsFile)
{
    // Compared as paths: QFileInfo takes two files that do not exist (yet) for the same.
    if (settingsFile.isEmpty()
        || QDir::cleanPath(QFileInfo(settingsFile).absoluteFilePath())
            == QDir::cleanPath(QFileInfo(defaultSettingsFile).absoluteFilePath()))
        return defaultEntry;
    // A desktop file ID holds letters, digits, "-", "_" and ".".
    static const QRegularExpression unfit(QStringLiteral("[^A-Za-z0-9_.-]"));
    // For example, "my room.v2.json" gives "my room.v2", then "my_room.v2", and the entry becomes
    // "co2-sensor-my_room.v2".
    QString name = QFileInfo(settingsFile).completeBaseName();
    name.replace(unfit, QStringLiteral("_"));
    // A name with no base, such as ".json", falls back to "_".
    return defaultEntry + QLatin1Char('-') + (name.isEmpty() ? QStringLiteral("_") : name);
}

void Autostart::setEntryName(const QString& name)
{
    entry() = name;
}

void Autostart::setLaunchCommand(const QString& launchProgram, const QStringList& launchArguments)
{
    program() = launchProgram;
    arguments() = launchArguments;
}

QString Autostart::launchProgram()
{
    return program();
}
QStringList Autostart::launchArguments()
{
    return arguments();
}

QString Autostart::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
        + entry() + QStringLiteral(".desktop");
}

bool Autostart::isEnabled()
{
#ifdef Q_OS_WIN
    return QSettings(runKey, QSettings::NativeFormat).contains(entry());
#else
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Every line is read, and any Hidden line set to true turns the entry off.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("Hidden") && line.mid(6).trimmed() == "=true")
            return false;
    }
    // A readable entry with no Hidden=true line counts as enabled.
    return true;
#endif
}

QString Autostart::execLine(const QStringList& command)
{
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    QStringList words;
    for (QString argument : command) {
        // One unfit argument empties the whole line, and desktopEntry then refuses to write the
        // entry.
        if (argument.contains(control))
            return {};
        // A percent sign would start a field code.
        argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
        if (plain(argument)) {
            words << argument;
            continue;
        }
        // Inside double quotes these four are taken literally only escaped.
        static const QRegularExpression special(QStringLiteral("([\"`$\\\\])"));
        // For example, a"b is written as "a\"b", which the outer escape turns into "a\\"b" in the
        // file.
        argument.replace(special, QStringLiteral("\\\\1"));
        words << QLatin1Char('"') + argument + QLatin1Char('"');
    }
    // The value is a desktop entry string too, whose reader turns each "\\"
    // into one backslash before the command is split.
    return words.join(QLatin1Char(' ')).replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

QString Autostart::desktopEntry(const QString& launch, const QStringList& launchArguments)
{
    const QString exec = execLine(QStringList { launch } + launchArguments);
    if (exec.isEmpty())
        return {};
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=CO2 Sensor\n"
                          "Comment=Shows the readings of a CO2 sensor on the local network\n"
                          "Icon=co2-sensor\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec);
}

QString Autostart::enable()
{
#ifdef Q_OS_WIN
    QSettings run(runKey, QSettings::NativeFormat);
    run.setValue(entry(), windowsCommandLine(QStringList { program() } + arguments()));
    run.sync();
    // The status is read after sync(), so a failed registry write is reported.
    return run.status() == QSettings::NoError ? QString() : QStringLiteral("the Run key cannot be written");
#else
    const QString entry = desktopEntry(program(), arguments());
    if (entry.isEmpty())
        return QStringLiteral("an option holds a control character, which an autostart entry cannot carry");
    const QString path = filePath();
    if (const QString why = Directory::create(QFileInfo(path).absolutePath()); !why.isEmpty())
        return why;
    // QSaveFile replaces the old entry only on commit(), so a failed write leaves the previous
    // file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit())
        return file.errorString();
    return {};
#endif
}

QString Autostart::disable()
{
#ifdef Q_OS_WIN
    QSettings run(runKey, QSettings::NativeFormat);
    run.remove(entry());
    run.sync();
    return run.status() == QSettings::NoError ? QString() : QStringLiteral("the Run key cannot be written");
#else
    QFile file(filePath());
    // A missing entry counts as already disabled.
    if (file.exists() && !file.remove())
        return file.errorString();
    return {};
#endif
}
