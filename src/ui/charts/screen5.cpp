#include "screen5.h"

Screen5::Screen5(QWidget* parent) : Screen(QStringLiteral("Charts"), parent) { }
