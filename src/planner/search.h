// The search for a plan that meets the bound: diving with pricing, backtracking
// by limited discrepancies, and an exact search for what a dive leaves.
#pragma once

#include <string>

#include "planner/model.h"

namespace vek::planner {

class Incumbent;
class Relaxation;

// Dives from the relaxation's optimum: the whole part of its solution fixed
// (rounded down), else one bar of a pattern it cuts in part, the relaxation of
// what is left re-solved with newly priced patterns, and so on, each step
// abandoned once the bars fixed and the bound of what is left reach the best
// plan. First the plain dive, then dives that take the second or third choice
// at up to `Limits::discrepancies` steps. What a dive leaves is cut by
// first-fit- and best-fit-decreasing, and exactly when it is a few pieces.
// Stops as soon as the best plan meets the bound, or the work is spent.
void dive(Relaxation& lp, const Pieces& p, const std::vector<Kind>& kinds, Saw saw, Work& work, Incumbent& best);

}  // namespace vek::planner
