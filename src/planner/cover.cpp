// Branch and bound over the priced patterns by COIN-OR Cbc: whole numbers of
// the patterns the relaxation generated that cut every piece within the counts.
#include "planner/cover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>

#include "planner/relaxation.h"

namespace vek::planner {

namespace {

// What branch and bound costs in work: a simplex pivot, strong branching's
// too, reads every row and every entry (about five knapsack cells each); a
// node copies every row and column (about two hundred each).
struct Weights {
    long long pivot = 0;
    long long node = 0;

    long long of(const CbcModel& model) const
    {
        const long long pivots = static_cast<long long>(model.getIterationCount()) + model.numberStrongIterations();
        return pivots * pivot + (model.getNodeCount() + 1LL) * node;
    }
};

// Stops branch and bound at the next node once the cancel flag is set, or
// once its pivots and nodes have spent `units` of the work.
class StopHandler : public CbcEventHandler {
public:
    StopHandler(const std::atomic<bool>* cancel, Weights weights, long long units)
        : cancel_(cancel), weights_(weights), units_(units)
    {}
    CbcAction event(CbcEvent) override
    {
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) return stop;
        return model_ && weights_.of(*model_) > units_ ? stop : noAction;
    }
    CbcEventHandler* clone() const override { return new StopHandler(*this); }

private:
    const std::atomic<bool>* cancel_;
    Weights weights_;
    long long units_;
};

// Branch and bound keeps to problems of at most this many rows x patterns.
constexpr long long kIntegerCells = 1'000'000;

}  // namespace

Whole branchAndBound(OsiClpSolverInterface& solver, std::optional<double> below, const Branching& branching,
                     long long units, Work& work)
{
    const long long rows = static_cast<long long>(solver.getNumRows()) + 1;
    const Weights weights{(rows + solver.getNumElements()) * 5, (rows + solver.getNumCols()) * 200};
    // The relaxation first, within the work: branch and bound looks at the
    // work only between nodes, and a relaxation too large for the work would
    // take it all at its root.
    const long long most = std::min(units, work.left());
    solver.setIntParam(OsiMaxNumIteration, static_cast<int>(std::clamp<long long>(most / weights.pivot, 1,
                                                                                  std::numeric_limits<int>::max())));
    solver.initialSolve();
    work.take(solver.getIterationCount() * weights.pivot);
    work.checkCancel();
    if (!solver.isProvenOptimal()) return {};
    solver.setIntParam(OsiMaxNumIteration, std::numeric_limits<int>::max());
    units = std::max<long long>(0, most - solver.getIterationCount() * weights.pivot);
    for (int j = 0; j < solver.getNumCols(); ++j) solver.setInteger(j);
    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    model.setMaximumNodes(branching.nodes);
    model.setNumberThreads(0);
    if (branching.strong) {
        model.setNumberStrong(branching.strong);
        model.setNumberBeforeTrust(branching.strong);
    }
    const StopHandler handler(work.limits().cancel, weights, units);
    model.passInEventHandler(&handler);
    if (below) model.setCutoff(*below);
    model.branchAndBound();
    work.checkCancel();
    work.take(weights.of(model));
    Whole out;
    out.finished = model.status() == 0 && (model.isProvenOptimal() || model.isProvenInfeasible());
    if (const double* x = model.bestSolution()) out.x.assign(x, x + solver.getNumCols());
    return out;
}

std::vector<Cut> integerCover(const Pieces& p, const std::vector<Kind>& kinds, const std::vector<Cut>& patterns,
                              std::optional<double> below, Work& work)
{
    OsiClpSolverInterface solver;
    quiet(solver);
    Rows rows(p, kinds);
    loadMaster(solver, rows, kinds, patterns, p.count, heldOf(kinds));
    if (static_cast<long long>(rows.count()) * static_cast<long long>(patterns.size()) > kIntegerCells) return {};
    const Whole whole = branchAndBound(solver, below, {work.limits().integerNodes, 0}, work.left(), work);
    std::vector<Cut> cuts;
    for (std::size_t j = 0; j < whole.x.size(); ++j) {
        const auto times = static_cast<long long>(std::llround(whole.x[j]));
        if (times > 0) cuts.push_back({patterns[j].kind, patterns[j].parts, times});
    }
    return cuts;
}

}  // namespace vek::planner
