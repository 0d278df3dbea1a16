// The driver, through the planner's public values alone: the plan it gives
// cuts every piece it does not name short, from the bars held, each bar within
// its length and the saw's kerf, never below its bound, a plan said optimal is
// the best there is, and none uses more stock than first-fit-decreasing.
#include "planner/planner.h"

#include <map>

#include "planner_fixture.h"

namespace vek::planner {
namespace {

using testing::Instance;

void expectWholePlan(const Instance& in, const Plan& plan)
{
    std::map<int, long long> wanted, cut;
    for (const Demand& d : in.demands) wanted[d.length] += d.count;
    for (const Demand& d : plan.shortage) cut[d.length] += d.count;
    std::map<std::pair<int, bool>, long long> used;
    long long stock = 0, remnants = 0;
    double pieces = 0;
    for (const Pattern& pattern : plan.patterns) {
        ASSERT_GT(pattern.count, 0);
        long long mm = 0;
        for (int piece : pattern.pieces) {
            cut[piece] += pattern.count;
            mm += 10LL * piece;
        }
        ASSERT_TRUE(std::is_sorted(pattern.pieces.rbegin(), pattern.pieces.rend())) << "not longest first";
        const auto k = static_cast<long long>(pattern.pieces.size());
        // k pieces take k cuts with an offcut left, k - 1 without one.
        const long long cuts = pattern.offcut > 1e-9 ? k : k - 1;
        EXPECT_LE(mm + cuts * in.kerf, 10LL * pattern.stock) << "a bar of " << pattern.stock << " cm overfilled";
        EXPECT_NEAR(pattern.offcut * 10, 10.0 * pattern.stock - static_cast<double>(mm + cuts * in.kerf), 1e-6);
        used[{pattern.stock, pattern.remnant}] += pattern.count;
        (pattern.remnant ? remnants : stock) += pattern.stock * pattern.count;
        pieces += static_cast<double>(mm) / 10 * static_cast<double>(pattern.count);
    }
    EXPECT_EQ(cut, wanted) << "every piece cut or named short";
    for (const auto& [kind, count] : used) {
        long long held = 0;
        bool any = false;
        for (const BarKind& b : in.bars)
            if (b.length == kind.first && b.remnant == kind.second) {
                any = true;
                held = b.count ? held + *b.count : std::numeric_limits<long long>::max() / 2;
            }
        ASSERT_TRUE(any) << "a bar of a kind not held";
        EXPECT_LE(count, held) << kind.first << " cm cut more often than held";
    }
    EXPECT_EQ(plan.used, stock);
    EXPECT_EQ(plan.remnants, remnants);
    EXPECT_NEAR(pieces + plan.kept + plan.waste, static_cast<double>(stock + remnants), 1e-6);
    EXPECT_GE(plan.used, plan.lowerBound) << "below its bound";
}

TEST(Planner, APlanCutsEveryPieceFromTheBarsHeldAndIsNeverBelowItsBound)
{
    testing::overRandomInstances(300, 61, [](const Instance& in) {
        const Settings settings{30, in.kerf};
        const std::optional<Plan> plan = planner::plan(in.demands, in.bars, settings);
        ASSERT_TRUE(plan);
        expectWholePlan(in, *plan);
        const Plan first = firstFitDecreasing(in.demands, in.bars, settings);
        expectWholePlan(in, first);
        EXPECT_EQ(plan->shortage, shortage(in.demands, in.bars, in.kerf));
        if (first.shortage == plan->shortage) EXPECT_LE(plan->used, first.used) << "more stock than first-fit";
        // Said optimal, it is the best plan of what it cuts; the bound is never above that.
        const testing::Staged s(in);
        const std::optional<long long> best = testing::leastStock(s.p, s.kinds);
        ASSERT_TRUE(best);
        EXPECT_LE(plan->lowerBound, *best);
        if (plan->optimal) EXPECT_EQ(plan->used, *best);
        EXPECT_EQ(plan->gap, plan->used - plan->lowerBound);
    });
}

// A plan of larger instances, where the stages after the start do the work,
// still holds everything above.
TEST(Planner, LargerPlansHoldTheSame)
{
    testing::overRandomInstances(
        30, 62,
        [](const Instance& in) {
            const std::optional<Plan> plan = planner::plan(in.demands, in.bars, {0, in.kerf});
            ASSERT_TRUE(plan);
            expectWholePlan(in, *plan);
        },
        40);
}

}  // namespace
}  // namespace vek::planner
