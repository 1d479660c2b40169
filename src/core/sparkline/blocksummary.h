#pragma once

#include "common/reallist.h"

#include <cstddef>
#include <vector>

namespace SparklineGeometry {

struct Extent {
    double min = 0.0;
    double max = 0.0;
};

// The smallest and greatest value of a stretch of a list, and where they are.
struct Extremes {
    std::size_t lowest = 0;
    std::size_t highest = 0;
    double low = 0.0;
    double high = 0.0;

    // Takes in the value at `index`; a NaN changes nothing.
    void add(std::size_t index, double value)
    {
        if (value < low) {
            low = value;
            lowest = index;
        }
        if (value > high) {
            high = value;
            highest = index;
        }
    }
    // Takes in the extremes of another stretch; on a tie the first one stays.
    void add(const Extremes& other)
    {
        if (other.low < low) {
            low = other.low;
            lowest = other.lowest;
        }
        if (other.high > high) {
            high = other.high;
            highest = other.highest;
        }
    }
};

// A summary of one list per block of kBlockSize values, so that a long
// stretch of it costs one read per block instead of one per value. The trace
// only grows at its end, so catching up reads just the values appended since
// the last update. Another list object starts the summary afresh, and a list
// that got shorter is summarised again from where it may have changed. A value
// changed in place without the list getting shorter is not noticed: the trace
// never does that.
class BlockSummary {
public:
    static constexpr std::size_t kBlockSize = 64;

    struct Block {
        Extremes extremes;
        // The largest difference between one of the block's values and the
        // value before it, the one before the block included.
        double largestStep = 0.0;
        bool hasNan = false;
    };

    // Catches up with `list`, which the summary keeps reading from until the
    // next update. A null list counts as an empty one.
    void update(const RealListPtr& list);

    const RealListPtr& list() const { return m_list; }
    std::size_t size() const;
    // Block i covers the values from i * kBlockSize on; the values after the
    // last whole block are not summarised.
    const std::vector<Block>& blocks() const { return m_blocks; }

    // The fold of all values with the pairwise maximum and minimum, from the
    // first value on: both NaN when the list is empty or holds a NaN.
    Extent extent() const;

private:
    RealListPtr m_list;
    std::vector<Block> m_blocks;
    std::size_t m_blocksWithNan = 0;
};

} // namespace SparklineGeometry
