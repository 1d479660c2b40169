// The yardstick for start-up: the plainest Qt Widgets window, of the home
// screen's size, linked against Qt Widgets alone, ending right after its
// first paint.
#include "firstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    FirstPaintExit exitAfterPaint;
    window.installEventFilter(&exitAfterPaint);
    window.show();
    return QApplication::exec();
}
