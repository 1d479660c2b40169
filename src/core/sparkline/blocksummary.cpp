/*
 * Keeps the per-block summary in step with a growing list. `update()` drops every block when the
 * list object changes, cuts the blocks back when the list has shrunk below them, and then
 * summarises only the whole blocks added since. `extent()` combines the stored block extremes with
 * a direct scan of the trailing partial block.
 */
#include "sparkline/blocksummary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SparklineGeometry {

namespace {

// Extremes that any number replaces, so that a NaN in front does not stick.
Extremes empty(std::size_t index)
{
    // With low at +infinity and high at -infinity, the first non-NaN value replaces both. A
    // stretch of only NaNs keeps these infinities, with both positions at `index`.
    return { index, index, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
}

} // namespace

void BlockSummary::update(const RealListPtr& list)
{
    if (list != m_list) {
        m_list = list;
        m_blocks.clear();
        m_blocksWithNan = 0;
    }
    // Example: 130 values give 2 whole blocks, covering indices 0 to 127; the last 2 values wait
    // for more to arrive.
    const std::size_t wholeBlocks = size() / kBlockSize;
    if (wholeBlocks < m_blocks.size()) {
        m_blocks.resize(wholeBlocks);
        // The NaN count is kept only as a total, so after cutting it is counted again from the
        // blocks that remain.
        m_blocksWithNan = static_cast<std::size_t>(
            std::count_if(m_blocks.begin(), m_blocks.end(), [](const Block& block) { return block.hasNan; }));
    }
    if (m_blocks.size() == wholeBlocks)
        return;

    m_blocks.reserve(wholeBlocks);
    std::size_t index = m_blocks.size() * kBlockSize;
    auto it = m_list->cbegin() + static_cast<std::ptrdiff_t>(index);
    // The first new block's step is measured from the value just before it. At index 0 there is
    // none, so the value itself stands in and the step is 0.
    double previous = index > 0 ? *(it - 1) : *it;
    while (m_blocks.size() < wholeBlocks) {
        Block block;
        block.extremes = empty(index);
        for (const std::size_t end = index + kBlockSize; index < end; ++index, ++it) {
            const double value = *it;
            block.extremes.add(index, value);
            block.largestStep = std::max(block.largestStep, std::abs(value - previous));
            block.hasNan = block.hasNan || std::isnan(value);
            previous = value;
        }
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
    // A NaN in any whole block answers NaN without a scan; a NaN in the trailing values is caught
    // inside the loop below.
    if (count == 0 || m_blocksWithNan > 0)
        return { nan, nan };
    // Blocks in list order and then the values after them, so that ties
    // resolve as in a fold from the first value on.
    Extremes all = empty(0);
    for (const Block& block : m_blocks)
        all.add(block.extremes);
    std::size_t index = m_blocks.size() * kBlockSize;
    for (auto it = m_list->cbegin() + static_cast<std::ptrdiff_t>(index); it != m_list->cend(); ++it, ++index) {
        if (std::isnan(*it))
            return { nan, nan };
        all.add(index, *it);
    }
    return { all.low, all.high };
}

} // namespace SparklineGeometry
