// The linear relaxation by column generation, solved by COIN-OR Clp: the
// master of model.h over the patterns so far, a round of pricing after each
// solve, until no pattern prices out, the rounds are spent or the work is.
#include "planner/relaxation.h"

#include <algorithm>
#include <set>

#include "planner/pricing.h"
#include "planner/tolerances.h"

namespace vek::planner {

void quiet(OsiClpSolverInterface& solver)
{
    solver.messageHandler()->setLogLevel(0);
    solver.getModelPtr()->messageHandler()->setLogLevel(0);
    // The master's entries are small whole counts and its costs lengths: it
    // needs no scaling, and scaling anew at every re-solve of a dive cost more
    // than the solves.
    solver.getModelPtr()->scaling(0);
}

// The master problem: the least cost over the patterns, every piece cut at least
// as often as needed, no kind more often than held.
void loadMaster(OsiClpSolverInterface& solver, Rows& rows, const std::vector<Kind>& kinds,
                const std::vector<Cut>& patterns, const std::vector<long long>& need,
                const std::vector<long long>& held)
{
    const std::vector<std::size_t> counted = rows.open(patterns);
    CoinPackedMatrix matrix(true, 0, 0);
    matrix.setDimensions(rows.count(), 0);
    std::vector<double> cost, colLower, colUpper, rowLower, rowUpper;
    for (const Cut& c : patterns) {
        matrix.appendCol(rows.column(c));
        cost.push_back(kinds[c.kind].cost);
        colLower.push_back(0);
        colUpper.push_back(solver.getInfinity());
    }
    for (long long n : need) {
        rowLower.push_back(static_cast<double>(n));
        rowUpper.push_back(solver.getInfinity());
    }
    for (std::size_t k : counted) {
        rowLower.push_back(-solver.getInfinity());
        rowUpper.push_back(static_cast<double>(held[k]));
    }
    solver.loadProblem(matrix, colLower.data(), colUpper.data(), cost.data(), rowLower.data(), rowUpper.data());
}

Relaxation::Relaxation(const Pieces& p, const std::vector<Kind>& kinds, std::vector<Cut> patterns, Work& work)
    : p_(p), kinds_(kinds), rows_(p, kinds), work_(work), patterns_(std::move(patterns)), held_(heldOf(kinds))
{
    quiet(solver_);
    loadMaster(solver_, rows_, kinds_, patterns_, p_.count, held_);
    counted([this] { solver_.initialSolve(); });
}

// The new patterns join the master at once: added one by one, each copies
// the whole matrix, which a yard of many kinds makes quadratic.
void Relaxation::addColumns(const std::vector<Cut>& cuts)
{
    const std::vector<std::size_t> counted = rows_.open(cuts);
    if (!counted.empty()) {
        const CoinPackedVector none;
        const std::vector<const CoinPackedVectorBase*> empty(counted.size(), &none);
        std::vector<double> lower(counted.size(), -solver_.getInfinity()), upper;
        for (std::size_t k : counted) upper.push_back(static_cast<double>(held_[k]));
        solver_.addRows(static_cast<int>(counted.size()), empty.data(), lower.data(), upper.data());
    }
    std::vector<CoinPackedVector> columns;
    std::vector<const CoinPackedVectorBase*> refs;
    std::vector<double> lower(cuts.size(), 0), upper(cuts.size(), solver_.getInfinity()), cost;
    columns.reserve(cuts.size());
    for (const Cut& c : cuts) {
        columns.push_back(rows_.column(c));
        cost.push_back(kinds_[c.kind].cost);
        patterns_.push_back(c);
    }
    for (const CoinPackedVector& v : columns) refs.push_back(&v);
    solver_.addCols(static_cast<int>(cuts.size()), refs.data(), lower.data(), upper.data(), cost.data());
}

// A simplex solve within the work left (a solve cut short is not optimal,
// which ends the pricing), its cost taken from the work.
template <class Solve>
void Relaxation::counted(Solve solve)
{
    const long long rows = static_cast<long long>(rows_.count()) + 1;
    // A pivot reads every row and every entry of the matrix (its pricing
    // dominates once there are thousands of patterns), at about five
    // knapsack cells for each (measured: Clp's pivots over thousands of
    // patterns beside the knapsack's table).
    const long long pivot = (rows + solver_.getNumElements()) * 5;
    solver_.setIntParam(OsiMaxNumIteration, static_cast<int>(std::clamp<long long>(work_.left() / pivot, 1,
                                                                                   std::numeric_limits<int>::max())));
    solve();
    // A re-solve costs about as much as a hundred knapsack cells for every row, column and entry.
    const long long size = rows + solver_.getNumCols() + solver_.getNumElements();
    work_.take(size * 100 + static_cast<long long>(solver_.getIterationCount()) * pivot);
}

void Relaxation::more(std::vector<Cut>& better, const std::vector<double>& duals, const double* dual)
{
    std::set<std::pair<std::size_t, std::vector<std::pair<std::size_t, long long>>>> seen;
    const auto key = [](const Cut& c) {
        std::vector<std::pair<std::size_t, long long>> k;
        for (const Part& part : c.parts) k.emplace_back(part.piece, part.times);
        return std::pair(c.kind, k);
    };
    for (const Cut& c : better) seen.insert(key(c));
    std::vector<double> shaded = duals;
    std::vector<Cut> batch = better;
    for (int extra = 0; extra < kExtraPricings && !batch.empty() && better.size() < kRoundColumns; ++extra) {
        work_.checkCancel();
        for (const Cut& c : batch) shaded[c.parts.front().piece] = 0;
        batch.clear();
        for (Priced& c : price(p_, need_, shaded, kinds_, held_, work_)) {
            if (c.parts.empty()) continue;
            const int row = rows_.of(c.kind);
            double value = row >= 0 ? dual[row] : 0;
            for (const Part& part : c.parts) value += duals[part.piece] * static_cast<double>(part.times);
            Cut cut{c.kind, std::move(c.parts), 0};
            if (pricesOut(value, kinds_[c.kind].cost) && seen.insert(key(cut)).second) batch.push_back(cut);
        }
        better.insert(better.end(), batch.begin(), batch.end());
    }
}

double Relaxation::solve(int rounds)
{
    double bound = 0;
    converged_ = false;
    for (int round = 0; solver_.isProvenOptimal(); ++round) {
        work_.checkCancel();
        const double* dual = solver_.getRowPrice();
        const std::vector<double> duals(dual, dual + p_.size());
        double worst = 1;
        bool complete = true;
        std::vector<Cut> better;
        std::vector<double> gain;  // what each better pattern saves, at the duals
        std::vector<Priced> priced = price(p_, need_, duals, kinds_, held_, work_);
        for (Priced& c : priced) {
            const Kind& kind = kinds_[c.kind];
            const int row = rows_.of(c.kind);
            if (!kind.limited()) worst = std::max(worst, c.most / kind.cost);
            complete = complete && c.most <= c.value;
            if (const double value = c.value + (row >= 0 ? dual[row] : 0); pricesOut(value, kind.cost)) {
                better.push_back({c.kind, std::move(c.parts), 0});
                gain.push_back(value - kind.cost);
            }
        }
        better = mostGaining(std::move(better), gain);
        if (!better.empty() && better.size() < kRoundColumns) more(better, duals, dual);
        if (!rows_.anyLimited()) {
            bound = std::max(bound, solver_.getObjValue() / worst);
        } else {
            double lagrangian = 0;
            for (std::size_t i = 0; i < p_.size(); ++i) lagrangian += duals[i] * static_cast<double>(need_[i]) / worst;
            for (const Priced& c : priced)
                if (kinds_[c.kind].limited())
                    lagrangian += static_cast<double>(held_[c.kind]) *
                                  std::min(0.0, kinds_[c.kind].cost - c.most / worst);
            bound = std::max(bound, lagrangian);
        }
        converged_ = better.empty() && complete;
        if (better.empty() || round >= rounds || work_.spent()) break;
        addColumns(better);
        counted([this] { solver_.resolve(); });
    }
    return bound;
}

Prices Relaxation::prices() const
{
    const double* dual = solver_.getRowPrice();
    Prices out;
    out.piece.assign(dual, dual + p_.size());
    out.kind.assign(kinds_.size(), 0);
    for (std::size_t k = 0; k < kinds_.size(); ++k)
        if (rows_.of(k) >= 0) out.kind[k] = dual[rows_.of(k)];
    out.value = solver_.getObjValue();
    return out;
}

void Relaxation::setNeed(const std::vector<long long>& need, const std::vector<long long>& held)
{
    need_ = need;
    held_ = held;
    for (std::size_t i = 0; i < need.size(); ++i)
        solver_.setRowLower(static_cast<int>(i), static_cast<double>(need[i]));
    for (std::size_t k = 0; k < kinds_.size(); ++k)
        if (rows_.of(k) >= 0) solver_.setRowUpper(rows_.of(k), static_cast<double>(held[k]));
    counted([this] { solver_.resolve(); });
}

}  // namespace vek::planner
