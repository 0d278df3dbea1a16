// Branch and bound over the priced patterns (COIN-OR Cbc).
#pragma once

#include <optional>

#include "planner/model.h"

namespace vek::planner {

// Whole numbers of the patterns that cut at least `p.count` within the bars
// held, costing less than `below` when that is given, searched within the node
// bound and the work left; empty when none is found or the problem is too large.
std::vector<Cut> integerCover(const Pieces& p, const std::vector<Kind>& kinds, const std::vector<Cut>& patterns,
                              std::optional<double> below, Work& work);

}  // namespace vek::planner
