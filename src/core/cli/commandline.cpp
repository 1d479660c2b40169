/*
 * Turns the program's arguments into a CommandLineOutcome: the options to run with, or texts for
 * standard output and error plus an exit status. Each call builds a fresh Parser, which registers
 * the program's options and the toolkit's hidden ones on one QCommandLineParser. parse() checks
 * the arguments in a fixed order and returns at the first refusal, with status usageError and no
 * options. report() prints whichever texts the outcome holds and tells the caller whether to run
 * on. CommandLine::arguments() and archivePath() work the other way, from parsed options back to
 * an argument list and an archive file.
 */
#include "commandline.h"

#include "report/reportperiod.h"
#include "sensor/sensoraddress.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Shared by Parser and CommandLine::arguments(), so the list written back for a later run uses the
// very names parse() reads; programName replaces argv[0] in the usage line, the refusals and the
// version text.
const QString fullscreenName = QStringLiteral("fullscreen");
const QString sensorName = QStringLiteral("sensor");
const QString settingsName = QStringLiteral("settings");
const QString dataName = QStringLiteral("data");
const QString mqttForgetName = QStringLiteral("mqtt-forget");
const QString reportName = QStringLiteral("report");
const QString periodName = QStringLiteral("period");
const QString outName = QStringLiteral("out");
const QString programName = QStringLiteral("co2-sensor");

// The toolkit's own options (such as -platform offscreen) are read by the
// application object; they are accepted here so they are not refused as
// unknown, and kept out of the help.
struct ToolkitOption {
    const char* name;
    bool takesValue;
};
// Each entry becomes a hidden option; takesValue makes the parser consume the following word, so
// "-platform offscreen" leaves no stray "offscreen" to be refused as a positional argument.
constexpr ToolkitOption toolkitOptions[] = { { "platform", true }, { "platformpluginpath", true },
    { "platformtheme", true }, { "plugin", true }, { "qwindowgeometry", true }, { "qwindowtitle", true },
    { "qwindowicon", true }, { "display", true }, { "style", true }, { "stylesheet", true }, { "reverse", false },
    { "session", true }, { "widgetcount", false }, { "nograb", false }, { "dograb", false } };

// The options are members so parse() can ask isSet() on the same objects it registered; help and
// version are ordinary options here, and parse() decides what they print.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help { { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help.") };
    QCommandLineOption version { { QStringLiteral("v"), QStringLiteral("version") },
        QStringLiteral("Show the version.") };
    QCommandLineOption fullscreen { fullscreenName,
        QStringLiteral("Start in full screen (F11 switches it on and off).") };
    QCommandLineOption sensor { sensorName,
        QStringLiteral("Poll the sensor at ADDRESS for this run; the settings file keeps its own address."),
        QStringLiteral("ADDRESS") };
    QCommandLineOption settings { settingsName,
        QStringLiteral("Read and write the settings in FILE instead of the default file, e.g. one file per sensor."),
        QStringLiteral("FILE") };
    QCommandLineOption data { dataName,
        QStringLiteral("Keep the reading archive in DIR. By default another settings file gets an archive of its "
                       "own."),
        QStringLiteral("DIR") };
    QCommandLineOption mqttForget { mqttForgetName,
        QStringLiteral("Remove this monitor's device from Home Assistant: clear its retained MQTT discovery and "
                       "availability messages on the broker of the settings file, then quit.") };

    QCommandLineOption report { reportName,
        QStringLiteral("Write a PDF report of a week or a month of the archive against published guidance, without "
                       "opening the window; needs --out."),
        QStringLiteral("week|month") };
    QCommandLineOption period { periodName,
        QStringLiteral("The report's week or month, e.g. 2026-W50 or 2026-11; by default the current one."),
        QStringLiteral("PERIOD") };
    QCommandLineOption out { outName, QStringLiteral("The PDF file the report is written to."),
        QStringLiteral("FILE") };

    Parser()
    {
        parser.setApplicationDescription(QStringLiteral("Shows the readings of a CO2 sensor on the local network."));
        // A single-dash word such as -platform or -fullscreen is read as one long option rather
        // than as a cluster of one-letter ones.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions({ help, version, fullscreen, sensor, settings, data, mqttForget, report, period, out });
        for (const ToolkitOption& toolkit : toolkitOptions) {
            QCommandLineOption option(QLatin1String(toolkit.name), QString());
            if (toolkit.takesValue)
                option.setValueName(QStringLiteral("VALUE"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
    }
};

// Resolved against the current working directory and cleaned of "." and "..": started in /home/u,
// "a/../s.conf" gives /home/u/s.conf.
QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Builds text such as "co2-sensor: Unexpected argument 'x'.\nTry 'co2-sensor --help' for more
// information.\n" with status 2; options stays empty, so report() answers 2.
CommandLineOutcome refused(const QString& message)
{
    CommandLineOutcome outcome;
    outcome.exitStatus = CommandLineParsing::usageError;
    outcome.error = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(programName, message);
    return outcome;
}

} // namespace

// Three cases in order: a data folder wins; no settings file, or one whose absolute path is the
// default's, keeps the default archive; any other settings file gets a folder under the default
// archive's folder/settings/.
QString CommandLine::archivePath(const QString& defaultArchive, const QString& defaultSettings) const
{
    const QString fileName = QFileInfo(defaultArchive).fileName();
    if (!dataFolder.isEmpty())
        return dataFolder + QLatin1Char('/') + fileName;
    if (settingsFile.isEmpty() || absolute(settingsFile) == absolute(defaultSettings))
        return defaultArchive;
    // The name tells a person which settings file the folder belongs to; the
    // hash of the whole path keeps two files of the same name apart.
    const QByteArray hash = QCryptographicHash::hash(settingsFile.toUtf8(), QCryptographicHash::Sha256).toHex();
    // For /x/kitchen.v2.conf the folder is "kitchen.v2-" followed by the first 12 hex digits of
    // the hash; the hash covers the stored path, which parse() has made absolute.
    const QString folder = QFileInfo(settingsFile).completeBaseName() + QLatin1Char('-') + QLatin1String(hash.left(12));
    return QFileInfo(defaultArchive).absolutePath() + QStringLiteral("/settings/") + folder + QLatin1Char('/')
        + fileName;
}

// Only the options that shape a window run are written back; mqttForget and the report options are
// left out of the list.
QStringList CommandLine::arguments() const
{
    QStringList list;
    if (fullscreen)
        list << QLatin1String("--") + fullscreenName;
    if (!sensor.isEmpty())
        list << QLatin1String("--") + sensorName << sensor;
    if (!settingsFile.isEmpty())
        list << QLatin1String("--") + settingsName << settingsFile;
    if (!dataFolder.isEmpty())
        list << QLatin1String("--") + dataName << dataFolder;
    return list;
}

// argv[0] is kept first, as parse() expects the program's name there.
QStringList CommandLineParsing::arguments(int argc, char* argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

QString CommandLineParsing::version()
{
    return QStringLiteral(CO2_SENSOR_VERSION);
}

// A Parser is built only for its help text.
QString CommandLineParsing::helpText()
{
    Parser parser;
    // The usage line names the program as it is installed, not as started.
    QString text = parser.parser.helpText();
    // Everything before the first newline is replaced by a usage line with programName.
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return QStringLiteral("Usage: %1 [options]").arg(programName) + text.mid(end);
}

// Order: syntax errors, then positional arguments, then help (which wins over version), then
// version, then each option; "--help --sensor x" prints help without looking at the address.
CommandLineOutcome CommandLineParsing::parse(const QStringList& arguments)
{
    Parser p;
    if (!p.parser.parse(arguments))
        return refused(p.parser.errorText());
    if (!p.parser.positionalArguments().isEmpty())
        return refused(QStringLiteral("Unexpected argument '%1'.").arg(p.parser.positionalArguments().constFirst()));
    if (p.parser.isSet(p.help)) {
        CommandLineOutcome outcome;
        outcome.output = helpText();
        return outcome;
    }
    if (p.parser.isSet(p.version)) {
        CommandLineOutcome outcome;
        outcome.output = programName + QLatin1Char(' ') + version() + QLatin1Char('\n');
        return outcome;
    }
    CommandLine options;
    options.fullscreen = p.parser.isSet(p.fullscreen);
    // A given but blank address gets its own message; any address SensorAddress finds unusable is
    // refused with its reason and the value as typed, trimmed.
    const SensorAddress sensor = SensorAddress::read(p.parser.value(p.sensor));
    options.sensor = sensor.text;
    if (p.parser.isSet(p.sensor) && options.sensor.isEmpty() && sensor.usable())
        return refused(QStringLiteral("--sensor needs an address."));
    if (!sensor.usable())
        return refused(QStringLiteral("--sensor %1: %2.").arg(p.parser.value(p.sensor).trimmed(), sensor.refusal));
    const QString settings = p.parser.value(p.settings);
    // isSet() tells "--settings ''" apart from an absent option, which value() alone cannot.
    if (p.parser.isSet(p.settings)) {
        if (settings.isEmpty())
            return refused(QStringLiteral("--settings needs a file name."));
        // Absolute, so that a program started later from anywhere, such as
        // at login, finds the same file.
        options.settingsFile = absolute(settings);
        // A settings file that does not exist yet is accepted; only an existing folder is refused.
        if (QFileInfo(options.settingsFile).isDir())
            return refused(QStringLiteral("--settings %1 is a folder, not a file.").arg(settings));
    }
    const QString data = p.parser.value(p.data);
    if (p.parser.isSet(p.data)) {
        if (data.isEmpty())
            return refused(QStringLiteral("--data needs a folder."));
        options.dataFolder = absolute(data);
        // A missing data folder is accepted; only an existing path that is not a folder is
        // refused.
        if (QFileInfo(options.dataFolder).exists() && !QFileInfo(options.dataFolder).isDir())
            return refused(QStringLiteral("--data %1 is not a folder.").arg(data));
    }
    options.mqttForget = p.parser.isSet(p.mqttForget);
    // The kind must be exactly "week" or "month", --out must be non-empty, and a given --period
    // must parse as that kind: "--report week --period 2026-11" is refused with the week example.
    if (p.parser.isSet(p.report)) {
        options.report = p.parser.value(p.report);
        if (options.report != QLatin1String("week") && options.report != QLatin1String("month"))
            return refused(QStringLiteral("--report takes week or month, not '%1'.").arg(options.report));
        if (p.parser.value(p.out).isEmpty())
            return refused(QStringLiteral("--report needs --out FILE.pdf."));
        options.reportFile = absolute(p.parser.value(p.out));
        if (QFileInfo(options.reportFile).isDir())
            return refused(QStringLiteral("--out %1 is a folder, not a file.").arg(p.parser.value(p.out)));
        options.reportPeriod = p.parser.value(p.period).trimmed();
        const ReportPeriod::Kind kind
            = options.report == QLatin1String("week") ? ReportPeriod::Kind::Week : ReportPeriod::Kind::Month;
        if (p.parser.isSet(p.period) && !ReportPeriod::parse(kind, options.reportPeriod))
            return refused(options.report == QLatin1String("week")
                    ? QStringLiteral("--period takes a week such as 2026-W50, not '%1'.").arg(options.reportPeriod)
                    : QStringLiteral("--period takes a month such as 2026-11, not '%1'.").arg(options.reportPeriod));
    } else if (p.parser.isSet(p.period) || p.parser.isSet(p.out)) {
        return refused(QStringLiteral("--period and --out go with --report."));
    }
    CommandLineOutcome outcome;
    outcome.options = options;
    return outcome;
}

// Prints output to standard output and error to standard error, flushing each; answers nullopt
// when there are options to run with, otherwise the stored status, 0 after help or version and 2
// after a refusal.
std::optional<int> CommandLineParsing::report(const CommandLineOutcome& outcome)
{
    if (!outcome.output.isEmpty()) {
        std::fputs(outcome.output.toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    }
    if (!outcome.error.isEmpty()) {
        std::fputs(outcome.error.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
    if (outcome.options)
        return std::nullopt;
    return outcome.exitStatus;
}
