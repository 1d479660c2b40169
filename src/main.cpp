#include "app/app.h"
#include "settings/settingsstate.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    App::prepareToolkit();
    QApplication application(argc, argv);
    App::configure(application);
    App root;
    root.start();
    const int status = QApplication::exec();
    SettingsState::flushPendingWrites();
    return status;
}
