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

    // `address` ends the details; a long one is cut in the middle rather
    // than the line shrunk past reading.
    void setTexts(
        const QString& headline, const QString& details, const QString& accessibleText, const QString& address = {});
    QString headline() const;
    QString details() const;
    // The details as drawn at the banner's present size.
    QString shownDetails() const;

private:
    ScaledText* m_headline = nullptr;
    ScaledText* m_details = nullptr;
};
