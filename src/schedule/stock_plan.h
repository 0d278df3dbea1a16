// How the pieces of one diameter are cut from stock bars with the least stock:
// the schedule's side of the stock planner (planner/plan.h), which is
// loaded as a module the first time a plan is made.
#pragma once

#include <optional>
#include <vector>

#include "planner/plan.h"

namespace vek {

using CutPattern = planner::Pattern;
using StockUse = planner::StockUse;
using Demand = planner::Demand;
using PlanLimits = planner::Limits;

// A plan (planner::Plan: patterns, bars, stock and remnants used, the bound,
// whether it is proven optimal and how far from the bound it may be) of one diameter.
struct DiameterPlan : planner::Plan {
    int diameter = 0;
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
// would hold. Pieces that no bar holds, or that none of first-fit-decreasing,
// bin completion and best-fit-decreasing can place within the counts, are the
// plan's shortage. `lowerBound` is the
// relaxation's bound under the same counts. Kerf and cancel as for planStock.
std::optional<DiameterPlan> planFromYard(const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                                         int keepOffcut, const PlanLimits& limits = {}, int kerf = 0);

// The pieces planFromYard leaves short, without the rest of the plan: what
// none of first-fit-decreasing, bin completion and best-fit-decreasing places
// within the counts.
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
