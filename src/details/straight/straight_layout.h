// Where the straight-bar details put each bar and its label, per span count.
#pragma once

#include <vector>

#include "details/layout.h"

namespace vek {

struct StraightLayout {
    std::vector<Level> bottom;   // bays 1..n
    std::vector<Level> support;  // interior supports 2..n
    std::vector<Level> spanTop;  // bays 1..n (one span: the single top bar)
    double labelFactor;          // label x = left end + factor x real length
};

// The layout of a beam of n spans, 1 <= n <= 7.
const StraightLayout& straightLayout(int spanCount);

}  // namespace vek
