// Pricing new patterns at the relaxation's duals (the knapsack of model.h).
#pragma once

#include "planner/model.h"

namespace vek::planner {

// A pattern for one kind, its worth at the duals, and the most that any
// pattern of that kind can be worth (the same when the search was complete).
struct Priced {
    std::size_t kind = 0;
    std::vector<Part> parts;
    double value = 0;
    double most = 0;
};

// The best pattern of each kind still held at the duals, no piece more often than `need`.
std::vector<Priced> price(const Pieces& p, const std::vector<long long>& need, const std::vector<double>& dual,
                          const std::vector<Kind>& kinds, const std::vector<long long>& held, Work& work);

// Patterns added to the master in one pricing round at most: a yard of
// thousands of kinds prices a pattern for each, most of them alike.
constexpr std::size_t kRoundColumns = 200;

// The better patterns of one round, or when there are more than kRoundColumns,
// those that gain most, each set of pieces once (for the kind where it gains most).
std::vector<Cut> mostGaining(std::vector<Cut> better, const std::vector<double>& gain);

}  // namespace vek::planner
