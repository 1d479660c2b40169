#include "app/app.h"
#include "settings/settingsstore.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    App::prepareToolkit();
    QApplication application(argc, argv);
    App::configure(application);
    App root;
    root.start();
    const int status = QApplication::exec();
    SettingsStore::syncNow();
    return status;
}
