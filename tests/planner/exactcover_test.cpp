// The exact cover of the pieces by full bars of one stock length.
#include "planner/exactcover.h"

#include "planner_fixture.h"

namespace vek::planner {
namespace {

// Bars of one length cut at random into pieces that fill each exactly, with a
// saw of 10 mm now and then (k pieces and k - 1 cuts of 1 cm to a bar): a
// cover always exists.
struct Perfect {
    std::vector<Kind> kinds;
    Pieces p;
    int kerf = 0;
};

Perfect perfectPacking(std::mt19937& rng)
{
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Perfect out;
    out.kerf = pick(0, 1) ? 0 : 10;
    const Saw saw{out.kerf};
    const int length = pick(30, 80) * 10;
    std::vector<Demand> demands;
    for (int bar = pick(1, 4); bar > 0; --bar)
        for (int left = length; left > 0;) {
            const int piece = left <= 60 ? left : pick(20, std::min(left - 21, length / 2));
            demands.push_back({piece, 1});
            left -= piece == left ? piece : piece + out.kerf / 10;
        }
    out.p = merged(demands, saw);
    out.kinds = kindsOf({{length, std::nullopt, false}}, saw, pieceCount(demands));
    return out;
}

// Where the pieces fill whole bars exactly, the cover is found, each bar full
// and every piece cut once.
TEST(PlannerExactCover, FindsTheCoverOfAPerfectPacking)
{
    std::mt19937 rng(41);
    for (int round = 0; round < 200; ++round) {
        const Perfect in = perfectPacking(rng);
        SCOPED_TRACE("round " + std::to_string(round));
        const Limits limits;
        const Work work(limits);
        const Covered c = exactCover(in.p, in.kinds, 0, 100'000'000, work);
        ASSERT_TRUE(c.cuts);
        EXPECT_EQ(testing::faultOf(in.p, in.kinds, *c.cuts, in.kerf), "");
        for (long long n : stillNeeded(in.p, *c.cuts)) EXPECT_EQ(n, 0);
        long long bars = 0;
        for (const Cut& cut : *c.cuts) {
            EXPECT_EQ(filled(in.p, cut.parts), in.kinds[0].capacity) << "a bar not full";
            bars += cut.count;
        }
        EXPECT_EQ(bars, c.bars);
        EXPECT_FALSE(c.none);
    }
}

// On random pieces: a cover found is a whole plan of full bars, and `none`
// only where no plan takes as few bars as the pieces fill.
TEST(PlannerExactCover, NoneOnlyWhereNoPlanFillsEveryBar)
{
    testing::overRandomInstances(400, 42, [](const testing::Instance& in) {
        testing::Instance one = in;
        one.bars = {{in.bars.front().length, std::nullopt, false}};
        const testing::Staged s(one);
        const Limits limits;
        const Work work(limits);
        const Covered c = exactCover(s.p, s.kinds, 0, 100'000'000, work);
        if (c.cuts) {
            EXPECT_EQ(testing::faultOf(s.p, s.kinds, *c.cuts, one.kerf), "");
            for (const Cut& cut : *c.cuts) EXPECT_EQ(filled(s.p, cut.parts), s.kinds[0].capacity);
        }
        if (c.none) {
            ASSERT_GT(c.bars, 0);
            const std::optional<long long> best = testing::leastStock(s.p, s.kinds);
            ASSERT_TRUE(best);
            EXPECT_GT(*best, c.bars * s.kinds[0].length) << "none said of a perfect packing";
        }
    });
}

}  // namespace
}  // namespace vek::planner
