// The driver: the stages in order, each only while the best plan so far is
// above the bound, and which of them found the plan.
#include "planner/planner.h"

#include "planner/arcflow.h"
#include "planner/balance.h"
#include "planner/bounds.h"
#include "planner/completion.h"
#include "planner/cover.h"
#include "planner/describe.h"
#include "planner/exactcover.h"
#include "planner/heuristics.h"
#include "planner/incumbent.h"
#include "planner/relaxation.h"
#include "planner/search.h"
#include "planner/tolerances.h"

#include <algorithm>
#include <cmath>

namespace vek::planner {

namespace {

// The share of the work that bin completion may take each time: where it
// succeeds (a perfect packing, a plan of bars of no reduced cost) it is the
// quickest proof; where it fails, the stages after it need the work.
constexpr long long kCompletionShare = 64;
// The share of the work the exact cover by full bars may take: it lists the
// fills at once or gives up, and a cover is found soon or hardly at all.
constexpr long long kCoverShare = 8;
// The share of the work left that balancing may take: where the plan is a
// bar above the bound with its waste in small ends spread over many bars, it
// is the quickest way down.
constexpr long long kBalanceShare = 3;
// The share of the work left that is kept for arc flow while the dives run:
// a dive finds most plans that meet the bound early or not at all.
constexpr long long kArcFlowShare = 2;
// Rounds of discrepancies of bin completion before the relaxation: a plan that
// meets the length bound is found at once or hardly at all.
constexpr int kFirstRounds = 2;

// The pieces still to cut, as demands.
std::vector<Demand> demandsOf(const Pieces& left)
{
    std::vector<Demand> out;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (left.count[i] > 0) out.push_back({left.length[i], left.count[i]});
    return out;
}

// What a plan must cost to take a whole cm of stock less than the best: the
// remnants held may add less than half a cm (each costs next to nothing);
// nothing when they could add more.
std::optional<double> cutoff(const Incumbent& best, const std::vector<Kind>& kinds)
{
    double remnants = 0;
    for (const Kind& k : kinds)
        if (k.remnant) remnants += k.limited() ? k.cost * static_cast<double>(k.held) : kAll;
    if (remnants >= 0.5) return std::nullopt;
    return static_cast<double>(best.stock()) - 1 + remnants + 0.5 * (0.5 - remnants);
}

// How far the plan may lie above the best possible: its cm over the bound,
// and those in whole bars of the longest stock.
void setGap(Plan& plan, const std::vector<Kind>& kinds)
{
    plan.gap = plan.used - plan.lowerBound;
    const std::vector<int> stock = stockLengths(kinds);
    plan.gapBars = stock.empty() ? 0 : (plan.gap + stock.front() - 1) / stock.front();
}

Plan planOf(const std::vector<Demand>& demands, const std::vector<Kind>& kinds, Saw saw, int keepOffcut,
            const Limits& limits)
{
    Work work(limits);
    work.checkCancel();
    Pieces p = merged(demands, saw);
    if (p.size() == 0) return Plan{};
    // 1. First-fit-decreasing, bin completion or best-fit-decreasing; what none places is the shortage.
    Pieces shortage = p;
    std::string by;
    std::vector<Cut> first = start(shortage, kinds, by, work);
    for (std::size_t i = 0; i < p.size(); ++i) p.count[i] -= shortage.count[i];
    Incumbent best(p, kinds, std::move(first), by);
    // 2. The length bound.
    best.bound = lengthBound(p, kinds);
    // 3. Bar by bar, each bar wasting no more than the length bound leaves over, within a little of the work.
    if (!best.proven()) complete(p, kinds, work.left() / kCompletionShare, kFirstRounds, work, best);
    // 4. Where the pieces fill whole bars of the one stock length exactly, an exact cover by full bars. When
    // there is none, no plan meets a bound of that many bars.
    if (!best.proven() && kinds.size() == 1 && !kinds[0].limited() && !kinds[0].remnant) {
        const Covered covered = exactCover(p, kinds, 0, work.left() / kCoverShare, work);
        work.take(covered.units);
        if (covered.cuts) best.consider(*covered.cuts, "exact cover");
        if (covered.none && best.bound == covered.bars * kinds[0].length)
            best.bound = roundUpToStock(best.bound + 1, stockLengths(kinds));
    }
    bool exact = true;
    if (!best.cuts().empty() && !best.proven()) {
        // 5. The relaxation's bound. It starts from the first plan's patterns and one pattern per length alone
        // in the longest bar.
        std::size_t longest = 0;
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].capacity > kinds[longest].capacity) longest = k;
        std::vector<Cut> patterns = best.cuts();
        for (std::size_t i = 0; i < p.size(); ++i)
            if (p.count[i] > 0)
                patterns.push_back(
                    {longest, {{i, std::min<long long>(p.count[i], kinds[longest].capacity / p.takes[i])}}, 0});
        Relaxation lp(p, kinds, std::move(patterns), work);
        best.bound = std::max(best.bound, relaxationBound(lp.solve(limits.pricingRounds), kinds));
        exact = lp.converged();
        // 6. Rounding: the relaxation's solution rounded down, first-fit-decreasing for the rest.
        if (!best.proven()) {
            std::vector<Cut> floored;
            const std::vector<double> x = lp.x();
            for (std::size_t j = 0; j < x.size(); ++j)
                if (const auto times = static_cast<long long>(std::floor(x[j] + kWhole)); times > 0)
                    floored.push_back({lp.patterns()[j].kind, lp.patterns()[j].parts, times});
            Pieces rest = p.with(stillNeeded(p, floored));
            const std::vector<Cut> restCuts = ffd(rest, kinds, stillHeld(kinds, floored));
            floored.insert(floored.end(), restCuts.begin(), restCuts.end());
            if (!anyLeft(rest.count)) best.consider(floored, "rounding");
        }
        // 7. Where the relaxation's optimum is the bound itself, a plan that meets it cuts only bars of no
        // reduced cost: bar by bar again, among those alone.
        if (!best.proven() && !work.spent() && lp.converged()) {
            const Prices prices = lp.prices();
            if (prices.value >= static_cast<double>(best.bound) * (1 - kRoundShare) - kRoundSlack)
                complete(p, kinds, work.left() / kCompletionShare, kAllRounds, work, best, &prices);
        }
        // 8. Balancing: the plan's bars brought to the bound, and pieces moved between them until none is
        // overfilled.
        if (!best.proven() && !work.spent()) balance(p, kinds, work.left() / kBalanceShare, work, best);
        // 9. Diving with pricing, backtracking by discrepancies; where arc flow's graphs are small, a share
        // of the work is kept for them.
        const std::optional<ArcFlow> flow = !best.proven() && !work.spent() ? ArcFlow::of(p, kinds, work)
                                                                            : std::nullopt;
        if (!best.proven() && !work.spent()) {
            const Reserve kept(work, flow ? work.left() / kArcFlowShare : 0);
            dive(lp, p, kinds, saw, work, best);
        }
        // 10. Arc flow: its branch and bound proves the optimum where the relaxation rounded up falls short of it.
        if (flow && !best.proven() && !work.spent()) {
            const std::optional<double> below = cutoff(best, kinds);
            const ArcFlow::Solved solved = flow->solve(below, work.left(), work);
            const bool whole = !solved.cuts.empty() && !anyLeft(stillNeeded(p, solved.cuts));
            if (whole) best.consider(solved.cuts, "arc flow");
            if (solved.finished && (whole || (solved.cuts.empty() && below)))
                best.bound = std::max(best.bound, best.stock());
        }
        // 11. Branch and bound over every pattern priced.
        if (!best.proven() && !work.spent()) {
            // With remnants, no cutoff: a plan of as much stock that cuts fewer remnants is still better.
            const bool remnants = std::any_of(kinds.begin(), kinds.end(), [](const Kind& k) { return k.remnant; });
            const std::optional<double> below = remnants ? std::nullopt : cutoff(best, kinds);
            const std::vector<Cut> whole = integerCover(p, kinds, lp.patterns(), below, work);
            if (!whole.empty()) best.consider(whole, "branch-and-bound");
        }
    }

    Plan plan = describe(p, best.cuts(), kinds, saw, keepOffcut);
    plan.foundBy = best.foundBy();
    plan.lowerBound = std::min(best.bound, plan.used);
    plan.optimal = plan.used <= plan.lowerBound;
    plan.exact = exact || plan.optimal;
    setGap(plan, kinds);
    plan.shortage = demandsOf(shortage);
    plan.work = work.used();
    return plan;
}

}  // namespace

std::optional<Plan> plan(const std::vector<Demand>& demands, const std::vector<BarKind>& kinds,
                         const Settings& settings, const Limits& limits)
try {
    const Saw saw{settings.kerf};
    return planOf(demands, kindsOf(kinds, saw, pieceCount(demands)), saw, settings.keepOffcut, limits);
} catch (const Cancelled&) {
    return std::nullopt;
}

std::vector<Demand> shortage(const std::vector<Demand>& demands, const std::vector<BarKind>& kinds, int kerf)
{
    const Saw saw{kerf};
    Pieces left = merged(demands, saw);
    std::string by;
    const Limits limits;
    start(left, kindsOf(kinds, saw, pieceCount(demands)), by, Work(limits));
    return demandsOf(left);
}

Plan firstFitDecreasing(const std::vector<Demand>& demands, const std::vector<BarKind>& bars, const Settings& settings)
{
    const Saw saw{settings.kerf};
    const std::vector<Kind> kinds = kindsOf(bars, saw, pieceCount(demands));
    Pieces p = merged(demands, saw);
    Pieces left = p;
    const std::vector<Cut> cuts = ffd(left, kinds, heldOf(kinds));
    for (std::size_t i = 0; i < p.size(); ++i) p.count[i] -= left.count[i];
    Plan plan = describe(p, trimmed(p, cuts, kinds), kinds, saw, settings.keepOffcut);
    plan.foundBy = p.size() ? "first-fit" : "";
    plan.lowerBound = lengthBound(p, kinds);
    plan.optimal = plan.exact = plan.used == plan.lowerBound;
    setGap(plan, kinds);
    plan.shortage = demandsOf(left);
    return plan;
}

}  // namespace vek::planner
