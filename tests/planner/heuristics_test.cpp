// First-fit- and best-fit-decreasing, the trim onto the cheapest bars, and the start.
#include "planner/heuristics.h"

#include "planner/bounds.h"
#include "planner_fixture.h"

namespace vek::planner {
namespace {

using testing::faultOf;
using testing::Instance;
using testing::overRandomInstances;

// What a heuristic leaves plus what it cuts is every piece, within the bars
// held and their lengths.
TEST(PlannerHeuristics, FitDecreasingCutsWhatItPlacesWithinTheBarsHeld)
{
    using Fit = std::vector<Cut> (*)(Pieces&, const std::vector<Kind>&, std::vector<long long>);
    for (const auto& [name, fit] : {std::pair<const char*, Fit>{"first-fit", &ffd}, {"best-fit", &bestFit}}) {
        SCOPED_TRACE(name);
        overRandomInstances(300, 1, [fit = fit](const Instance& in) {
            const Saw saw{in.kerf};
            const std::vector<Kind> kinds = kindsOf(in.bars, saw, pieceCount(in.demands));
            const Pieces p = merged(in.demands, saw);
            Pieces left = p;
            const std::vector<Cut> cuts = fit(left, kinds, heldOf(kinds));
            Pieces placed = p;
            for (std::size_t i = 0; i < p.size(); ++i) {
                ASSERT_GE(left.count[i], 0);
                placed.count[i] -= left.count[i];
            }
            EXPECT_EQ(faultOf(placed, kinds, cuts, in.kerf), "");
            EXPECT_FALSE(anyLeft(p.with(stillNeeded(placed, cuts)).count));
            // Without counts, a piece is left only when no bar holds it.
            if (std::none_of(kinds.begin(), kinds.end(), [](const Kind& k) { return k.limited(); }))
                EXPECT_FALSE(anyLeft(left.count));
        });
    }
}

// The trim takes out what is cut too often and moves bars to cheaper kinds:
// what it gives cuts exactly the pieces, never costs more, and stays within the bars held.
TEST(PlannerHeuristics, TrimCutsEveryPieceOnceAndNeverCostsMore)
{
    overRandomInstances(300, 2, [](const Instance& in) {
        testing::Staged s(in);
        // Cut each piece one more time than needed, then trim.
        Pieces more = s.p;
        for (long long& n : more.count) n += 1;
        Pieces left = more;
        const std::vector<Cut> over = ffd(left, s.kinds, heldOf(s.kinds));
        if (anyLeft(left.count)) return;  // the bars held do not take the extra pieces
        const std::vector<Cut> cuts = trimmed(s.p, over, s.kinds);
        EXPECT_EQ(faultOf(s.p, s.kinds, cuts, in.kerf), "");
        for (long long n : stillNeeded(s.p, cuts)) EXPECT_EQ(n, 0) << "a piece cut more often than needed";
        EXPECT_LE(costOf(cuts, s.kinds), costOf(over, s.kinds));
    });
}

// The start places what it can; what it leaves is the shortage, and its cuts
// are never below the length bound.
TEST(PlannerHeuristics, StartPlacesAllButTheShortageAndStaysAboveTheBound)
{
    overRandomInstances(300, 3, [](const Instance& in) {
        const testing::Staged s(in);
        EXPECT_EQ(faultOf(s.p, s.kinds, s.first, in.kerf), "");
        EXPECT_GE(stockUsed(s.first, s.kinds), lengthBound(s.p, s.kinds));
        // A shortage only where the whole cannot be cut.
        if (pieceCount(s.p) < pieceCount(in.demands))
            EXPECT_FALSE(testing::leastStock(merged(in.demands, s.saw), s.kinds)) << "a shortage where all fit";
    });
}

}  // namespace
}  // namespace vek::planner
