#pragma once

#include "app/screen.h"

// The history of the run as charts.
class Screen5 final : public Screen {
    Q_OBJECT

public:
    explicit Screen5(QWidget* parent = nullptr);
};
