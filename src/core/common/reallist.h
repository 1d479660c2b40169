#pragma once

#include <deque>
#include <memory>

// A list of reals that only grows at its end. A deque, so that growing a list
// of millions of values never copies the whole list in one go.
using RealList = std::deque<double>;
using RealListPtr = std::shared_ptr<RealList>;
