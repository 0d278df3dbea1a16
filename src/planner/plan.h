// The stock planner's public values: the pieces to cut, the kinds of bar to
// cut them from, the saw, the work bounds and the plan. These are all the
// program side needs to ask for a plan through the module (planner/module.h);
// the driver (planner/planner.h) and its stages stay inside the module.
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

}  // namespace vek::planner
