#pragma once

#include "app/screen.h"

// The product's picture, a short text and its web address.
class About final : public Screen {
    Q_OBJECT

public:
    static inline const QString webDomain = QStringLiteral("verdalis.eu");
    explicit About(QWidget* parent = nullptr);
};
