// The length bound, the relaxation's bound as whole bars, and the amounts whole bars add up to.
#include "planner/bounds.h"

#include "planner_fixture.h"

namespace vek::planner {
namespace {

using testing::Instance;

// roundUpToStock and its table agree with counting every sum of whole bars.
TEST(PlannerBounds, WholeBarsAreTheLeastSumOfBarsNotBelow)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 100; ++round) {
        std::vector<int> stock;
        for (int k = std::uniform_int_distribution<int>(1, 3)(rng); k > 0; --k)
            stock.push_back(std::uniform_int_distribution<int>(7, 60)(rng));
        std::sort(stock.begin(), stock.end(), std::greater<>());
        const long long upTo = 400;
        std::vector<bool> sum(upTo + 61, false);
        sum[0] = true;
        for (std::size_t x = 1; x < sum.size(); ++x)
            for (int s : stock)
                if (static_cast<long long>(x) >= s && sum[x - static_cast<std::size_t>(s)]) sum[x] = true;
        const WholeBars table(stock, upTo);
        for (long long x = 0; x <= upTo; ++x) {
            long long least = x;
            while (!sum[static_cast<std::size_t>(least)]) ++least;
            ASSERT_EQ(roundUpToStock(x, stock), least) << x;
            ASSERT_EQ(table.roundUp(x), least) << x;
        }
    }
}

// Neither bound is ever above the least stock any plan takes, and each is
// what whole stock bars add up to.
TEST(PlannerBounds, NeverAboveTheBestPlan)
{
    testing::overRandomInstances(300, 12, [](const Instance& in) {
        const testing::Staged s(in);
        const std::optional<long long> best = testing::leastStock(s.p, s.kinds);
        ASSERT_TRUE(best) << "the start placed what no plan can cut";
        const long long bound = lengthBound(s.p, s.kinds);
        EXPECT_LE(bound, *best);
        EXPECT_EQ(roundUpToStock(bound, stockLengths(s.kinds)), bound) << "not whole bars";
        // The relaxation's bound of the best plan's own cost is that plan's stock at most.
        EXPECT_LE(relaxationBound(static_cast<double>(*best), s.kinds), *best);
    });
}

}  // namespace
}  // namespace vek::planner
