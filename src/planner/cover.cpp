// Branch and bound over the priced patterns by COIN-OR Cbc: whole numbers of
// the patterns the relaxation generated that cut every piece within the counts.
#include "planner/cover.h"

#include <cmath>

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>

#include "planner/relaxation.h"

namespace vek::planner {

namespace {

// Stops branch and bound at the next node once the cancel flag is set, or
// once its simplex pivots have spent the work left.
class StopHandler : public CbcEventHandler {
public:
    StopHandler(const std::atomic<bool>* cancel, long long pivots) : cancel_(cancel), pivots_(pivots) {}
    CbcAction event(CbcEvent) override
    {
        if (cancel_ && cancel_->load(std::memory_order_relaxed)) return stop;
        return model_ && model_->getIterationCount() > pivots_ ? stop : noAction;
    }
    CbcEventHandler* clone() const override { return new StopHandler(*this); }

private:
    const std::atomic<bool>* cancel_;
    long long pivots_;
};

// Branch and bound keeps to problems of at most this many rows x patterns.
constexpr long long kIntegerCells = 1'000'000;

}  // namespace

// Whole numbers of the patterns that cut at least `need` within the bars held,
// searched within the node bound.
std::vector<Cut> integerCover(const Pieces& p, const std::vector<Kind>& kinds, const std::vector<Cut>& patterns,
                              std::optional<double> below, Work& work)
{
    OsiClpSolverInterface solver;
    quiet(solver);
    Rows rows(p, kinds);
    loadMaster(solver, rows, kinds, patterns, p.count, heldOf(kinds));
    if (static_cast<long long>(rows.count()) * static_cast<long long>(patterns.size()) > kIntegerCells) return {};
    for (int j = 0; j < solver.getNumCols(); ++j) solver.setInteger(j);
    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    model.setMaximumNodes(work.limits().integerNodes);
    model.setNumberThreads(0);
    const long long rowCount = static_cast<long long>(rows.count()) + 1;
    const long long pivot = (rowCount + solver.getNumElements()) * 5;
    const StopHandler handler(work.limits().cancel, work.left() / pivot);
    model.passInEventHandler(&handler);
    if (below) model.setCutoff(*below);
    model.branchAndBound();
    work.checkCancel();
    work.take((model.getNodeCount() + 1LL) * (rowCount + static_cast<long long>(patterns.size())) * 200 +
              model.getIterationCount() * pivot);
    const double* x = model.bestSolution();
    if (!x) return {};
    std::vector<Cut> cuts;
    for (std::size_t j = 0; j < patterns.size(); ++j) {
        const auto times = static_cast<long long>(std::llround(x[j]));
        if (times > 0) cuts.push_back({patterns[j].kind, patterns[j].parts, times});
    }
    return cuts;
}

}  // namespace vek::planner
