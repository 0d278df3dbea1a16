// Balancing: a plan brought down to the bound by moving pieces between bars.
#pragma once

#include "planner/model.h"

namespace vek::planner {

class Incumbent;

// Where the best plan lies above its bound: the plan's bars, a few of them
// given up or exchanged for bars held so that their stock is the bound, the
// remnants held unused added, and the pieces that lose their bar put into the
// roomiest; then pieces are moved, one or two for none, one or two, between an
// overfilled bar and another until no bar is overfilled, by a tabu search on
// the length by which the bars are overfilled; with half the work spent so,
// the overfilled bars, bars with room and a few others at random are cut anew
// by bin completion until they hold their pieces. A plan found meets the bound.
// Only plans of a few hundred bars; within `units` of the work.
void balance(const Pieces& p, const std::vector<Kind>& kinds, long long units, Work& work, Incumbent& best);

}  // namespace vek::planner
