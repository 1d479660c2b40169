#include "sparkline/blocksummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SparklineGeometry {

namespace {

    // Keeps the first of equal values, so that merging blocks in order finds
    // the same extremes as one pass over the values.
    void merge(Extremes& into, const Extremes& next)
    {
        if (next.low < into.low) {
            into.low = next.low;
            into.lowest = next.lowest;
        }
        if (next.high > into.high) {
            into.high = next.high;
            into.highest = next.highest;
        }
    }

} // namespace

void BlockSummary::update(const RealListPtr& list)
{
    if (list != m_list) {
        m_list = list;
        m_blocks.clear();
        m_blocksWithNan = 0;
    }
    const std::size_t wholeBlocks = size() / kBlockSize;
    if (wholeBlocks < m_blocks.size()) {
        m_blocks.resize(wholeBlocks);
        m_blocksWithNan = static_cast<std::size_t>(
            std::count_if(m_blocks.begin(), m_blocks.end(), [](const Block& block) { return block.hasNan; }));
    }
    m_blocks.reserve(wholeBlocks);
    while (m_blocks.size() < wholeBlocks) {
        const std::size_t first = m_blocks.size() * kBlockSize;
        Block block;
        block.extremes = scan(first, first + kBlockSize, &block.hasNan);
        m_blocksWithNan += block.hasNan ? 1 : 0;
        m_blocks.push_back(block);
    }
}

std::size_t BlockSummary::size() const
{
    return m_list ? m_list->size() : 0;
}

Extent BlockSummary::extent() const
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const std::size_t count = size();
    if (count == 0 || m_blocksWithNan > 0)
        return { nan, nan };
    // Merged in list order, blocks first and then the values after them, so
    // that ties resolve as in a fold from the first value on.
    Extremes all;
    bool any = false;
    for (const Block& block : m_blocks) {
        if (any)
            merge(all, block.extremes);
        else
            all = block.extremes;
        any = true;
    }
    if (summarisedCount() < count) {
        bool tailHasNan = false;
        const Extremes tail = scan(summarisedCount(), count, &tailHasNan);
        if (tailHasNan)
            return { nan, nan };
        if (any)
            merge(all, tail);
        else
            all = tail;
    }
    return { all.low, all.high };
}

Extremes BlockSummary::extremes(std::size_t first, std::size_t end) const
{
    const std::size_t firstBlock = (first + kBlockSize - 1) / kBlockSize;
    const std::size_t endBlock = std::min(end / kBlockSize, m_blocks.size());
    if (firstBlock >= endBlock)
        return scan(first, end);

    Extremes result = scan(first, std::max(first + 1, firstBlock * kBlockSize));
    const std::size_t blocksEnd = endBlock * kBlockSize;
    std::size_t block = firstBlock;
    // The head scan may have read into the first block already when the
    // stretch starts on a block boundary; merging it again changes nothing.
    for (; block < endBlock; ++block)
        merge(result, m_blocks[block].extremes);
    if (blocksEnd < end)
        merge(result, scan(blocksEnd, end));
    return result;
}

Extremes BlockSummary::scan(std::size_t first, std::size_t end, bool* hasNan) const
{
    Extremes result;
    if (first >= end)
        return result;
    auto it = m_list->begin() + static_cast<std::ptrdiff_t>(first);
    // Start from the first value that is a number, so that a NaN in front
    // does not stick as the extreme of the stretch.
    std::size_t index = first;
    bool nan = false;
    while (index < end && std::isnan(*it)) {
        nan = true;
        ++index;
        ++it;
    }
    if (index == end) {
        if (hasNan)
            *hasNan = true;
        result.lowest = result.highest = first;
        result.low = result.high = std::numeric_limits<double>::quiet_NaN();
        return result;
    }
    result.lowest = result.highest = index;
    result.low = result.high = *it;
    for (++index, ++it; index < end; ++index, ++it) {
        const double value = *it;
        if (value < result.low) {
            result.low = value;
            result.lowest = index;
        } else if (value > result.high) {
            result.high = value;
            result.highest = index;
        } else if (hasNan && value != value) {
            nan = true;
        }
    }
    if (hasNan)
        *hasNan = nan;
    return result;
}

} // namespace SparklineGeometry
