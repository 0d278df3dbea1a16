// The stock planner: how pieces of given lengths are cut from kinds of bar with
// the least stock. It knows lengths, counts and saws, nothing of beams; the
// schedule calls it through its module (schedule/stock_plan.h).
//
// Its values are in plan.h; its stages, each in a file of its own:
//   model.h       the master problem, its duals and the pricing problem, as formulas
//   tolerances.h  every tolerance, with why
//   heuristics    first- and best-fit-decreasing, trimming a plan onto the cheapest bars
//   relaxation    the linear relaxation by column generation (COIN-OR Clp)
//   pricing       the knapsack that prices new patterns
//   bounds        the length bound and the relaxation's bound, rounded to whole bars
//   completion    bin completion: bar by bar, each filled within what the bound leaves
//   exactcover    the plan of full bars as an exact cover of the pieces by the fills of a bar
//   sums.h        the table of sums the pieces left can make, that completion and exact cover prune by
//   balance       the plan brought to the bound, pieces moved until no bar is overfilled
//   search        diving with pricing, limited-discrepancy backtracking, the exact finish
//   cover         branch and bound over the priced patterns (COIN-OR Cbc)
//   arcflow       arc flow with graph compression, by branch and bound (COIN-OR Cbc)
//   describe      a plan as patterns, bars, offcuts and waste
//   incumbent     the best plan so far, that every stage after the start improves
//   planner.cpp   the driver: the stages in order, which one found the plan
#pragma once

#include "planner/plan.h"

namespace vek::planner {

// The plan for the pieces from the kinds of bar, no kind cut more often than it
// is held: first the least stock (bars that are not remnants), then the least of
// the remnants. Pieces that no bar holds, or that none of first-fit-decreasing,
// bin completion (start) and best-fit-decreasing can place within the counts,
// are the plan's shortage.
// Never more stock than first-fit-decreasing. No plan when `limits.cancel` is
// set before the plan is done.
std::optional<Plan> plan(const std::vector<Demand>& demands, const std::vector<BarKind>& kinds,
                         const Settings& settings, const Limits& limits = {});

// First-fit-decreasing alone: the remnants filled first, then the stock, each
// longest first and within its count; each bar then cut from the cheapest kind
// that holds it.
Plan firstFitDecreasing(const std::vector<Demand>& demands, const std::vector<BarKind>& kinds,
                        const Settings& settings);

// The pieces `plan` leaves short, without the rest of the plan.
std::vector<Demand> shortage(const std::vector<Demand>& demands, const std::vector<BarKind>& kinds, int kerf);

}  // namespace vek::planner
