#include "settings.h"

Settings::Settings(QWidget* parent) : Screen(QStringLiteral("settings"), parent) { }
