// Bin completion for kinds of bar held in number and a bound on the stock.
//
// Every piece lies in some bar, and bars are not in order: so the plan may be
// built bar by bar, each the bar that holds the longest piece left. A bar that
// leaves room for a piece left is never needed: moving the piece into it costs
// nothing. So each step tries the bars that hold the longest piece left and so
// much besides that no piece left would fit, of each kind held, the least
// wasteful first. The stock a plan must still take is the length left less the
// remnants left, rounded up to whole stock bars: a bar is tried only while that
// and the stock used stay within the bound, so a bar may waste only what the
// bound leaves over. With a bound met by a perfect packing, every bar is full.
#include "planner/completion.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "planner/bounds.h"
#include "planner/incumbent.h"
#include "planner/sums.h"

namespace vek::planner {

namespace {

// Steps spent finding the bars to try at one step; bars not found by then are
// left untried.
constexpr long long kFillSteps = 20'000;
// When this many pieces are left, every bar is tried, whatever the discrepancies:
// a plan that fails, fails near its end.
constexpr long long kEveryBarPieces = 24;
// Kinds of bar (by length) beyond which no piece is checked for being stranded.
constexpr std::size_t kStrandKinds = 16;
// The reduced costs of a plan may exceed the budget by this share of its cost:
// the simplex's duals are exact only to its tolerances.
constexpr double kReducedSlack = 1e-7;
// Levels of recursion at most, a bar each: a pile of a million pieces would
// overflow the stack (about 250 bytes a level; a thread has 8 MB).
constexpr long long kCompletionDepth = 10'000;
// Steps between looks at the cancel flag: some microseconds.
constexpr long long kCancelCheckSteps = 1024;
// Word operations of the table of sums weighed as one step.
constexpr long long kWordsPerStep = 40;

// A bar to try: its kind, its pieces and the cm it leaves.
struct Candidate {
    std::size_t kind;
    std::vector<Part> parts;
    long long length;  // cm of the pieces
    long long waste;   // cm of the bar left over
    double reduced;    // its reduced cost at the relaxation's prices, 0 without them

    // The least waste first, then the least reduced cost.
    bool before(const Candidate& o) const { return waste < o.waste || (waste == o.waste && reduced < o.reduced); }
};

class Completion {
public:
    Completion(const Pieces& p, const std::vector<Kind>& kinds, std::vector<long long> held, long long target,
               const WholeBars& wholeBars, long long steps, int rounds, const Prices* prices, const Work& work)
        : p_(p), rounds_(rounds), kinds_(kinds), target_(target), wholeBars_(wholeBars), scale_(1), limit_(steps),
          need_(p.count), held_(std::move(held)), in_(p.size(), 0), prices_(prices), work_(work)
    {
        if (prices_) {
            // The target as the relaxation's cost: remnants cost next to nothing, at most all those held.
            double cost = static_cast<double>(target);
            for (std::size_t k = 0; k < kinds.size(); ++k)
                if (kinds[k].remnant && held_[k] != kAll) cost += kinds[k].cost * static_cast<double>(held_[k]);
            budget_ = cost - prices_->value + kReducedSlack * std::max(1.0, cost);
        }
        for (std::size_t i = 0; i < p.size(); ++i) {
            length_ += p.length[i] * p.count[i];
            pieces_ += p.count[i];
            if (p.takes[i] > p.length[i]) scale_ = 10;
        }
        for (const Kind& k : kinds) longestBar_ = std::max(longestBar_, k.capacity);
        if (Sums::fits(p.size() + 1, longestBar_ + 1)) sums_.emplace(p.size(), longestBar_);
        changed_ = p.size();
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].remnant) remnants_ = held_[k] != kAll ? remnants_ + kinds[k].length * held_[k] : kEndless;
    }

    // A plan within the target, found by limited discrepancies, one more each
    // round; nothing when the steps are spent or no plan exists (`exhausted`).
    std::optional<std::vector<Cut>> run()
    {
        for (int discrepancies = 0; discrepancies < rounds_; ++discrepancies) {
            truncated_ = false;
            if (place(discrepancies)) return plan_;
            if (!truncated_) {
                exhausted_ = true;
                return std::nullopt;
            }
            if (steps_ > limit_) return std::nullopt;
        }
        return std::nullopt;
    }
    bool exhausted() const { return exhausted_; }
    long long steps() const { return steps_; }

private:
    static constexpr long long kEndless = kAll / 4;

    // Whether a plan that has used `stock` and leaves `length` to cut, with
    // `remnants` cm of remnants still held, may still end within the target.
    bool within(long long stock, long long length, long long remnants) const
    {
        if (stock > target_) return false;
        return wholeBars_.roundUp(std::max<long long>(0, length - remnants)) <= target_ - stock;
    }

    bool place(int discrepancies)
    {
        if (++steps_ > limit_) {
            truncated_ = true;
            return false;
        }
        if (steps_ >= nextCancelCheck_) {
            work_.checkCancel();
            nextCancelCheck_ = steps_ + kCancelCheckSteps;
        }
        if (pieces_ == 0) return true;
        if (pieces_ <= kEveryBarPieces) discrepancies = kEveryBar;
        std::size_t longest = 0;
        while (need_[longest] == 0) ++longest;
        const std::vector<Candidate> bars = barsFor(longest, static_cast<std::size_t>(discrepancies) + 1);
        for (std::size_t c = 0; c < bars.size(); ++c) {
            apply(bars[c], 1);
            if (place(discrepancies - static_cast<int>(c))) return true;
            apply(bars[c], -1);
        }
        return false;
    }

    void apply(const Candidate& bar, long long sign)
    {
        const Kind& kind = kinds_[bar.kind];
        if (sign > 0)
            plan_.push_back({bar.kind, bar.parts, 1});
        else
            plan_.pop_back();
        for (const Part& part : bar.parts) {
            changed_ = std::max(changed_, part.piece);
            need_[part.piece] -= sign * part.times;
            pieces_ -= sign * part.times;
        }
        length_ -= sign * bar.length;
        reduced_ += static_cast<double>(sign) * bar.reduced;
        if (kind.limited()) held_[bar.kind] -= sign;
        if (!kind.remnant)
            stock_ += sign * kind.length;
        else if (remnants_ != kEndless)
            remnants_ -= sign * kind.length;
    }

    // The bars that hold the longest piece left and leave no room for another,
    // and keep the plan within the target: at most `most`, the least waste first.
    std::vector<Candidate> barsFor(std::size_t longest, std::size_t most)
    {
        bars_.clear();
        most_ = most;
        fillSteps_ = 0;
        // What the pieces from each length on add up to, to stop a fill that cannot reach its least.
        suffix_.assign(p_.size() + 1, 0);
        for (std::size_t i = p_.size(); i-- > 0;) suffix_[i] = suffix_[i + 1] + p_.length[i] * need_[i];
        // The sums stop a fill only where the waste allowed is less than a bar:
        // with more, any fill will do and the table is not worth making.
        tight_ = sums_ && length_ > remnants_ && (target_ - stock_ - (length_ - remnants_)) * scale_ < longestBar_;
        if (tight_) {
            steps_ += sums_->build(p_, need_, changed_) / kWordsPerStep;
            changed_ = 0;
            if (stranded()) return bars_;
        }
        for (std::size_t k = 0; k < kinds_.size(); ++k) {
            const Kind& kind = kinds_[k];
            if (held_[k] <= 0 || kind.capacity < p_.takes[longest]) continue;
            // Of kinds alike, the first held.
            if (k > 0 && kinds_[k - 1].capacity == kind.capacity && kinds_[k - 1].remnant == kind.remnant &&
                held_[k - 1] > 0)
                continue;
            const long long cost = kind.remnant ? 0 : kind.length;
            const long long remnants = kind.remnant && remnants_ != kEndless ? remnants_ - kind.length : remnants_;
            if (stock_ + cost > target_) continue;
            kind_ = k;
            cost_ = cost;
            remnantsAfter_ = remnants;
            least_ = length_ - remnants - (target_ - stock_ - cost);
            in_[longest] = 1;
            chosen_.assign(1, longest);
            fill(longest, kind.capacity - p_.takes[longest], p_.length[longest]);
            in_[longest] = 0;
        }
        steps_ += fillSteps_;
        return bars_;
    }

    // Whether some piece left fits no bar with what else is left: no bar of any
    // kind held gets from it and other pieces as much as the waste still
    // allowed leaves it to hold. A plan that strands a piece cannot end
    // within the target. Checked only among a few kinds of bar.
    bool stranded()
    {
        if (length_ <= remnants_) return false;
        const long long slack = target_ - stock_ - (length_ - remnants_);  // cm any bar may waste, all bars together
        std::vector<std::pair<long long, int>> bars;                       // capacity (units) and length (cm)
        for (std::size_t k = 0; k < kinds_.size(); ++k)
            if (held_[k] > 0) bars.push_back({kinds_[k].capacity, kinds_[k].length});
        std::sort(bars.begin(), bars.end());
        bars.erase(std::unique(bars.begin(), bars.end()), bars.end());
        if (bars.size() > kStrandKinds) return false;
        for (std::size_t i = 0; i < p_.size(); ++i) {
            if (need_[i] == 0) continue;
            steps_ += static_cast<long long>(bars.size());
            const bool fits = std::any_of(bars.begin(), bars.end(), [&](const std::pair<long long, int>& bar) {
                const long long most = bar.first - p_.takes[i];
                return most >= 0 && sums_->any(0, (bar.second - slack) * scale_ - p_.takes[i], most);
            });
            if (!fits) return true;
        }
        return false;
    }

    // Adds to the bar pieces from length j on (longest first, each length
    // again and again), with `space` units left and `length` cm in it.
    void fill(std::size_t j, long long space, long long length)
    {
        if (++fillSteps_ > kFillSteps) {
            truncated_ = true;
            return;
        }
        std::size_t smallest = p_.size();
        while (smallest-- > 0 && need_[smallest] == in_[smallest]) {}
        const bool full = smallest >= p_.size() || p_.takes[smallest] > space;
        // No sum of the pieces from j on brings the bar to its least: nothing below.
        if (tight_ && !full && !sums_->any(j, (least_ - length) * scale_, space)) return;
        if (full) {
            offer(length);
            return;
        }
        // The first length from j on that fits: lengths are longest first.
        const auto first = std::partition_point(p_.takes.begin() + static_cast<std::ptrdiff_t>(j), p_.takes.end(),
                                                [&](long long t) { return t > space; });
        const long long bar = kinds_[kind_].length;
        for (auto at = first; at != p_.takes.end(); ++at) {
            const auto i = static_cast<std::size_t>(at - p_.takes.begin());
            const long long reach = length + std::min(space / scale_, suffix_[i]);
            if (reach < least_) break;
            if (bars_.size() == most_ && reach <= bar - bars_.back().waste) {
                truncated_ = true;  // what lies below could only be worse than the bars kept
                break;
            }
            if (need_[i] == in_[i]) continue;
            ++in_[i];
            chosen_.push_back(i);
            fill(i, space - p_.takes[i], length + p_.length[i]);
            chosen_.pop_back();
            --in_[i];
            if (fillSteps_ > kFillSteps) return;
        }
    }

    // The bar as filled, if it keeps the plan within the target.
    void offer(long long length)
    {
        if (length < least_ || !within(stock_ + cost_, length_ - length, remnantsAfter_)) return;
        Candidate bar{kind_, {}, length, kinds_[kind_].length - length, 0};
        if (prices_) {
            bar.reduced = kinds_[kind_].cost - prices_->kind[kind_];
            for (std::size_t i : chosen_) bar.reduced -= prices_->piece[i];
            if (reduced_ + bar.reduced > budget_) return;
        }
        if (bars_.size() == most_) {
            truncated_ = true;
            if (!bar.before(bars_.back())) return;
            bars_.pop_back();
        }
        for (std::size_t i : chosen_) {
            if (!bar.parts.empty() && bar.parts.back().piece == i)
                ++bar.parts.back().times;
            else
                bar.parts.push_back({i, 1});
        }
        const auto at = std::upper_bound(bars_.begin(), bars_.end(), bar,
                                         [](const Candidate& a, const Candidate& c) { return a.before(c); });
        bars_.insert(at, std::move(bar));
    }

    static constexpr int kEveryBar = 1 << 20;

    const Pieces& p_;
    int rounds_;  // the most rounds of discrepancies
    const std::vector<Kind>& kinds_;
    long long target_;
    const WholeBars& wholeBars_;
    long long scale_;
    long long limit_;
    long long steps_ = 0;
    bool truncated_ = false;
    long long nextCancelCheck_ = 0;  // steps grow by more than one at a time
    bool exhausted_ = false;

    // The plan so far and what it leaves.
    std::vector<Cut> plan_;
    std::vector<long long> need_;
    std::vector<long long> held_;
    long long stock_ = 0;     // cm of stock cut
    long long length_ = 0;    // cm of pieces left
    long long pieces_ = 0;    // pieces left
    long long remnants_ = 0;  // cm of remnants held, kEndless when some are held without count

    // The bar being filled and the bars found for this step.
    std::vector<Candidate> bars_;
    std::size_t most_ = 0;
    long long fillSteps_ = 0;
    std::vector<long long> suffix_;
    std::vector<long long> in_;
    std::vector<std::size_t> chosen_;
    std::size_t kind_ = 0;
    long long cost_ = 0;
    long long remnantsAfter_ = 0;
    long long least_ = 0;  // cm the bar must hold
    std::optional<Sums> sums_;
    std::size_t changed_ = 0;
    bool tight_ =
        false;  // the sums are made for this step   // the last length whose count changed since the sums were made
    long long longestBar_ = 0;  // units

    // The relaxation's prices, and the reduced cost the plan may still take.
    const Prices* prices_;
    double budget_ = 0;
    double reduced_ = 0;  // of the bars so far

    const Work& work_;
};

// The most bars a plan within `target` cm of stock can cut: a level of the
// search's recursion each.
long long deepest(const Pieces& p, const std::vector<Kind>& kinds, const std::vector<long long>& held, long long target)
{
    long long bars = 0;
    int shortest = 0;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        if (held[k] <= 0) continue;
        if (kinds[k].remnant)
            bars = held[k] == kAll ? kAll / 2 : bars + held[k];
        else if (shortest == 0 || kinds[k].length < shortest)
            shortest = kinds[k].length;
    }
    if (shortest > 0) bars = std::min(kAll / 2, bars + target / shortest);
    long long pieces = 0;
    for (long long n : p.count) pieces = std::min(kAll / 2, pieces + n);
    return std::min(bars, pieces);
}

}  // namespace

Completed completeWithin(const Pieces& p, const std::vector<Kind>& kinds, const std::vector<long long>& held,
                         long long target, const WholeBars& wholeBars, long long steps, int rounds, const Work& work,
                         const Prices* prices)
{
    Completed out;
    if (deepest(p, kinds, held, target) > kCompletionDepth) return out;
    Completion search(p, kinds, held, target, wholeBars, steps, rounds, prices, work);
    out.cuts = search.run();
    out.none = search.exhausted();
    out.steps = search.steps();
    return out;
}

void complete(const Pieces& p, const std::vector<Kind>& kinds, long long units, int rounds, Work& work, Incumbent& best,
              const Prices* prices)
{
    const std::vector<int> stock = stockLengths(kinds);
    while (!best.proven() && units > 0 && !work.spent()) {
        work.checkCancel();
        const WholeBars wholeBars(stock, best.bound);
        const Completed search = completeWithin(p, kinds, heldOf(kinds), best.bound, wholeBars,
                                                std::min(units, work.left()) / kStepUnits, rounds, work, prices);
        units -= search.steps * kStepUnits;
        work.take(search.steps * kStepUnits);
        if (search.cuts) {
            best.consider(*search.cuts, "completion");
            return;
        }
        if (!search.none || stock.empty()) return;
        // No plan within the bound: the next amount whole stock bars add up to is one.
        best.bound = roundUpToStock(best.bound + 1, stock);
    }
}

}  // namespace vek::planner
