// The best plan so far, kept trimmed onto the cheapest bars.
#include "planner/incumbent.h"

#include "planner/heuristics.h"

namespace vek::planner {

Incumbent::Incumbent(const Pieces& p, const std::vector<Kind>& kinds, std::vector<Cut> cuts, std::string by)
    : p_(p), kinds_(kinds), cuts_(trimmed(p, std::move(cuts), kinds)), cost_(costOf(cuts_, kinds)), by_(std::move(by))
{}

bool Incumbent::consider(const std::vector<Cut>& cuts, const char* by)
{
    std::vector<Cut> plan = trimmed(p_, cuts, kinds_);
    const std::pair<long long, long long> cost = costOf(plan, kinds_);
    if (!(cost < cost_)) return false;
    cuts_ = std::move(plan);
    cost_ = cost;
    by_ = by;
    return true;
}

}  // namespace vek::planner
