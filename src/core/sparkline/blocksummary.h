#pragma once

#include "common/reallist.h"

#include <cstddef>
#include <vector>

namespace SparklineGeometry {

struct Extent {
    double min = 0.0;
    double max = 0.0;
};

// The smallest and greatest value of a stretch of a list, and where they are
// (the first of equal values).
struct Extremes {
    std::size_t lowest = 0;
    std::size_t highest = 0;
    double low = 0.0;
    double high = 0.0;
};

// The extremes of one list, kept per block of kBlockSize values, so that the
// extremes of a long stretch cost one read per block instead of one per value.
// The trace only grows at its end, so catching up reads just the values
// appended since the last update. Another list object starts the summary
// afresh, and a list that got shorter is summarised again from where it may
// have changed. A value changed in place without the list getting shorter is
// not noticed: the trace never does that.
class BlockSummary {
public:
    static constexpr std::size_t kBlockSize = 64;

    // Catches up with `list`, which the summary keeps reading from until the
    // next update. A null list counts as an empty one.
    void update(const RealListPtr& list);

    const RealListPtr& list() const { return m_list; }
    std::size_t size() const;
    // Values covered by whole blocks; the ones after them are read each time.
    std::size_t summarisedCount() const { return m_blocks.size() * kBlockSize; }

    // The fold of all values with the pairwise maximum and minimum: both NaN
    // when the list is empty or holds a NaN.
    Extent extent() const;
    // Of the values [first, end), which must hold at least one value. NaNs
    // are passed over.
    Extremes extremes(std::size_t first, std::size_t end) const;

private:
    struct Block {
        Extremes extremes;
        bool hasNan = false;
    };

    Extremes scan(std::size_t first, std::size_t end, bool* hasNan = nullptr) const;

    RealListPtr m_list;
    std::vector<Block> m_blocks;
    std::size_t m_blocksWithNan = 0;
};

} // namespace SparklineGeometry
