// The program's start-up exactly as its main() runs it, ending right after
// the home screen's first paint. bench_startup starts it and times it against
// startup_bare.
#include "app/app.h"
#include "firstpaint.h"
#include "home/homepage.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    App::prepareToolkit();
    QApplication application(argc, argv);
    App::configure(application);
    App root;
    root.start();
    // Installed last, so it sees the first paint before the program's own
    // after-first-paint work and ends the run ahead of it.
    FirstPaintExit exitAfterPaint;
    root.home()->installEventFilter(&exitAfterPaint);
    return QApplication::exec();
}
