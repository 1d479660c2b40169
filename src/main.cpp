#include "app/app.h"
#include "cli/commandline.h"
#include "settings/settingsstate.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    App::prepareToolkit();
    // Before the application object: --help and a wrong option need no display.
    const CommandLineOutcome commandLine = CommandLineParsing::parse(CommandLineParsing::arguments(argc, argv));
    if (const std::optional<int> status = CommandLineParsing::report(commandLine))
        return *status;
    QApplication application(argc, argv);
    App::configure(application);
    App root;
    root.start(*commandLine.options);
    const int status = QApplication::exec();
    SettingsState::flushPendingWrites();
    return status;
}
