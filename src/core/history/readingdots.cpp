#include "readingdots.h"

#include <algorithm>
#include <limits>

namespace ReadingDots {

qreal diameterFor(qreal spacing)
{
    const qreal diameter = std::min(spacing / 2, maximumDiameter);
    return diameter >= minimumDiameter ? diameter : 0.0;
}

qreal typicalSpacing(std::vector<qreal> distances)
{
    if (distances.empty())
        return std::numeric_limits<qreal>::infinity();
    // Of an even count, the lower middle: the smaller dot of the two.
    const auto middle = distances.begin() + qsizetype(distances.size() - 1) / 2;
    std::nth_element(distances.begin(), middle, distances.end());
    return *middle;
}

} // namespace ReadingDots
