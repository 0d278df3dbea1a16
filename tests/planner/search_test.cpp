// Diving with pricing and limited-discrepancy backtracking.
#include "planner/search.h"

#include "improving.h"

namespace vek::planner {
namespace {

TEST(PlannerSearch, DivingLeavesAWholePlanNeverBelowTheBest)
{
    testing::overImproving(52, [](testing::Improving& r) { dive(r.lp, r.s.p, r.s.kinds, r.s.saw, r.work, r.best); });
}

}  // namespace
}  // namespace vek::planner
