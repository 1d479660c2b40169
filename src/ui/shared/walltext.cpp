/*
 * Picks a pixel size for text from the window's height, capped by the widget's own height.
 */
#include "walltext.h"

#include <QWidget>

#include <algorithm>

namespace WallText {

int pixels(const QWidget* widget, int smallest, double ownShare)
{
    const int wall = widget->window()->height() / windowFraction;
    const int own = int(widget->height() * ownShare);
    // Smallest overrides both caps: a 1080 window gives 27, a 40-high widget at 0.5 gives 20, so
    // 20.
    return std::max(smallest, std::min(wall, own));
}

} // namespace WallText
