// The program's side of the planner's module: each call loads it the first
// time and goes on to the module's own function.
#include <algorithm>

#include "modules/module.h"
#include "planner/module.h"
#include "schedule/stock_plan.h"

namespace vek {

namespace {

const planner::Module& module() { return modules::table<planner::Module>("vek-planner", "the stock plan (COIN-OR)"); }

std::vector<planner::BarKind> kindsOf(const std::vector<YardStock>& yard)
{
    std::vector<planner::BarKind> kinds;
    for (const YardStock& y : yard) kinds.push_back({y.length, y.count, y.offcut});
    return kinds;
}

std::vector<YardStock> unlimited(const std::vector<int>& stock)
{
    std::vector<YardStock> bars;
    for (int s : stock)
        if (std::none_of(bars.begin(), bars.end(), [&](const YardStock& b) { return b.length == s; }))
            bars.push_back({s, std::nullopt, false});
    return bars;
}

DiameterPlan diameterPlan(planner::Plan plan)
{
    DiameterPlan d;
    static_cast<planner::Plan&>(d) = std::move(plan);
    return d;
}

}  // namespace

std::optional<DiameterPlan> planFromYard(const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                                         int keepOffcut, const PlanLimits& limits, int kerf)
{
    std::optional<planner::Plan> plan = module().plan(demands, kindsOf(yard), {keepOffcut, kerf}, limits);
    if (!plan) return std::nullopt;
    return diameterPlan(std::move(*plan));
}

std::optional<DiameterPlan> planStock(const std::vector<Demand>& demands, const std::vector<int>& stock, int keepOffcut,
                                      const PlanLimits& limits, int kerf)
{
    return planFromYard(demands, unlimited(stock), keepOffcut, limits, kerf);
}

DiameterPlan firstFitDecreasingFromYard(const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                                        int keepOffcut, int kerf)
{
    return diameterPlan(module().firstFitDecreasing(demands, kindsOf(yard), {keepOffcut, kerf}));
}

DiameterPlan firstFitDecreasing(const std::vector<Demand>& demands, const std::vector<int>& stock, int keepOffcut,
                                int kerf)
{
    return firstFitDecreasingFromYard(demands, unlimited(stock), keepOffcut, kerf);
}

std::vector<Demand> yardShortage(const std::vector<Demand>& demands, const std::vector<YardStock>& yard, int kerf)
{
    return module().shortage(demands, kindsOf(yard), kerf);
}

}  // namespace vek
