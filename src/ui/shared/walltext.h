#pragma once

class QWidget;

// Letters read from the back of a room: about a fortieth of the window's
// height (27 px on a 1080-line screen in full screen), never below a desk's
// small print, and never more than `ownShare` of the widget's own height,
// so that a small part of a large window is not overrun by its labels.
namespace WallText {

constexpr int windowFraction = 40;

int pixels(const QWidget* widget, int smallest, double ownShare);

} // namespace WallText
