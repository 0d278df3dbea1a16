// Perfect packings by exact cover: the fills listed by a search over the
// lengths, longest first, the last piece of each found by its length alone;
// the cover by choosing the length with the fewest fills still open.
#include "planner/exactcover.h"

#include <algorithm>

namespace vek::planner {

namespace {

// A step of the cover (a fill checked against what is still needed, or a
// length looked at) weighed against a knapsack cell.
constexpr long long kCoverStepUnits = 2;
// A fill tried while listing them costs about as much as this many steps
// (measured: it keeps the fill so far, and each fill listed is copied).
constexpr long long kListSteps = 5;
// Steps between looks at the cancel flag: some microseconds.
constexpr long long kCancelCheckSteps = 4096;

class Cover {
public:
    Cover(const Pieces& p, long long capacity, long long steps, const Work& work)
        : p_(p), capacity_(capacity), limit_(steps), work_(work), used_(p.size(), 0), need_(p.count),
          suffix_(p.size() + 1, 0), fillsOf_(p.size())
    {
        for (std::size_t i = p.size(); i-- > 0;) suffix_[i] = suffix_[i + 1] + p.count[i] * p.takes[i];
    }

    // Every fill of a bar, or false when there are more than kCoverFills or the steps ran out.
    bool list()
    {
        if (p_.size() == 0) return true;
        fill(0, capacity_);
        if (truncated_) return false;
        open_.assign(fills_.size(), true);
        opens_.assign(p_.size(), 0);
        for (std::size_t f = 0; f < fills_.size(); ++f)
            for (const Part& part : fills_[f]) {
                fillsOf_[part.piece].push_back(f);
                ++opens_[part.piece];
            }
        return true;
    }

    // A cover of every piece by fills, each used as often as it is chosen,
    // found by limited discrepancies: a search that only ever takes the first
    // open fill, then one that may take another at one length, and so on, so
    // that no early choice holds the search in a subtree that has no cover.
    std::optional<std::vector<std::size_t>> cover()
    {
        for (int discrepancies = 0; !truncated_; ++discrepancies) {
            cut_ = false;
            if (coverFrom(discrepancies)) return chosen_;
            if (!cut_ && !truncated_) {
                exhausted_ = true;
                break;
            }
        }
        return std::nullopt;
    }

    // Whether every cover was tried.
    bool exhausted() const { return exhausted_; }

    long long steps() const { return steps_; }
    const std::vector<Part>& fill(std::size_t f) const { return fills_[f]; }

private:
    bool step(long long n = 1)
    {
        steps_ += n;
        if (steps_ >= nextCancelCheck_) {
            work_.checkCancel();
            nextCancelCheck_ = steps_ + kCancelCheckSteps;
        }
        if (steps_ > limit_) truncated_ = true;
        return !truncated_;
    }

    // Pieces from length j on (each length again and again) into `room` units.
    void fill(std::size_t j, long long room)
    {
        if (!step(kListSteps)) return;
        if (room == 0) {
            if (fills_.size() == kCoverFills) {
                truncated_ = true;
                return;
            }
            fills_.push_back(parts_);
            return;
        }
        const long long shortest = p_.takes.back();
        // Only one more piece fits: the one of exactly the room, if any.
        const bool last = room < 2 * shortest;
        auto at = std::partition_point(p_.takes.begin() + static_cast<std::ptrdiff_t>(j), p_.takes.end(),
                                       [&](long long t) { return t > room; });
        for (; at != p_.takes.end(); ++at) {
            const auto i = static_cast<std::size_t>(at - p_.takes.begin());
            if (room > suffix_[i]) return;  // the pieces from i on cannot fill the room
            if (last && *at != room) return;
            const long long left = room - *at;
            if (used_[i] == p_.count[i] || (left != 0 && left < shortest)) continue;
            ++used_[i];
            if (!parts_.empty() && parts_.back().piece == i)
                ++parts_.back().times;
            else
                parts_.push_back({i, 1});
            fill(i, left);
            if (--parts_.back().times == 0) parts_.pop_back();
            --used_[i];
            if (truncated_) return;
        }
    }

    bool fits(std::size_t f) const
    {
        return std::all_of(fills_[f].begin(), fills_[f].end(),
                           [&](const Part& part) { return part.times <= need_[part.piece]; });
    }

    // Covers the fill's pieces and closes every fill that no longer fits
    // what is needed, counting the fills still open of each length.
    void take(std::size_t f)
    {
        marks_.push_back(closed_.size());
        for (const Part& part : fills_[f]) need_[part.piece] -= part.times;
        for (const Part& part : fills_[f])
            for (std::size_t g : fillsOf_[part.piece]) {
                ++steps_;
                if (open_[g] && !fits(g)) close(g);
            }
    }

    void untake(std::size_t f)
    {
        reopen(marks_.back());
        marks_.pop_back();
        for (const Part& part : fills_[f]) need_[part.piece] += part.times;
    }

    void close(std::size_t g)
    {
        open_[g] = false;
        closed_.push_back(g);
        for (const Part& q : fills_[g]) --opens_[q.piece];
    }

    // Opens again the fills closed since `mark`.
    void reopen(std::size_t mark)
    {
        for (; closed_.size() > mark; closed_.pop_back()) {
            const std::size_t g = closed_.back();
            open_[g] = true;
            for (const Part& q : fills_[g]) ++opens_[q.piece];
        }
    }

    bool coverFrom(int discrepancies)
    {
        if (!step(static_cast<long long>(p_.size()))) return false;
        // The length still needed that the fewest open fills take.
        std::size_t chosen = p_.size();
        for (std::size_t i = 0; i < p_.size(); ++i)
            if (need_[i] > 0 && (chosen == p_.size() || opens_[i] < opens_[chosen])) chosen = i;
        if (chosen == p_.size()) return true;
        // A fill that led nowhere is closed for the fills tried after it: a
        // cover with both was sought below the first.
        const std::size_t mark = closed_.size();
        // The fills whose other pieces the fewest other fills take first: they
        // cover what would be hardest to cover later.
        std::vector<std::pair<long long, std::size_t>> order;
        for (std::size_t f : fillsOf_[chosen])
            if (open_[f]) {
                long long others = 0;
                for (const Part& part : fills_[f])
                    if (part.piece != chosen) others += opens_[part.piece];
                order.push_back({others, f});
            }
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        int tried = 0;
        for (const auto& [others, f] : order) {
            if (!open_[f]) continue;
            if (tried > discrepancies) {
                cut_ = true;
                break;
            }
            take(f);
            chosen_.push_back(f);
            if (coverFrom(discrepancies - tried++)) return true;
            chosen_.pop_back();
            untake(f);
            if (truncated_) break;
            close(f);
        }
        reopen(mark);
        return false;
    }

    const Pieces& p_;
    long long capacity_;
    long long limit_;
    const Work& work_;
    long long steps_ = 0;
    long long nextCancelCheck_ = 0;
    bool truncated_ = false;
    bool cut_ = false;  // a fill was left untried for the discrepancies
    bool exhausted_ = false;

    std::vector<long long> used_;  // pieces of each length in the fill being built
    std::vector<Part> parts_;      // the fill being built
    std::vector<std::vector<Part>> fills_;

    std::vector<long long> need_;  // pieces of each length not yet covered
    std::vector<long long> suffix_;
    std::vector<std::vector<std::size_t>> fillsOf_;  // the fills that take each length
    std::vector<bool> open_;                         // whether each fill still fits what is needed
    std::vector<long long> opens_;                   // the open fills that take each length
    std::vector<std::size_t> closed_, marks_;        // fills closed, and where each fill taken began closing
    std::vector<std::size_t> chosen_;
};

}  // namespace

Covered exactCover(const Pieces& p, const std::vector<Kind>& kinds, std::size_t kind, long long units, const Work& work)
{
    Covered out;
    long long total = 0;
    for (std::size_t i = 0; i < p.size(); ++i) total += p.count[i] * p.takes[i];
    const long long capacity = kinds[kind].capacity;
    if (total == 0 || total % capacity != 0) return out;
    out.bars = total / capacity;
    if (out.bars > kCoverDepth || capacity / p.takes.back() > kCoverDepth) return out;
    Cover search(p, capacity, units / kCoverStepUnits, work);
    if (search.list()) {
        if (const std::optional<std::vector<std::size_t>> chosen = search.cover()) {
            std::vector<Cut> cuts;
            for (std::size_t f : *chosen) cuts.push_back({kind, search.fill(f), 1});
            out.cuts = std::move(cuts);
        } else {
            out.none = search.exhausted();
        }
    }
    out.units = search.steps() * kCoverStepUnits;
    return out;
}

}  // namespace vek::planner
