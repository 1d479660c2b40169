#pragma once

#include <optional>

// Where a keyboard read-out moves along one axis of its cells: Left/Right
// (or Up/Down) one cell, Page Up/Down `page` cells, Home/End to the ends.
// `index` -1 means none is chosen yet: the first key chooses the newest
// cell, the one people look at first. Nothing for keys that do not move it.
namespace KeyCursor {

enum class Axis { Across, Down };

std::optional<int> moved(int key, Axis axis, int index, int count, int page);

} // namespace KeyCursor
