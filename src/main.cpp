#include "app/app.h"
#include "cli/commandline.h"
#include "common/async.h"
#include "lifecycle/quitsignals.h"
#include "mqtt/mqttforget.h"
#include "report/reportcommand.h"
#include "settings/settingsstate.h"
#include "settings/settingsstore.h"

#include <QApplication>

#include <sys/resource.h>

namespace {

// A desktop session starts programs with a soft limit of 1,024 open files,
// far below the hard limit; running out makes GLib abort. Servers raise the
// soft limit to the hard one, as this program serves metrics too.
void raiseOpenFileLimit()
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// No window: a command for the terminal or a script.
int forgetMqttDevice(int argc, char* argv[], const CommandLine& options)
{
    QCoreApplication application(argc, argv);
    App::configureNames();
    if (!options.settingsFile.isEmpty())
        SettingsStore::setFilePath(options.settingsFile);
    return MqttForget::run();
}

} // namespace

int main(int argc, char* argv[])
{
    raiseOpenFileLimit();
    App::prepareToolkit();
    // Before the application object: --help and a wrong option need no display.
    const CommandLineOutcome commandLine = CommandLineParsing::parse(CommandLineParsing::arguments(argc, argv));
    if (const std::optional<int> status = CommandLineParsing::report(commandLine))
        return *status;
    if (commandLine.options->mqttForget)
        return forgetMqttDevice(argc, argv, *commandLine.options);
    if (!commandLine.options->report.isEmpty()) {
        // A report opens no window, so it runs where there is no display
        // too, such as from a scheduled job.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        App::configure(application);
        return ReportCommand::run(*commandLine.options);
    }
    QApplication application(argc, argv);
    App::configure(application);
    // Before anything that a signal could cut short: a signal during the
    // start waits in the pipe and quits as soon as the event loop runs.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &application, [] { QApplication::exit(0); });
    App root;
    root.start(*commandLine.options);
    const int status = QApplication::exec();
    Async::settleAfterQuit();
    SettingsState::flushPendingWrites();
    return status;
}
