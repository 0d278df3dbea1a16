// Branch and bound over the priced patterns by COIN-OR Cbc: whole numbers of
// the patterns the relaxation generated that cut every piece within the counts.
#include "planner/cover.h"

#include <cmath>

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>

#include "planner/relaxation.h"

namespace vek::planner {

namespace {

// Stops branch and bound at the next node once the cancel flag is set.
class CancelHandler : public CbcEventHandler {
public:
    explicit CancelHandler(const std::atomic<bool>* cancel) : cancel_(cancel) {}
    CbcAction event(CbcEvent) override
    {
        return cancel_ && cancel_->load(std::memory_order_relaxed) ? stop : noAction;
    }
    CbcEventHandler* clone() const override { return new CancelHandler(*this); }

private:
    const std::atomic<bool>* cancel_;
};

// Branch and bound keeps to problems of at most this many rows x patterns.
constexpr long long kIntegerCells = 4'000'000;

}  // namespace

// Whole numbers of the patterns that cut at least `need` within the bars held,
// searched within the node bound.
std::vector<Cut> integerCover(const Pieces& p, const std::vector<Kind>& kinds, const std::vector<Cut>& patterns,
                              Work& work)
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
    CancelHandler handler(work.limits().cancel);
    model.passInEventHandler(&handler);
    model.branchAndBound();
    work.checkCancel();
    const long long rowCount = static_cast<long long>(rows.count()) + 1;
    work.take((model.getNodeCount() + 1LL) * (rowCount + static_cast<long long>(patterns.size())) * 1000 +
              model.getIterationCount() * (rowCount + solver.getNumElements()) * 30LL);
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
