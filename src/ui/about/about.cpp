#include "about.h"

About::About(QWidget* parent) : Screen(About::webDomain + QStringLiteral(" sensor"), parent) { }
