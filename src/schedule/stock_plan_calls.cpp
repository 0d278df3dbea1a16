// The program's side of the planner's module: each call loads it the first
// time and goes on to the module's own function.
#include "modules/module.h"
#include "schedule/planner_module.h"

namespace vek {

namespace {

const PlannerModule& planner() { return modules::table<PlannerModule>("vek-planner", "the stock plan (COIN-OR)"); }

}  // namespace

std::optional<DiameterPlan> planStock(const std::vector<Demand>& demands, const std::vector<int>& stock, int keepOffcut,
                                      const PlanLimits& limits, int kerf)
{
    return planner().planStock(demands, stock, keepOffcut, limits, kerf);
}

std::optional<DiameterPlan> planFromYard(const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                                         int keepOffcut, const PlanLimits& limits, int kerf)
{
    return planner().planFromYard(demands, yard, keepOffcut, limits, kerf);
}

DiameterPlan firstFitDecreasing(const std::vector<Demand>& demands, const std::vector<int>& stock, int keepOffcut,
                                int kerf)
{
    return planner().firstFitDecreasing(demands, stock, keepOffcut, kerf);
}

DiameterPlan firstFitDecreasingFromYard(const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                                        int keepOffcut, int kerf)
{
    return planner().firstFitDecreasingFromYard(demands, yard, keepOffcut, kerf);
}

}  // namespace vek
