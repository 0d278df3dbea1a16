// The module's side: the planner's own functions, as a table.
#include "schedule/planner_module.h"

#include "modules/module.h"

namespace {

const vek::PlannerModule kPlanner{&vek::planStock, &vek::planFromYard, &vek::firstFitDecreasing,
                                  &vek::firstFitDecreasingFromYard};

}  // namespace

VEK_MODULE_ENTRY(kPlanner)
