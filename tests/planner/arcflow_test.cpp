// Arc flow with graph compression.
#include "planner/arcflow.h"

#include "improving.h"

namespace vek::planner {
namespace {

// Whole flows are a whole plan; run to its end, the best plan.
TEST(PlannerArcFlow, FinishedIsTheBestPlan)
{
    testing::overImproving(54, [](testing::Improving& r) {
        const std::optional<ArcFlow> flow = ArcFlow::of(r.s.p, r.s.kinds, r.work);
        if (!flow) return;
        const ArcFlow::Solved solved = flow->solve(std::nullopt, 100'000'000, r.work);
        if (solved.cuts.empty()) return;
        EXPECT_EQ(testing::faultOf(r.s.p, r.s.kinds, solved.cuts, r.s.in.kerf), "");
        if (solved.finished && r.least) EXPECT_EQ(stockUsed(solved.cuts, r.s.kinds), *r.least);
        r.best.consider(solved.cuts, "arc flow");
    });
}

}  // namespace
}  // namespace vek::planner
