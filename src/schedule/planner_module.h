// The stock planner's module: COIN-OR Clp and Cbc are loaded with it, the
// first time a plan is made, never at a program's start.
#pragma once

#include "schedule/stock_plan.h"

namespace vek {

struct PlannerModule {
    std::optional<DiameterPlan> (*planStock)(const std::vector<Demand>&, const std::vector<int>&, int,
                                             const PlanLimits&, int);
    std::optional<DiameterPlan> (*planFromYard)(const std::vector<Demand>&, const std::vector<YardStock>&, int,
                                                const PlanLimits&, int);
    DiameterPlan (*firstFitDecreasing)(const std::vector<Demand>&, const std::vector<int>&, int, int);
    DiameterPlan (*firstFitDecreasingFromYard)(const std::vector<Demand>&, const std::vector<YardStock>&, int, int);
    std::vector<Demand> (*yardShortage)(const std::vector<Demand>&, const std::vector<YardStock>&, int);
};

}  // namespace vek
