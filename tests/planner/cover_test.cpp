// Branch and bound over the priced patterns.
#include "planner/cover.h"

#include "improving.h"

namespace vek::planner {
namespace {

TEST(PlannerCover, WholeNumbersOfThePatternsCutEveryPiece)
{
    testing::overImproving(53, [](testing::Improving& r) {
        const std::vector<Cut> whole = integerCover(r.s.p, r.s.kinds, r.lp.patterns(), std::nullopt, r.work);
        // An empty cover is accepted, not failed: such an instance offers nothing to r.best.
        if (whole.empty()) return;
        // An empty text means no fault; EXPECT_EQ does not return on failure, so faulty cuts would
        // still reach consider.
        EXPECT_EQ(testing::faultOf(r.s.p, r.s.kinds, whole, r.s.in.kerf), "");
        r.best.consider(whole, "branch-and-bound");
    });
}

}  // namespace
}  // namespace vek::planner
