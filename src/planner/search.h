// The search for a plan that meets the bound: diving with pricing, backtracking
// by limited discrepancies, and an exact search for what a dive leaves.
#pragma once

#include <string>

#include "planner/model.h"

namespace vek::planner {

class Relaxation;

// The best plan found so far (trimmed onto the cheapest bars), the stage that
// found it, and the bound no plan can beat.
class Incumbent {
public:
    Incumbent(const Pieces& p, const std::vector<Kind>& kinds, std::vector<Cut> cuts, std::string by);

    // Keeps the cuts when they cost less; whether they did.
    bool consider(const std::vector<Cut>& cuts, const char* by);
    // Whether no plan could use less stock.
    bool proven() const { return cost_.first <= bound; }

    const std::vector<Cut>& cuts() const { return cuts_; }
    const std::string& foundBy() const { return by_; }
    long long stock() const { return cost_.first; }

    long long bound = 0;  // cm of stock

private:
    const Pieces& p_;
    const std::vector<Kind>& kinds_;
    std::vector<Cut> cuts_;
    std::pair<long long, long long> cost_;
    std::string by_;
};

// Dives from the relaxation's optimum: the whole part of its solution fixed
// (rounded down), else one bar of a pattern it cuts in part, the relaxation of
// what is left re-solved with newly priced patterns, and so on, each step
// abandoned once the bars fixed and the bound of what is left reach the best
// plan. First the plain dive, then dives that take the second or third choice
// at up to `Limits::discrepancies` steps. What a dive leaves is cut by
// first-fit- and best-fit-decreasing, and exactly when it is a few pieces.
// Stops as soon as the best plan meets the bound, or the work is spent.
void dive(Relaxation& lp, const Pieces& p, const std::vector<Kind>& kinds, Saw saw, Work& work, Incumbent& best);

}  // namespace vek::planner
