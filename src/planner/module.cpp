// The module's side: the planner's own functions, as a table.
#include "planner/module.h"

#include "modules/module.h"
#include "planner/planner.h"

namespace {

const vek::planner::Module kPlanner{&vek::planner::plan, &vek::planner::firstFitDecreasing, &vek::planner::shortage};

}  // namespace

VEK_MODULE_ENTRY("vek-planner", kPlanner)
