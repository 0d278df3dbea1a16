// Balancing: pieces moved between bars until none is overfilled.
#include "planner/balance.h"

#include "improving.h"

namespace vek::planner {
namespace {

TEST(PlannerBalance, LeavesAWholePlanNeverBelowTheBest)
{
    testing::overImproving(51, [](testing::Improving& r) { balance(r.s.p, r.s.kinds, 100'000'000, r.work, r.best); });
}

}  // namespace
}  // namespace vek::planner
