#pragma once

#include <QFont>
#include <QRgb>
#include <QSize>

#include <algorithm>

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

// The labels' pixel size in a window of this size. Up to the program's usual
// 1280x800 they keep their size; a wall-sized window (full screen on a 1080p
// screen, seen from the back of a room) gets labels of a fortieth of its
// height, and the sizes between grow evenly. A window narrower than the usual
// proportions counts as the height its width would have.
constexpr int labelPixelsFor(QSize window)
{
    constexpr int usualHeight = 800;
    constexpr int wallHeight = 1080;
    constexpr int wallPixels = wallHeight / 40;
    const int height = std::min(window.height(), window.width() * usualHeight / 1280);
    if (height <= usualHeight)
        return labelPixels;
    if (height >= wallHeight)
        return height / 40;
    return labelPixels + (height - usualHeight) * (wallPixels - labelPixels) / (wallHeight - usualHeight);
}

// A size given at the usual label size, scaled with the labels.
constexpr int scaledToLabels(int size, int pixels)
{
    return size * pixels / labelPixels;
}

inline QFont pixelFont(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace ChartStyle
