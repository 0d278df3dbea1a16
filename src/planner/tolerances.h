// Every tolerance of the planner, each with why it is what it is. Lengths are
// whole units and counts whole bars; tolerances only guard the simplex's
// floating point.
#pragma once

namespace vek::planner {

// A column of the relaxation at x is taken as x whole bars when it is within
// this of the next whole number up: the simplex returns 2.9999999999 for 3.
constexpr double kWhole = 1e-9;
// A pattern prices out when its dual worth exceeds its cost by this share and
// by this much: less is the simplex's noise, and adding it would cycle. The
// simplex takes a reduced cost above -1e-7 as none, and a remnant costs a
// millionth of its length: a share alone let a yard add the same patterns
// round after round.
constexpr double kPricesOut = 1e-9;
constexpr double kPricesOutSlack = 1e-6;

// Whether a pattern worth `value` at the duals prices out against `cost`.
constexpr bool pricesOut(double value, double cost) { return value > cost * (1 + kPricesOut) + kPricesOutSlack; }
// The knapsack's table takes a better value only by more than this: equal
// values summed in another order must not flip the pattern read off.
constexpr double kBetterValue = 1e-12;
// The branch-and-bound knapsack prunes a node whose bound is not above the
// best by this: a bound equal to the best in exact arithmetic may not be in floating point.
constexpr double kBoundSlack = 1e-9;
// The relaxation's optimum is shaved by this share and this much before it is
// rounded up to whole bars: an optimum of 2400.0000001 cm proves 2400, not 2401.
constexpr double kRoundShare = 1e-9;
constexpr double kRoundSlack = 1e-6;

}  // namespace vek::planner
