#pragma once

#include "app/screen.h"

// The five settings, each change written through at once.
class Settings final : public Screen {
    Q_OBJECT

public:
    explicit Settings(QWidget* parent = nullptr);
};
