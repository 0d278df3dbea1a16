// Diving with pricing, limited-discrepancy backtracking with restarts, and the
// exact search that finishes what a dive leaves.
#include "planner/search.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "planner/bounds.h"
#include "planner/completion.h"
#include "planner/heuristics.h"
#include "planner/incumbent.h"
#include "planner/relaxation.h"
#include "planner/tolerances.h"

namespace vek::planner {

namespace {

// What a dive leaves is searched exactly when it is at most this many pieces.
constexpr long long kExactPieces = 16;
// Steps of one exact search: it runs at many steps of many dives.
constexpr long long kExactSteps = 20'000;
// What a dive leaves is completed bar by bar when it is at most this many
// pieces, within this many steps.
constexpr long long kCompletionPieces = 60;
constexpr long long kCompletionSteps = 100'000;
// Patterns cut in part that a step of a dive may fix, the first choice and
// the discrepancies.
constexpr std::size_t kChoices = 3;

// The least stock, then remnants, that cuts `need` from the bars `held`, at
// most `limit` cm of stock, by placing the pieces one by one, longest first,
// into a bar already cut or a new bar of each kind, pruned by the length still
// to cut. Nothing when no such plan is found within the steps.
class Exact {
public:
    Exact(const Pieces& p, const std::vector<Kind>& kinds, std::vector<long long> held, long long scale,
          long long limit)
        : p_(p), kinds_(kinds), held_(std::move(held)), scale_(scale), best_(limit)
    {
        for (std::size_t i = 0; i < p.size(); ++i)
            for (long long t = 0; t < p.count[i]; ++t) pieces_.push_back(i);
        lastBar_.assign(pieces_.size(), 0);
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].remnant && held_[k] > 0) remnantLength_ += kinds[k].length * held_[k];
        for (std::size_t i : pieces_) length_ += p.length[i];
    }

    std::optional<std::vector<Cut>> run()
    {
        go(0, 0, 0, length_);
        if (!found_) return std::nullopt;
        return found_;
    }
    long long steps() const { return steps_; }

private:
    struct Bar {
        std::size_t kind;
        long long space;  // units
        std::vector<long long> a;
    };

    bool better(long long stock, long long remnants) const
    {
        return stock < best_ || (stock == best_ && remnants < bestRemnants_);
    }

    void go(std::size_t n, long long stock, long long remnants, long long lengthLeft)
    {
        if (++steps_ > kExactSteps) return;
        long long open = 0;
        for (const Bar& b : bars_) open += b.space / scale_;
        if (!better(stock + std::max<long long>(0, lengthLeft - open - remnantLength_), remnants)) return;
        if (n == pieces_.size()) {
            best_ = stock;
            bestRemnants_ = remnants;
            found_.emplace();
            for (const Bar& b : bars_) found_->push_back({b.kind, sparse(b.a), 1});
            return;
        }
        const std::size_t i = pieces_[n];
        const long long takes = p_.takes[i];
        // A piece as long as the one before goes to the same bar or a later one.
        const std::size_t from = n > 0 && pieces_[n - 1] == i ? lastBar_[n - 1] : 0;
        for (std::size_t j = from; j < bars_.size(); ++j) {
            if (bars_[j].space < takes) continue;
            bars_[j].space -= takes;
            ++bars_[j].a[i];
            lastBar_[n] = j;
            go(n + 1, stock, remnants, lengthLeft - p_.length[i]);
            --bars_[j].a[i];
            bars_[j].space += takes;
        }
        // A new bar of each kind held that holds the piece; of kinds alike, the first held.
        for (std::size_t k = 0; k < kinds_.size(); ++k) {
            const Kind& kind = kinds_[k];
            if (held_[k] <= 0 || kind.capacity < takes) continue;
            if (k > 0 && kinds_[k - 1].capacity == kind.capacity && kinds_[k - 1].remnant == kind.remnant &&
                held_[k - 1] > 0)
                continue;
            if (held_[k] != kAll) --held_[k];
            bars_.push_back({k, kind.capacity - takes, std::vector<long long>(p_.size(), 0)});
            bars_.back().a[i] = 1;
            lastBar_[n] = bars_.size() - 1;
            go(n + 1, stock + (kind.remnant ? 0 : kind.length), remnants + (kind.remnant ? kind.length : 0),
               lengthLeft - p_.length[i]);
            bars_.pop_back();
            if (held_[k] != kAll) ++held_[k];
        }
    }

    const Pieces& p_;
    const std::vector<Kind>& kinds_;
    std::vector<long long> held_;
    long long scale_;
    std::vector<std::size_t> pieces_;
    std::vector<std::size_t> lastBar_;
    std::vector<Bar> bars_;
    long long remnantLength_ = 0, length_ = 0;
    long long best_, bestRemnants_ = kAll;
    long long steps_ = 0;
    std::optional<std::vector<Cut>> found_;
};

// A dive's state: the bars fixed, what is still to cut and the bars still held.
struct Node {
    std::vector<Cut> fixed;
    std::vector<long long> need;
    std::vector<long long> held;
    bool completed = false;  // what was left has been completed bar by bar: what is left now is part of it

    void fix(const Cut& pattern, long long times)
    {
        fixed.push_back({pattern.kind, pattern.parts, times});
        if (held[pattern.kind] != kAll) held[pattern.kind] -= times;
        for (const Part& part : pattern.parts)
            need[part.piece] = std::max<long long>(0, need[part.piece] - part.times * times);
    }
};

class Diver {
public:
    Diver(Relaxation& lp, const Pieces& p, const std::vector<Kind>& kinds, long long scale, Work& work, Incumbent& best)
        : lp_(lp), p_(p), kinds_(kinds), work_(work), best_(best), scale_(scale),
          wholeBars_(stockLengths(kinds), best.bound)
    {
        for (const Kind& k : kinds) anyRemnant_ = anyRemnant_ || k.remnant;
    }

    // Whether the search is over: the best plan meets the bound, or the work is spent.
    bool over() const { return best_.proven() || work_.spent(); }

    // Dives from `node` with at most `discrepancies` choices other than the first.
    void descend(Node node, int discrepancies, int depth, bool first)
    {
        for (;;) {
            work_.checkCancel();
            if (over() || depth > work_.limits().diveSteps) return;
            lp_.setNeed(node.need, node.held);
            const double relaxed = lp_.solve(first ? work_.limits().pricingRounds : work_.limits().diveRounds);
            first = false;
            if (!lp_.feasible()) return;
            const long long fixedStock = stockUsed(node.fixed, kinds_);
            // A dive goes on only while it may still take less stock than the best plan: one that could
            // at most match it (cutting fewer remnants) held a yard's few dives a bar above the bound.
            if (fixedStock + relaxationBound(relaxed, kinds_) >= best_.stock()) return;
            finish(node);
            if (over() || !anyLeft(node.need)) return;
            const std::vector<double> x = lp_.x();
            const std::vector<Cut>& patterns = lp_.patterns();
            // The whole part of the solution, rounded down, is fixed at once.
            bool whole = false;
            for (std::size_t j = 0; j < x.size(); ++j)
                if (const auto times = static_cast<long long>(std::floor(x[j] + kWhole)); times > 0) {
                    node.fix(patterns[j], times);
                    whole = true;
                }
            ++depth;
            if (whole) continue;
            // Else one bar of a pattern cut in part: the most used, of those alike the fullest.
            std::vector<std::size_t> order;
            for (std::size_t j = 0; j < x.size(); ++j)
                if (x[j] > kWhole) order.push_back(j);
            if (order.empty()) return;
            // The longest piece left is the hardest to place: patterns that cut it first.
            std::size_t longest = 0;
            while (longest < node.need.size() && node.need[longest] == 0) ++longest;
            const auto cutsLongest = [&](std::size_t j) {
                return std::any_of(patterns[j].parts.begin(), patterns[j].parts.end(),
                                   [&](const Part& part) { return part.piece == longest; });
            };
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                if (cutsLongest(a) != cutsLongest(b)) return cutsLongest(a);
                if (x[a] != x[b]) return x[a] > x[b];
                return filled(p_, patterns[a].parts) > filled(p_, patterns[b].parts);
            });
            const std::size_t choices = std::min<std::size_t>(
                {order.size(), kChoices, static_cast<std::size_t>(discrepancies) + 1});
            // The patterns are copied: the dives below add to the relaxation's.
            std::vector<Cut> chosen;
            for (std::size_t c = 0; c < choices; ++c) chosen.push_back(patterns[order[c]]);
            for (std::size_t c = 0; c < choices; ++c) {
                Node child = c + 1 < choices ? node : std::move(node);
                child.fix(chosen[c], 1);
                descend(std::move(child), discrepancies - static_cast<int>(c), depth, false);
                if (over()) return;
            }
            return;
        }
    }

private:
    // What the node leaves cut by first-fit- and best-fit-decreasing, and
    // exactly when it is a few pieces.
    void finish(Node& node)
    {
        Pieces rest = p_.with(node.need);
        const long long pieces = pieceCount(rest);
        work_.take(static_cast<long long>(rest.size() * kinds_.size()) + pieces);
        const auto tryCuts = [&](const std::vector<Cut>& cuts, const Pieces& left, const char* by) {
            if (anyLeft(left.count)) return;
            std::vector<Cut> all = node.fixed;
            all.insert(all.end(), cuts.begin(), cuts.end());
            best_.consider(all, by);
        };
        Pieces left = rest;
        const std::vector<Cut> first = ffd(left, kinds_, node.held);
        tryCuts(first, left, "diving");
        if (pieces <= 20'000) {
            left = rest;
            const std::vector<Cut> fit = bestFit(left, kinds_, node.held);
            tryCuts(fit, left, "diving");
        }
        // Bin completion of what is left, aiming at the bound.
        if (pieces > 0 && pieces <= kCompletionPieces && !best_.proven() && !node.completed) {
            node.completed = true;
            const long long target = best_.bound - stockUsed(node.fixed, kinds_);
            if (target >= 0) {
                const Completed done = completeWithin(rest, kinds_, node.held, target, wholeBars_, kCompletionSteps,
                                                      kAllRounds, work_);
                work_.take(done.steps * kStepUnits);
                if (done.cuts) tryCuts(*done.cuts, p_.with(std::vector<long long>(p_.size(), 0)), "completion");
            }
        }
        if (pieces > 0 && pieces <= kExactPieces && !best_.proven()) {
            const long long fixedStock = stockUsed(node.fixed, kinds_);
            const long long limit = best_.stock() - fixedStock - (anyRemnant_ ? 0 : 1);
            if (limit < 0) return;
            Exact exact(rest, kinds_, node.held, scale_, limit);
            const std::optional<std::vector<Cut>> cuts = exact.run();
            work_.take(exact.steps() * static_cast<long long>(rest.size() + kinds_.size()));
            if (cuts) tryCuts(*cuts, p_.with(std::vector<long long>(p_.size(), 0)), "exact search");
        }
    }

    Relaxation& lp_;
    const Pieces& p_;
    const std::vector<Kind>& kinds_;
    Work& work_;
    Incumbent& best_;
    long long scale_;
    bool anyRemnant_ = false;
    const WholeBars wholeBars_;  // up to the bound, for what dives leave
};

}  // namespace

void dive(Relaxation& lp, const Pieces& p, const std::vector<Kind>& kinds, Saw saw, Work& work, Incumbent& best)
{
    Diver diver(lp, p, kinds, saw.scale(), work, best);
    // Restarts: each round dives afresh from the top with one discrepancy more,
    // over the patterns the rounds before have priced.
    for (int discrepancies = 0; discrepancies <= work.limits().discrepancies && !diver.over(); ++discrepancies)
        diver.descend({{}, p.count, heldOf(kinds)}, discrepancies, 0, discrepancies == 0);
}

}  // namespace vek::planner
