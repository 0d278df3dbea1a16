// How the pieces of one diameter are cut from stock bars with the least stock:
// column generation on the linear relaxation (patterns priced by a bounded
// knapsack, over whole centimetres, or millimetres when the saw takes a kerf,
// while its table is small and by branch and bound over the distinct lengths
// beyond; one row per kind of bar held in number, whose dual prices the
// patterns of that kind; the relaxation solved by COIN-OR Clp),
// rounding by first-fit-decreasing and diving, branch and bound (COIN-OR Cbc)
// over the generated patterns when those fall short of the bound, and
// first-fit-decreasing alone kept as the fallback. All of it within a counted
// budget of work: past it, the best plan found so far with the best bound known.
#pragma once

#include <atomic>
#include <optional>
#include <vector>

namespace vek {

// `count` stock bars of length `stock` each cut into `pieces` (longest first),
// leaving `offcut` (cm; whole unless the saw takes a kerf in millimetres).
struct CutPattern {
    int stock = 0;
    long long count = 0;
    std::vector<int> pieces;
    double offcut = 0;
    bool remnant = false;  // cut from a remnant of the yard

    bool operator==(const CutPattern&) const = default;
};

struct StockUse {
    int stock = 0;
    long long count = 0;
    bool remnant = false;
};

// `count` pieces of one length (cm) to cut.
struct Demand {
    int length = 0;
    long long count = 0;

    bool operator==(const Demand&) const = default;
};

struct DiameterPlan {
    int diameter = 0;
    long long lowerBound = 0;  // cm of stock (not remnants) that any plan must use at least
    // The relaxation was solved to its optimum within the work budget (so the
    // bound is the relaxation's), or the plan meets its bound; false when the
    // budget ran out first: the plan is the best found by then, with the best
    // bound known by then.
    bool exact = true;
    std::vector<CutPattern> patterns;
    std::vector<StockUse> bars;    // per stock length, longest first (remnants after stock)
    long long used = 0;            // cm of stock, not counting remnants
    long long remnants = 0;        // cm of remnants cut
    double kept = 0;               // cm of offcuts long enough to keep
    double waste = 0;              // cm of shorter offcuts and of the saw's kerfs
    double wastePercent = 0;       // waste / (used + remnants) x 100
    std::vector<Demand> shortage;  // pieces the yard cannot hold, longest first
};

// Work bounds: counts, never the clock, so that a plan is the same on every machine.
struct PlanLimits {
    int pricingRounds = 300;  // column generation rounds of the first relaxation
    int diveSteps = 1000;     // rounding steps, each fixing at least one stock bar
    int diveRounds = 10;      // column generation rounds after each step
    int integerNodes = 500;   // branch-and-bound nodes, when diving misses the bound
    // Knapsack cells and search steps, and simplex pivots times rows, over the
    // whole plan of one diameter: a few seconds at most on one core.
    long long work = 400'000'000;
    // Once this is set, planning stops at the next pricing round, rounding step or
    // branch-and-bound node and gives no plan (a newer plan has made this one stale).
    const std::atomic<bool>* cancel = nullptr;
};

// The plan for pieces that each fit the longest stock length (longer ones must be
// left out by the caller). Never more stock than first-fit-decreasing uses. No
// plan when `limits.cancel` is set before the plan is done. Each cut takes `kerf`
// mm of the bar: k pieces with an offcut left take k cuts, without one k - 1.
std::optional<DiameterPlan> planStock(const std::vector<Demand>& demands, const std::vector<int>& stock, int keepOffcut,
                                      const PlanLimits& limits = {}, int kerf = 0);

// One kind of bar of a diameter in the yard.
struct YardStock {
    int length = 0;
    std::optional<long long> count;  // empty: as many as needed
    bool offcut = false;             // a remnant
};

// The plan for pieces of one diameter from that diameter's bars in the yard, no
// kind cut more often than it is held: first the least stock (bars that are not
// remnants), then the least of the remnants, so a remnant is cut wherever it
// saves stock, and no bar of stock is cut whose pieces a remnant left over
// would hold. Pieces that no bar holds, or that neither first-fit- nor
// best-fit-decreasing can place within the counts, are the plan's shortage. `lowerBound` is the
// relaxation's bound under the same counts. Kerf and cancel as for planStock.
std::optional<DiameterPlan> planFromYard(const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                                         int keepOffcut, const PlanLimits& limits = {}, int kerf = 0);

// The pieces planFromYard leaves short, without the rest of the plan: what
// neither first-fit- nor best-fit-decreasing places within the counts.
std::vector<Demand> yardShortage(const std::vector<Demand>& demands, const std::vector<YardStock>& yard, int kerf = 0);

// First-fit-decreasing alone: bars of the longest stock filled in turn with the
// longest pieces that still fit, each then cut from the shortest stock that holds it.
DiameterPlan firstFitDecreasing(const std::vector<Demand>& demands, const std::vector<int>& stock, int keepOffcut,
                                int kerf = 0);
// The same from a yard: the remnants filled first, then the stock, each longest
// first and within its count.
DiameterPlan firstFitDecreasingFromYard(const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                                        int keepOffcut, int kerf = 0);

}  // namespace vek
