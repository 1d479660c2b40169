#include "app/app.h"
#include "lifecycle/quitsignals.h"
#include "settings/settingsstate.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    App::prepareToolkit();
    QApplication application(argc, argv);
    App::configure(application);
    // Before anything that a signal could cut short: a signal during the
    // start waits in the pipe and quits as soon as the event loop runs.
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &application, [] { QApplication::exit(0); });
    App root;
    root.start();
    const int status = QApplication::exec();
    SettingsState::flushPendingWrites();
    return status;
}
