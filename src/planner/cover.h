// Branch and bound by COIN-OR Cbc: over the priced patterns, and the solve that
// arc flow shares.
#pragma once

#include <optional>

#include <OsiClpSolverInterface.hpp>

#include "planner/model.h"

namespace vek::planner {

// What branch and bound found: every column's value in the best solution
// (empty for none), and whether the search ended, so that the solution is
// the optimum, or no solution beats the cutoff.
struct Whole {
    std::vector<double> x;
    bool finished = false;
};

// How branch and bound branches: at most `nodes` nodes; `strong`, when not 0,
// the candidates tried by strong branching at a node, and the times a
// variable is tried so before its pseudo-costs are trusted.
struct Branching {
    int nodes = 0;
    int strong = 0;
};

// Branch and bound over the problem loaded in `solver`, every column whole,
// costing less than `below` when that is given, within `units` of the work.
Whole branchAndBound(OsiClpSolverInterface& solver, std::optional<double> below, const Branching& branching,
                     long long units, Work& work);

// Whole numbers of the patterns that cut at least `p.count` within the bars
// held, costing less than `below` when that is given, searched within the node
// bound and the work left; empty when none is found or the problem is too large.
std::vector<Cut> integerCover(const Pieces& p, const std::vector<Kind>& kinds, const std::vector<Cut>& patterns,
                              std::optional<double> below, Work& work);

}  // namespace vek::planner
