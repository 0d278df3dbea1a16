// Bin completion: a plan built bar by bar, each bar opened by the longest piece
// left and filled with the pieces that waste least of it, while the plan can
// still end within the bound.
#pragma once

#include <optional>

#include "planner/bounds.h"
#include "planner/model.h"

namespace vek::planner {

class Incumbent;

// A step of bin completion (a set of pieces tried for a bar, or a bar placed)
// weighed against a knapsack cell.
constexpr long long kStepUnits = 20;

// Rounds of discrepancies without end: the steps bound the search.
constexpr int kAllRounds = 1 << 30;

struct Completed {
    std::optional<std::vector<Cut>> cuts;  // a plan within the target
    bool none = false;                     // every way was tried: no plan is within the target
    long long steps = 0;
};

// The search below for the pieces `p` from the bars `held`, for a plan of at
// most `target` cm of stock (whole bars summed by `wholeBars`), within `steps`.
Completed completeWithin(const Pieces& p, const std::vector<Kind>& kinds, const std::vector<long long>& held,
                         long long target, const WholeBars& wholeBars, long long steps, int rounds, const Work& work,
                         const Prices* prices = nullptr);

// Searches for a plan that meets `best.bound`, within `units` of the work: bar
// after bar, each a bar of any kind held that takes the longest piece left and
// as much besides as no other piece left would still fit in, the least wasteful
// first, backtracking by limited discrepancies. A bar is tried only while the
// stock used and the length left (less the remnants left, rounded up to whole
// stock bars) stay within the bound. When the search has tried every such bar
// at every step and found no plan, none exists: the bound rises to the next
// amount whole stock bars add up to, and the search goes on from there.
// With the relaxation's `prices` (at its optimum), a bar is tried only while
// the plan's reduced costs stay within what the bound leaves above the
// relaxation's optimum, and of bars that waste alike the one of least reduced
// cost first.
void complete(const Pieces& p, const std::vector<Kind>& kinds, long long units, int rounds, Work& work, Incumbent& best,
              const Prices* prices = nullptr);

}  // namespace vek::planner
