#pragma once

#include <QFont>
#include <QRgb>

// The history chart's card, grid and label colours, shared by its parts.
namespace ChartStyle {

constexpr QRgb cardColor = 0xFFFFFFFF;
constexpr QRgb cardBorderColor = 0xFFBBDEFB;
constexpr QRgb gridColor = 0xFFE6EBEF;
constexpr QRgb axisLineColor = 0xFFB0BEC5;
constexpr QRgb labelColor = 0xFF546E7A;
constexpr QRgb legendColor = 0xFF37474F;
// Label sizes at the window's usual size; a wall-sized window scales them.
constexpr int labelPixels = 12;
constexpr int axisTitlePixels = 13;
constexpr int legendPixels = 14;

inline QFont pixelFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace ChartStyle
