// The stock planner: how pieces of given lengths are cut from kinds of bar with
// the least stock. It knows lengths, counts and saws, nothing of beams; the
// schedule calls it through its module (schedule/stock_plan.h).
//
// Its stages, each in a file of its own:
//   model.h       the master problem, its duals and the pricing problem, as formulas
//   tolerances.h  every tolerance, with why
//   heuristics    first- and best-fit-decreasing, trimming a plan onto the cheapest bars
//   relaxation    the linear relaxation by column generation (COIN-OR Clp)
//   pricing       the knapsack that prices new patterns
//   bounds        the length bound and the relaxation's bound, rounded to whole bars
//   completion    bin completion: bar by bar, each filled within what the bound leaves
//   exactcover    the plan of full bars as an exact cover of the pieces by the fills of a bar
//   sums.h        the table of sums the pieces left can make, that completion and exact cover prune by
//   balance       the plan brought to the bound, pieces moved until no bar is overfilled
//   search        diving with pricing, limited-discrepancy backtracking, the exact finish
//   cover         branch and bound over the priced patterns (COIN-OR Cbc)
//   arcflow       arc flow with graph compression, by branch and bound (COIN-OR Cbc)
//   describe      a plan as patterns, bars, offcuts and waste
//   planner.cpp   the driver: the stages in order, which one found the plan
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace vek::planner {

// One kind of bar to cut from.
struct BarKind {
    int length = 0;                  // cm
    std::optional<long long> count;  // empty: as many as needed
    bool remnant = false;            // a remnant costs next to nothing beside stock
};

// `count` pieces of one length (cm) to cut.
struct Demand {
    int length = 0;
    long long count = 0;

    bool operator==(const Demand&) const = default;
};

// How the pieces are cut and what of a bar is worth keeping.
struct Settings {
    int keepOffcut = 0;  // cm: offcuts at least this long are kept, shorter ones are waste
    int kerf = 0;        // mm each cut takes: k pieces with an offcut left take k cuts, without one k - 1
};

// Work bounds: counts, never the clock, so that a plan is the same on every machine.
struct Limits {
    int pricingRounds = 3000;  // column generation rounds of the first relaxation
    int diveSteps = 1000;      // rounding steps of one dive, each fixing at least one bar
    int diveRounds = 10;       // column generation rounds after each step
    int discrepancies = 3;     // dives taking another choice than the first at this many steps at most
    int integerNodes = 500;    // branch-and-bound nodes over the priced patterns
    // Knapsack cells and search steps, and simplex pivots times rows, over the
    // whole plan: about 10 s of one core at most (a plan proven optimal stops
    // long before). A schedule's plan shares it over its diameters (planStock).
    long long work = 8'000'000'000;
    // Once this is set, planning stops at the next pricing round, rounding step or
    // branch-and-bound node and gives no plan (a newer plan has made this one stale).
    const std::atomic<bool>* cancel = nullptr;
};

// `count` bars of length `stock` each cut into `pieces` (longest first),
// leaving `offcut` (cm; whole unless the saw takes a kerf in millimetres).
struct Pattern {
    int stock = 0;
    long long count = 0;
    std::vector<int> pieces;
    double offcut = 0;
    bool remnant = false;  // cut from a remnant

    bool operator==(const Pattern&) const = default;
};

struct StockUse {
    int stock = 0;
    long long count = 0;
    bool remnant = false;
};

struct Plan {
    long long lowerBound = 0;  // cm of stock (not remnants) that any plan must use at least
    // The relaxation was solved to its optimum within the work budget (so the
    // bound is the relaxation's), or the plan meets its bound.
    bool exact = true;
    // The plan uses as little stock as any plan can: it meets `lowerBound`.
    bool optimal = true;
    long long gap = 0;      // cm of stock between the plan and `lowerBound`
    long long gapBars = 0;  // the same in bars of the longest stock, rounded up
    // The stage whose plan this is: "first-fit", "best-fit", "rounding",
    // "completion", "exact cover", "balancing", "diving", "arc flow", "exact search", "branch-and-bound"; empty
    // when there is nothing to cut.
    std::string foundBy;
    std::vector<Pattern> patterns;
    std::vector<StockUse> bars;    // per stock length, longest first (remnants after stock)
    long long used = 0;            // cm of stock, not counting remnants
    long long remnants = 0;        // cm of remnants cut
    double kept = 0;               // cm of offcuts long enough to keep
    double waste = 0;              // cm of shorter offcuts and of the saw's kerfs
    double wastePercent = 0;       // waste / (used + remnants) x 100
    std::vector<Demand> shortage;  // pieces the bars cannot hold, longest first
    long long work = 0;            // the work the plan took, in the units of Limits::work
};

// The plan for the pieces from the kinds of bar, no kind cut more often than it
// is held: first the least stock (bars that are not remnants), then the least of
// the remnants. Pieces that no bar holds, or that none of first-fit-decreasing,
// bin completion (start) and best-fit-decreasing can place within the counts,
// are the plan's shortage.
// Never more stock than first-fit-decreasing. No plan when `limits.cancel` is
// set before the plan is done.
std::optional<Plan> plan(const std::vector<Demand>& demands, const std::vector<BarKind>& kinds,
                         const Settings& settings, const Limits& limits = {});

// First-fit-decreasing alone: the remnants filled first, then the stock, each
// longest first and within its count; each bar then cut from the cheapest kind
// that holds it.
Plan firstFitDecreasing(const std::vector<Demand>& demands, const std::vector<BarKind>& kinds,
                        const Settings& settings);

// The pieces `plan` leaves short, without the rest of the plan.
std::vector<Demand> shortage(const std::vector<Demand>& demands, const std::vector<BarKind>& kinds, int kerf);

}  // namespace vek::planner
