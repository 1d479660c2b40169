#pragma once

#include <QImage>

#include <cstdint>
#include <cstdlib>

// Share of pixels where some channel differs by more than a quarter of full
// intensity: small anti-aliasing differences along edges do not count. The
// images are of one size and one 32-bit format.
inline double shareOfDifferentPixels(const QImage& a, const QImage& b)
{
    Q_ASSERT(a.size() == b.size() && a.format() == b.format());
    std::int64_t different = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = rowA[x];
            const QRgb pb = rowB[x];
            const bool differs = std::abs(qAlpha(pa) - qAlpha(pb)) > 64 || std::abs(qRed(pa) - qRed(pb)) > 64
                || std::abs(qGreen(pa) - qGreen(pb)) > 64 || std::abs(qBlue(pa) - qBlue(pb)) > 64;
            different += differs ? 1 : 0;
        }
    }
    return static_cast<double>(different) / (static_cast<double>(a.width()) * a.height());
}
