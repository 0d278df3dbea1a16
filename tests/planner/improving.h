// A stage that improves a plan towards its bound, run as the driver runs it:
// the start's plan as the incumbent, its bound the length bound or the
// relaxation's, the relaxation solved from the start's patterns. What the
// stage leaves must be a whole plan within the bars held, no worse than what it
// was given, never below the best plan, its bound never above it.
#pragma once

#include "planner/bounds.h"
#include "planner/incumbent.h"
#include "planner/relaxation.h"
#include "planner_fixture.h"

namespace vek::planner::testing {

struct Improving {
    Staged s;
    Limits limits;
    Work work{limits};
    Incumbent best;
    Relaxation lp;
    std::optional<long long> least;

    explicit Improving(const Instance& in)
        : s(in), best(s.p, s.kinds, s.first, "start"), lp(s.p, s.kinds, s.first, work), least(leastStock(s.p, s.kinds))
    {
        best.bound = std::max(lengthBound(s.p, s.kinds), relaxationBound(lp.solve(limits.pricingRounds), s.kinds));
    }

    void expectSound(long long before) const
    {
        EXPECT_EQ(faultOf(s.p, s.kinds, best.cuts(), s.in.kerf), "");
        EXPECT_LE(best.stock(), before) << "worse than the plan given";
        ASSERT_TRUE(least);
        EXPECT_GE(best.stock(), *least) << "less stock than the best plan";
        EXPECT_LE(best.bound, *least) << "the bound above the best plan";
    }
};

template <class Stage>
inline void overImproving(unsigned seed, Stage stage)
{
    overRandomInstances(150, seed, [&](const Instance& in) {
        const Staged probe(in);
        if (probe.first.empty()) return;
        Improving run(in);
        const long long before = run.best.stock();
        stage(run);
        run.expectSound(before);
    });
}

}  // namespace vek::planner::testing
