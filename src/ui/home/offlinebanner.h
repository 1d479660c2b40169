#pragma once

#include "shared/card.h"

class ScaledText;

// The notice that the sensor is offline: a red card across the screen with
// "sensor offline" in large letters and, under it, since when, why and the
// address polled. It draws the texts it is given.
class OfflineBanner final : public Card {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OfflineBanner)

public:
    static constexpr QRgb color = 0xFFD32F2F;
    static constexpr QRgb shadowColor = 0xFFB71C1C;
    static constexpr QRgb textColor = 0xFFFFFFFF;

    explicit OfflineBanner(QWidget* parent = nullptr);

    void setTexts(const QString& headline, const QString& details, const QString& accessibleText);
    QString headline() const;
    QString details() const;

private:
    ScaledText* m_headline = nullptr;
    ScaledText* m_details = nullptr;
};
