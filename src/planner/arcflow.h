// Arc flow with graph compression, solved by COIN-OR Cbc.
//
// A bar of capacity C is a path through the positions 0..C (units): an arc
// (d, d + w_i) cuts a piece of length i at d, a loss arc moves on without
// cutting. One graph for each capacity; in it, arcs of piece i leave only the
// positions that pieces of lengths 1..i (longest first) reach, so each bar is
// one path, its pieces longest first.
//
// Compression: a position u from which the longest path of pieces adds L(u)
// is moved up to C - L(u). Every path from u still fits (it ends by C), every
// arc still spans at least its piece, and positions that move to the same place
// become one node: a graph often a fraction of the first one.
//
// The model, f_a the flow on arc a (whole bars through it), z_k bars of kind k:
//
//     min  sum_k c_k z_k
//     s.t. sum_{a in arcs of i, any graph} f_a >= n_i   for every length i
//          inflow = outflow                           at every node of every graph,
//                                                     z_k flowing back from C to the
//                                                     source of its kind's graph
//          0 <= z_k <= h_k,  f, z whole
//
// Its relaxation is as strong as the master's (model.h); whole flows are a
// plan, and branch and bound over them proves the optimum where the
// relaxation rounded up falls short of it.
#pragma once

#include <optional>

#include "planner/model.h"

namespace vek::planner {

// The graphs of all capacities together stay within this many arcs, or the
// stage is not run: beyond it, branch and bound takes longer than the work allows.
constexpr long long kArcFlowArcs = 30'000;

// The graphs, built from the pieces left and the bars held, and their solve.
class ArcFlow {
public:
    // The graphs; nothing when together they hold more than kArcFlowArcs.
    static std::optional<ArcFlow> of(const Pieces& p, const std::vector<Kind>& kinds, Work& work);

    struct Solved {
        std::vector<Cut> cuts;  // the best plan found below the cutoff; empty for none
        bool finished = false;  // the search ended: the plan is the optimum, or none beats the cutoff
    };
    // Branch and bound over whole flows costing less than `below` when that is
    // given, within `units` of the work.
    Solved solve(std::optional<double> below, long long units, Work& work) const;

    // An arc from node `from` to node `to` (positions), cutting the piece
    // length numbered `piece`, or nothing (a loss arc).
    struct Arc {
        static constexpr std::size_t kLoss = static_cast<std::size_t>(-1);
        long long from = 0, to = 0;
        std::size_t piece = kLoss;

        auto operator<=>(const Arc&) const = default;
    };
    // One graph: its nodes (positions ascending, the source first and the end
    // last), its arcs, and the kinds of bar it carries.
    struct Graph {
        long long capacity = 0;  // positions
        std::vector<long long> nodes;
        std::vector<Arc> arcs;
        std::vector<std::size_t> kinds;

        long long source() const { return nodes.front(); }
        long long end() const { return nodes.back(); }
    };

private:
    ArcFlow(const Pieces& p, const std::vector<Kind>& kinds) : p_(p), kinds_(kinds) {}

    const Pieces& p_;
    const std::vector<Kind>& kinds_;
    std::vector<Graph> graphs_;
};

}  // namespace vek::planner
