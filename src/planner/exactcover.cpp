// Perfect packings by exact cover: the fills listed by a search over the
// lengths, longest first, the last piece of each found by its length alone;
// the cover by choosing the length with the fewest fills still open. Where the
// fills are too many to list, the cover lists at each step only what it needs.
#include "planner/exactcover.h"

#include <algorithm>
#include <optional>

#include "planner/sums.h"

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

// Steps of a search counted against a limit, the cancel flag looked at every
// kCancelCheckSteps: past the limit, or stopped, the search is truncated.
class Steps {
public:
    Steps(long long limit, const Work& work) : limit_(limit), work_(work) {}

    // Takes n steps; whether the search may go on.
    bool take(long long n = 1)
    {
        count_ += n;
        if (count_ >= nextCancelCheck_) {
            work_.checkCancel();
            nextCancelCheck_ = count_ + kCancelCheckSteps;
        }
        if (count_ > limit_) truncated_ = true;
        return !truncated_;
    }
    // Counts n steps, looked at by the next take.
    void add(long long n) { count_ += n; }
    void stop() { truncated_ = true; }
    bool truncated() const { return truncated_; }
    long long count() const { return count_; }

private:
    long long limit_;
    const Work& work_;
    long long count_ = 0;
    long long nextCancelCheck_ = 0;
    bool truncated_ = false;
};

class Cover {
public:
    Cover(const Pieces& p, long long capacity, long long steps, const Work& work)
        : p_(p), capacity_(capacity), steps_(steps, work), used_(p.size(), 0), need_(p.count), suffix_(p.size() + 1, 0),
          fillsOf_(p.size())
    {
        for (std::size_t i = p.size(); i-- > 0;) suffix_[i] = suffix_[i + 1] + p.count[i] * p.takes[i];
    }

    // Every fill of a bar, or false when there are more than kCoverFills or the steps ran out.
    bool list()
    {
        if (p_.size() == 0) return true;
        fill(0, capacity_);
        if (steps_.truncated()) return false;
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
        for (int discrepancies = 0; !steps_.truncated(); ++discrepancies) {
            cut_ = false;
            if (coverFrom(discrepancies)) return chosen_;
            if (!cut_ && !steps_.truncated()) {
                exhausted_ = true;
                break;
            }
        }
        return std::nullopt;
    }

    // Whether every cover was tried.
    bool exhausted() const { return exhausted_; }
    // Whether the listing stopped at kCoverFills.
    bool tooMany() const { return tooMany_; }

    long long steps() const { return steps_.count(); }
    const std::vector<Part>& fill(std::size_t f) const { return fills_[f]; }

private:
    // Pieces from length j on (each length again and again) into `room` units.
    void fill(std::size_t j, long long room)
    {
        if (!steps_.take(kListSteps)) return;
        if (room == 0) {
            if (fills_.size() == kCoverFills) {
                tooMany_ = true;
                steps_.stop();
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
            if (steps_.truncated()) return;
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
                steps_.add(1);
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
        if (!steps_.take(static_cast<long long>(p_.size()))) return false;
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
            if (steps_.truncated()) break;
            close(f);
        }
        reopen(mark);
        return false;
    }

    const Pieces& p_;
    long long capacity_;
    Steps steps_;
    bool cut_ = false;  // a fill was left untried for the discrepancies
    bool exhausted_ = false;
    bool tooMany_ = false;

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

// The pieces of a fill.
long long pieces(const std::vector<Part>& fill)
{
    long long n = 0;
    for (const Part& part : fill) n += part.times;
    return n;
}

// The cover where the fills are too many to list: at each step the fills of
// every length still needed are listed, each only until they are as many as
// the fewest of a length before it, and the length with the fewest is
// covered, by each of its fills in turn. A length that no fill takes ends the
// branch at once. The fills are found by their sums alone: the table of the
// sums the pieces from each length on can make leads the listing to them
// without a step astray. With pieces cut at random from long bars, the long
// pieces have a fill or two each, and each fill taken leaves fewer to the rest.
class Lazy {
public:
    Lazy(const Pieces& p, long long capacity, long long steps, const Work& work)
        : p_(p), capacity_(capacity), steps_(steps, work), need_(p.count), a_(p.size(), 0), sums_(p.size(), capacity),
          dirty_(p.size())
    {}

    std::optional<std::vector<std::vector<Part>>> run()
    {
        if (search()) return chosen_;
        return std::nullopt;
    }
    long long steps() const { return steps_.count(); }

private:
    void change(std::size_t i, long long by)
    {
        need_[i] += by;
        dirty_ = dirty_ == kClean ? i : std::max(dirty_, i);
    }

    bool search()
    {
        if (!steps_.take(static_cast<long long>(p_.size()))) return false;
        if (dirty_ != kClean) steps_.add(sums_.build(p_, need_, dirty_) / kWordsPerStep);
        dirty_ = kClean;
        std::vector<std::vector<Part>> fewest;
        bool any = false;
        std::size_t counted = 0;
        for (std::size_t i = 0; i < p_.size(); ++i) {
            if (need_[i] == 0) continue;
            any = true;
            fills_.clear();
            const std::size_t most = fewest.empty() ? kLazyFills : counted++ < kCounted ? fewest.size() : 1;
            --need_[i];
            ++a_[i];
            list(0, capacity_ - p_.takes[i], most);
            --a_[i];
            ++need_[i];
            if (steps_.truncated()) return false;
            if (fills_.empty()) return false;  // no fill takes this length
            if (fewest.empty() || (fills_.size() < fewest.size() && fills_.size() < most)) fewest = std::move(fills_);
        }
        if (!any) return true;
        // Fills of fewer pieces first: a bar cut into many pieces has many
        // chance fills alike, one of few pieces seldom a chance one.
        std::stable_sort(fewest.begin(), fewest.end(),
                         [](const std::vector<Part>& a, const std::vector<Part>& b) { return pieces(a) < pieces(b); });
        for (const std::vector<Part>& fill : fewest) {
            for (const Part& part : fill) change(part.piece, -part.times);
            chosen_.push_back(fill);
            if (search()) return true;
            chosen_.pop_back();
            for (const Part& part : fill) change(part.piece, part.times);
            if (steps_.truncated()) return false;
        }
        return false;
    }

    // Fills of `room` units from the lengths from j on, added to a_, until `most` are listed.
    void list(std::size_t j, long long room, std::size_t most)
    {
        if (!steps_.take(kListSteps)) return;
        if (room == 0) {
            fills_.push_back(sparse(a_));
            return;
        }
        auto at = std::partition_point(p_.takes.begin() + static_cast<std::ptrdiff_t>(j), p_.takes.end(),
                                       [&](long long t) { return t > room; });
        for (; at != p_.takes.end(); ++at) {
            const auto i = static_cast<std::size_t>(at - p_.takes.begin());
            if (!sums_.any(i, room, room)) return;  // nor from any later length
            if (!steps_.take(kListSteps)) return;
            for (long long c = 1; c <= need_[i] && c * p_.takes[i] <= room; ++c) {
                a_[i] += c;
                list(i + 1, room - c * p_.takes[i], most);
                a_[i] -= c;
                if (fills_.size() >= most || steps_.truncated()) return;
            }
        }
    }

    // Fills of one length listed at most: a length with more is covered by
    // these alone, and the search is no longer every way.
    static constexpr std::size_t kLazyFills = 1000;
    // Lengths, longest first, whose fills are counted against the fewest; of
    // the rest only whether they have one: a short piece has fills in plenty,
    // and counting them took most of the search.
    static constexpr std::size_t kCounted = 16;
    // Word operations of the table of sums weighed as one step (measured).
    static constexpr long long kWordsPerStep = 8;

    const Pieces& p_;
    long long capacity_;
    Steps steps_;
    std::vector<long long> need_;
    std::vector<long long> a_;  // the fill being listed
    Sums sums_;
    std::size_t dirty_;  // the last length whose count changed since the table was made
    static constexpr std::size_t kClean = static_cast<std::size_t>(-1);
    std::vector<std::vector<Part>> fills_;
    std::vector<std::vector<Part>> chosen_;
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
    if (out.bars > kCoverDepth) return out;
    // Listing every fill takes a level of recursion a piece; the lazy listing a level a length.
    const bool deep = capacity / p.takes.back() > kCoverDepth;
    Cover search(p, capacity, units / kCoverStepUnits, work);
    if (!deep && search.list()) {
        if (const std::optional<std::vector<std::size_t>> chosen = search.cover()) {
            std::vector<Cut> cuts;
            for (std::size_t f : *chosen) cuts.push_back({kind, search.fill(f), 1});
            out.cuts = std::move(cuts);
        } else {
            out.none = search.exhausted();
        }
    } else if ((deep || search.tooMany()) && p.size() <= static_cast<std::size_t>(kCoverDepth) &&
               Sums::fits(p.size() + 1, capacity + 1)) {
        Lazy lazy(p, capacity, units / kCoverStepUnits - search.steps(), work);
        if (const std::optional<std::vector<std::vector<Part>>> chosen = lazy.run()) {
            std::vector<Cut> cuts;
            for (const std::vector<Part>& fill : *chosen) cuts.push_back({kind, fill, 1});
            out.cuts = std::move(cuts);
        }
        out.units += lazy.steps() * kCoverStepUnits;
    }
    out.units += search.steps() * kCoverStepUnits;
    return out;
}

}  // namespace vek::planner
