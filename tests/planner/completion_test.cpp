// Bin completion: bar by bar within a target of stock.
#include "planner/completion.h"

#include "planner/incumbent.h"
#include "planner_fixture.h"

namespace vek::planner {
namespace {

using testing::faultOf;
using testing::Instance;

// Within a target, the search finds a whole plan of no more stock, or says
// none exists only where none does: at the best plan's stock it never says
// none, and below it it finds nothing.
TEST(PlannerCompletion, FindsAPlanWithinTheTargetOrNoneExists)
{
    testing::overRandomInstances(300, 31, [](const Instance& in) {
        const testing::Staged s(in);
        if (s.first.empty()) return;
        const std::optional<long long> best = testing::leastStock(s.p, s.kinds);
        ASSERT_TRUE(best);
        const Limits limits;
        const Work work(limits);
        for (const long long target : {*best, *best - 1, *best + 100}) {
            if (target < 0) continue;
            SCOPED_TRACE("target " + std::to_string(target));
            const WholeBars wholeBars(stockLengths(s.kinds), std::max(target, 0LL));
            const Completed r = completeWithin(s.p, s.kinds, heldOf(s.kinds), target, wholeBars, 1'000'000, kAllRounds,
                                               work);
            if (r.cuts) {
                EXPECT_EQ(faultOf(s.p, s.kinds, *r.cuts, in.kerf), "");
                EXPECT_LE(stockUsed(*r.cuts, s.kinds), target);
            }
            if (target >= *best) EXPECT_FALSE(r.none) << "none said where a plan exists";
            if (target < *best) EXPECT_FALSE(r.cuts) << "a plan below the best";
        }
    });
}

// Given the start's plan and the length bound, completion leaves a whole
// plan, never worse than the start, never below the bound it raises.
TEST(PlannerCompletion, ImprovesTheIncumbentAndKeepsItsBoundSound)
{
    testing::overRandomInstances(300, 32, [](const Instance& in) {
        const testing::Staged s(in);
        if (s.first.empty()) return;
        const std::optional<long long> best = testing::leastStock(s.p, s.kinds);
        ASSERT_TRUE(best);
        Incumbent incumbent(s.p, s.kinds, s.first, "start");
        const long long before = incumbent.stock();
        incumbent.bound = lengthBound(s.p, s.kinds);
        const Limits limits;
        Work work(limits);
        complete(s.p, s.kinds, 1'000'000'000, kAllRounds, work, incumbent);
        EXPECT_EQ(faultOf(s.p, s.kinds, incumbent.cuts(), in.kerf), "");
        EXPECT_LE(incumbent.stock(), before);
        EXPECT_LE(incumbent.bound, *best) << "the bound rose past the best plan";
        EXPECT_GE(incumbent.stock(), *best);
        // With work enough, it proves the best plan on instances this small.
        EXPECT_TRUE(incumbent.proven());
        EXPECT_EQ(incumbent.stock(), *best);
    });
}

}  // namespace
}  // namespace vek::planner
