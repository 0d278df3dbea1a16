// The best plan so far: what the start found, improved by every stage after it
// while it lies above the bound.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "planner/model.h"

namespace vek::planner {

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

}  // namespace vek::planner
