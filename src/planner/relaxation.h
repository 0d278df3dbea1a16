// The linear relaxation of the master problem (model.h), grown by column
// generation and solved by COIN-OR Clp.
#pragma once

#include <CoinPackedMatrix.hpp>
#include <CoinPackedVector.hpp>
#include <OsiClpSolverInterface.hpp>

#include "planner/model.h"

namespace vek::planner {

// Knapsacks after the first of a pricing round, each shading the pieces the one before chose.
constexpr int kExtraPricings = 8;

void quiet(OsiClpSolverInterface& solver);

// The master problem's rows: one per piece length, every piece cut at least as
// often as needed, then one per kind held in number that a pattern of the
// master cuts, no more of it cut than held. A kind no pattern cuts needs no
// row: a yard of thousands of kinds would otherwise give the master thousands
// of rows that bind nothing.
class Rows {
public:
    Rows(const Pieces& p, const std::vector<Kind>& kinds)
        : kinds_(kinds), ofKind_(kinds.size(), -1), count_(static_cast<int>(p.size())),
          anyLimited_(std::any_of(kinds.begin(), kinds.end(), [](const Kind& k) { return k.limited(); }))
    {}
    int count() const { return count_; }
    int of(std::size_t kind) const { return ofKind_[kind]; }
    // Whether any kind is held in number, row or not.
    bool anyLimited() const { return anyLimited_; }
    // Gives each kind held in number that the patterns cut a row, if it has
    // none yet; the kinds given one, in the order of their rows.
    std::vector<std::size_t> open(const std::vector<Cut>& patterns)
    {
        std::vector<std::size_t> opened;
        for (const Cut& c : patterns)
            if (kinds_[c.kind].limited() && ofKind_[c.kind] < 0) {
                ofKind_[c.kind] = count_++;
                opened.push_back(c.kind);
            }
        return opened;
    }
    CoinPackedVector column(const Cut& c) const
    {
        CoinPackedVector v;
        for (const Part& part : c.parts) v.insert(static_cast<int>(part.piece), static_cast<double>(part.times));
        if (ofKind_[c.kind] >= 0) v.insert(ofKind_[c.kind], 1.0);
        return v;
    }

private:
    const std::vector<Kind>& kinds_;
    std::vector<int> ofKind_;  // the kind's row, -1 for none
    int count_;
    bool anyLimited_;
};

// The master problem: the least cost over the patterns, every piece cut at least
// as often as needed, no kind more often than held.
void loadMaster(OsiClpSolverInterface& solver, Rows& rows, const std::vector<Kind>& kinds,
                const std::vector<Cut>& patterns, const std::vector<long long>& need,
                const std::vector<long long>& held);

// The linear relaxation, grown by column generation: a pattern joins whenever
// the knapsack finds one whose pieces are worth more, at the duals, than its
// bar's cost and the dual of its kind's count.
class Relaxation {
public:
    Relaxation(const Pieces& p, const std::vector<Kind>& kinds, std::vector<Cut> patterns, Work& work);

    // Prices and re-solves for at most `rounds` rounds while the work lasts;
    // returns a bound on the relaxation of the current demand that holds however
    // early the pricing stops: the Lagrangian bound at the duals, scaled down
    // until no pattern of a kind held without count prices out (Farley's bound
    // when no kind is counted).
    double solve(int rounds);

    // Whether the last solve proved the relaxation's optimum: no pattern prices out.
    bool converged() const { return converged_; }
    // Whether what is needed can still be cut from what is held.
    bool feasible() const { return solver_.isProvenOptimal(); }
    // The master's optimum over the patterns so far.
    double value() const { return solver_.getObjValue(); }

    // The master's duals: per length (pi >= 0) and per kind (mu <= 0, 0 for a
    // kind without a row), and its optimum.
    Prices prices() const;
    // What is still to cut and the bars still held: the master's right-hand sides.
    void setNeed(const std::vector<long long>& need, const std::vector<long long>& held);

    const std::vector<Cut>& patterns() const { return patterns_; }
    std::vector<double> x() const
    {
        return {solver_.getColSolution(), solver_.getColSolution() + solver_.getNumCols()};
    }

private:
    // More patterns for the round that found `better`: the knapsack again with
    // the longest piece of each pattern just found worth nothing, so that one
    // round adds patterns of other pieces too, each kept when it prices out at
    // the true duals. A round of one pattern per kind converges slowly over
    // hundreds of lengths.
    void more(std::vector<Cut>& better, const std::vector<double>& duals, const double* dual);
    void addColumns(const std::vector<Cut>& cuts);
    template <class Solve>
    void counted(Solve solve);

    const Pieces& p_;
    const std::vector<Kind>& kinds_;
    Rows rows_;
    Work& work_;
    std::vector<Cut> patterns_;
    std::vector<long long> need_ = p_.count;
    std::vector<long long> held_;
    bool converged_ = false;
    OsiClpSolverInterface solver_;
};

}  // namespace vek::planner
