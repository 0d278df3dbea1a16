// A plan's cuts described for the user.
#pragma once

#include "planner/model.h"

namespace vek::planner {

// The patterns (most used first), the bars of each kind, stock and remnants used,
// offcuts kept and waste, of cuts that cut exactly the pieces `p`.
Plan describe(const Pieces& p, const std::vector<Cut>& cuts, const std::vector<Kind>& kinds, Saw saw, int keepOffcut);

}  // namespace vek::planner
