// The relaxation by column generation.
#include "planner/relaxation.h"

#include "planner/bounds.h"
#include "planner_fixture.h"

namespace vek::planner {
namespace {

using testing::Instance;

// Patterns to start the relaxation from: the start's cuts and each length alone in the longest bar.
std::vector<Cut> startPatterns(const testing::Staged& s)
{
    std::size_t longest = 0;
    for (std::size_t k = 0; k < s.kinds.size(); ++k)
        if (s.kinds[k].capacity > s.kinds[longest].capacity) longest = k;
    std::vector<Cut> patterns = s.first;
    for (std::size_t i = 0; i < s.p.size(); ++i)
        if (s.p.count[i] > 0)
            patterns.push_back(
                {longest, {{i, std::min<long long>(s.p.count[i], s.kinds[longest].capacity / s.p.takes[i])}}, 0});
    return patterns;
}

// However early the pricing stops, the bound it gives is never above the best
// plan; solved to its optimum, no pattern prices out and every pattern it made
// fits its bar.
TEST(PlannerRelaxation, ItsBoundIsNeverAboveTheBestPlan)
{
    testing::overRandomInstances(200, 21, [](const Instance& in) {
        const testing::Staged s(in);
        if (s.first.empty()) return;
        const std::optional<long long> best = testing::leastStock(s.p, s.kinds);
        ASSERT_TRUE(best);
        for (int rounds : {1, 3000}) {
            const Limits limits;
            Work work(limits);
            Relaxation lp(s.p, s.kinds, startPatterns(s), work);
            const long long bound = relaxationBound(lp.solve(rounds), s.kinds);
            EXPECT_LE(bound, *best) << rounds << " rounds";
            for (const Cut& c : lp.patterns()) EXPECT_LE(filled(s.p, c.parts), s.kinds[c.kind].capacity);
            if (rounds > 1) EXPECT_TRUE(lp.converged());
        }
    });
}

}  // namespace
}  // namespace vek::planner
