// The stock planner as a module: COIN-OR Clp and Cbc are loaded with it, the
// first time a plan is made, never at a program's start.
#pragma once

#include "planner/plan.h"

namespace vek::planner {

struct Module {
    std::optional<Plan> (*plan)(const std::vector<Demand>&, const std::vector<BarKind>&, const Settings&,
                                const Limits&);
    Plan (*firstFitDecreasing)(const std::vector<Demand>&, const std::vector<BarKind>&, const Settings&);
    std::vector<Demand> (*shortage)(const std::vector<Demand>&, const std::vector<BarKind>&, int);
};

}  // namespace vek::planner
