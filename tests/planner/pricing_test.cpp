// The knapsack that prices new patterns at the relaxation's duals.
#include "planner/pricing.h"

#include "planner_fixture.h"

namespace vek::planner {
namespace {

using testing::Instance;

// The knapsack's pattern of each kind fits the bar, cuts no piece more often
// than needed, and is worth exactly what its pieces are at the duals; what it
// gives as the most a pattern of the kind is worth is at least that of every
// pattern, and where the search was whole its pattern is the best.
TEST(PlannerPricing, FindsTheBestPatternOfEachKind)
{
    std::mt19937 rng(22);
    testing::overRandomInstances(200, 23, [&](const Instance& in) {
        const testing::Staged s(in);
        std::vector<double> dual;
        for (std::size_t i = 0; i < s.p.size(); ++i) dual.push_back(std::uniform_real_distribution<>(0, 2)(rng));
        const Limits limits;
        Work work(limits);
        const std::vector<long long> held = heldOf(s.kinds);
        for (const Priced& priced : price(s.p, s.p.count, dual, s.kinds, held, work)) {
            ASSERT_LT(priced.kind, s.kinds.size());
            const Kind& kind = s.kinds[priced.kind];
            EXPECT_LE(filled(s.p, priced.parts), kind.capacity);
            double value = 0;
            for (const Part& part : priced.parts) {
                EXPECT_LE(part.times, s.p.count[part.piece]);
                value += dual[part.piece] * static_cast<double>(part.times);
            }
            EXPECT_NEAR(priced.value, value, 1e-9);
            // Every pattern of the kind, by counting.
            double most = 0;
            std::function<void(std::size_t, long long, double)> all = [&](std::size_t i, long long room, double v) {
                most = std::max(most, v);
                if (i == s.p.size()) return;
                for (long long n = 0; n <= s.p.count[i] && n * s.p.takes[i] <= room; ++n)
                    all(i + 1, room - n * s.p.takes[i], v + dual[i] * static_cast<double>(n));
            };
            all(0, kind.capacity, 0);
            EXPECT_GE(priced.most, most - 1e-9) << "the most a pattern is worth is more";
            if (priced.most - priced.value < 1e-9) EXPECT_NEAR(priced.value, most, 1e-9) << "a better pattern";
        }
    });
}

}  // namespace
}  // namespace vek::planner
