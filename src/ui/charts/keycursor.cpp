/*
 * Maps a key press to the next cell index of a keyboard read-out over count cells, or to nothing
 * when the key does not move it or there are no cells.
 */
#include "keycursor.h"

#include <Qt>

#include <algorithm>

namespace KeyCursor {

std::optional<int> moved(int key, Axis axis, int index, int count, int page)
{
    if (count <= 0)
        return std::nullopt;
    const int back = axis == Axis::Across ? Qt::Key_Left : Qt::Key_Up;
    const int forth = axis == Axis::Across ? Qt::Key_Right : Qt::Key_Down;
    int step = 0;
    if (key == back)
        step = -1;
    else if (key == forth)
        step = 1;
    else if (key == Qt::Key_PageUp)
        step = -page;
    else if (key == Qt::Key_PageDown)
        step = page;
    else if (key == Qt::Key_Home)
        return 0;
    else if (key == Qt::Key_End)
        return count - 1;
    else
        return std::nullopt;
    // With none chosen (-1), any stepping key lands on the last cell.
    if (index < 0)
        return count - 1;
    // Index 2, Page Down with page 7 and count 5: clamp(9, 0, 4) gives 4.
    return std::clamp(index + step, 0, count - 1);
}

} // namespace KeyCursor
