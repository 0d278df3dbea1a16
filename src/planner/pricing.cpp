// Pricing: the knapsack that finds, for each kind of bar held, the pattern of
// most worth at the relaxation's duals. Over whole units by a table while that
// stays small, by branch and bound over the distinct lengths beyond.
#include "planner/pricing.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <set>

#include "planner/tolerances.h"

namespace vek::planner {

namespace {

// The knapsack over whole units keeps a table of lots x units: used while that
// stays this small, otherwise the pieces are searched.
constexpr long long kTableCells = 1 << 25;
// Search steps of one pricing by branch and bound.
constexpr long long kSearchSteps = 4'000'000;
// A table of more cells than this is large: built only when a short search
// of kSearchFirstSteps finds no pattern that prices out, and then read for
// kTableChain patterns of each kind (the best, the best that takes less than
// it, and so on, while they price out), since each round costs a table.
// A smaller table gives one pattern of each kind: its rounds are cheap, and
// more patterns a round led the dives away from plans on several stock
// lengths that they found before.
constexpr long long kLargeTable = 1 << 20;
constexpr int kTableChain = 8;
constexpr long long kSearchFirstSteps = 100'000;

// The patterns of most dual value for bars of the given capacities, no piece
// more often than it is needed: one bounded knapsack over whole units up to the
// largest capacity, counts split in powers of two, read off at each capacity.
// Empty when the table would be larger than kTableCells.
std::optional<std::vector<Priced>> tabulated(const Pieces& p, const std::vector<long long>& need,
                                             const std::vector<double>& dual, const std::vector<Kind>& kinds,
                                             const std::vector<std::size_t>& priced, Work& work)
{
    long long capacity = 0;
    for (std::size_t k : priced) capacity = std::max(capacity, kinds[k].capacity);
    struct Lot {
        std::size_t piece;
        long long times;
    };
    std::vector<Lot> lots;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (dual[i] <= 0 || need[i] <= 0) continue;
        long long left = std::min<long long>(need[i], capacity / p.takes[i]);
        for (long long k = 1; left > 0; k *= 2) {
            const long long t = std::min(k, left);
            lots.push_back({i, t});
            left -= t;
        }
    }
    const std::size_t width = static_cast<std::size_t>(capacity) + 1;
    if (static_cast<long long>(lots.size()) * static_cast<long long>(width) > kTableCells) return std::nullopt;
    work.take(static_cast<long long>(lots.size() * width) + static_cast<long long>(p.size()));
    std::vector<double> best(width, 0.0);
    std::vector<char> taken(lots.size() * width, 0);
    for (std::size_t l = 0; l < lots.size(); ++l) {
        const long long w = lots[l].times * p.takes[lots[l].piece];
        const double v = static_cast<double>(lots[l].times) * dual[lots[l].piece];
        for (long long c = capacity; c >= w; --c) {
            const double with = best[static_cast<std::size_t>(c - w)] + v;
            if (with > best[static_cast<std::size_t>(c)] + kBetterValue) {
                best[static_cast<std::size_t>(c)] = with;
                taken[l * width + static_cast<std::size_t>(c)] = 1;
            }
        }
    }
    // Each kind's pattern is read off the table back through the lots.
    work.take(static_cast<long long>(priced.size() * (lots.size() + p.size())));
    const int chain = static_cast<long long>(lots.size() * width) > kLargeTable ? kTableChain : 1;
    std::vector<Priced> out;
    for (std::size_t k : priced) {
        long long from = kinds[k].capacity;
        for (int n = 0; n < chain && from > 0; ++n) {
            const double value = best[static_cast<std::size_t>(from)];
            if (value <= 0 || (n > 0 && value <= kinds[k].cost)) break;
            std::vector<long long> a(p.size(), 0);
            long long c = from;
            for (std::size_t l = lots.size(); l-- > 0;) {
                if (!taken[l * width + static_cast<std::size_t>(c)]) continue;
                a[lots[l].piece] += lots[l].times;
                c -= lots[l].times * p.takes[lots[l].piece];
            }
            out.push_back({k, sparse(a), value, value});
            work.take(static_cast<long long>(lots.size() + p.size()));
            // The next: the best pattern that takes less than this one.
            from = from - c - 1;
        }
    }
    return out;
}

// The same knapsack for one kind by branch and bound over the distinct
// lengths, the best worth per unit first, each node bounded by filling what is
// left with fractions (Dantzig's bound): memory follows the number of lengths
// only. A search cut short by its steps keeps its best pattern and the root's bound.
class Search {
public:
    Search(const Pieces& p, const std::vector<long long>& need, const std::vector<double>& dual, std::size_t kind,
           long long capacity, long long steps)
        : kind_(kind), capacity_(capacity), steps_(steps)
    {
        for (std::size_t i = 0; i < p.size(); ++i)
            if (dual[i] > 0 && need[i] > 0 && p.takes[i] <= capacity)
                items_.push_back({i, p.takes[i], dual[i], std::min<long long>(need[i], capacity / p.takes[i])});
        std::stable_sort(items_.begin(), items_.end(), [](const Item& x, const Item& y) {
            return x.value * static_cast<double>(y.takes) > y.value * static_cast<double>(x.takes);
        });
        at_.assign(items_.size(), 0);
        best_ = at_;
    }

    // With `halfway`, the search stops at a pattern halfway from its cost to
    // the root's bound: good enough to price with, where only proving that
    // none prices out needs the whole search. Without, it seeks the best.
    Priced run(double cost, bool halfway)
    {
        const double root = bound(0, capacity_);
        enough_ = halfway && pricesOut(root, cost) ? (cost + root) / 2 : root + 1;
        go(0, capacity_, 0);
        std::vector<Part> parts;
        for (std::size_t k = 0; k < items_.size(); ++k)
            if (best_[k] > 0) parts.push_back({items_[k].piece, best_[k]});
        std::sort(parts.begin(), parts.end(), [](const Part& x, const Part& y) { return x.piece < y.piece; });
        return {kind_, parts, value_, complete_ ? value_ : std::max(value_, root)};
    }

    long long used() const { return used_; }

private:
    struct Item {
        std::size_t piece;
        long long takes;
        double value;
        long long most;
    };

    double bound(std::size_t k, long long space)
    {
        double b = 0;
        for (; k < items_.size() && space > 0; ++k) {
            ++used_;
            const Item& item = items_[k];
            const long long take = std::min(item.most, space / item.takes);
            b += static_cast<double>(take) * item.value;
            space -= take * item.takes;
            if (take < item.most) return b + item.value * static_cast<double>(space) / static_cast<double>(item.takes);
        }
        return b;
    }

    void go(std::size_t k, long long space, double value)
    {
        if (used_ > steps_ || value_ >= enough_) {
            complete_ = false;
            return;
        }
        for (++used_; k < items_.size() && items_[k].takes > space; ++k) ++used_;
        if (value > value_ + kBetterValue) {
            value_ = value;
            best_ = at_;
            used_ += static_cast<long long>(at_.size());
        }
        if (k == items_.size() || value + bound(k, space) <= value_ + kBoundSlack) return;
        const Item& item = items_[k];
        for (long long t = std::min(item.most, space / item.takes); t >= 0 && complete_; --t) {
            at_[k] = t;
            go(k + 1, space - t * item.takes, value + static_cast<double>(t) * item.value);
        }
        at_[k] = 0;
    }

    std::size_t kind_;
    long long capacity_;
    long long steps_;
    std::vector<Item> items_;
    std::vector<long long> at_, best_;
    double value_ = 0;
    double enough_ = 0;
    long long used_ = 0;
    bool complete_ = true;
};

// A pair of pieces tried costs about as much as this many knapsack cells (a
// search for the third piece among the rest).
constexpr long long kPairCells = 10;
// Kinds priced by trying every few pieces at most: a yard of many kinds goes to the table.
constexpr std::size_t kFewKinds = 16;

// When no bar holds more than three pieces (each piece a quarter of the
// longest bar or more), the best pattern is found by trying every pair of
// pieces with the best third that still fits: n^2 steps, not lengths x units,
// however long the stock. Empty when a bar may hold four pieces or more.
std::optional<std::vector<Priced>> fewPieces(const Pieces& p, const std::vector<long long>& need,
                                             const std::vector<double>& dual, const std::vector<Kind>& kinds,
                                             const std::vector<std::size_t>& priced, Work& work)
{
    if (priced.size() > kFewKinds) return std::nullopt;
    long long capacity = 0;
    for (std::size_t k : priced) capacity = std::max(capacity, kinds[k].capacity);
    std::vector<std::size_t> items;  // the pieces worth something, shortest first
    for (std::size_t i = p.size(); i-- > 0;)
        if (dual[i] > 0 && need[i] > 0) {
            if (4 * p.takes[i] <= capacity) return std::nullopt;
            items.push_back(i);
        }
    const std::size_t n = items.size();
    // Only where that is cheaper than the table over whole units.
    if (static_cast<long long>(n * n / 2) * kPairCells >= static_cast<long long>(n) * (capacity + 1))
        return std::nullopt;
    std::vector<long long> takes(n);
    for (std::size_t a = 0; a < n; ++a) takes[a] = p.takes[items[a]];
    // Range maxima of the duals over the items by position (a sparse table), for the best third piece.
    std::vector<std::vector<std::size_t>> top(1, std::vector<std::size_t>(n));
    std::iota(top[0].begin(), top[0].end(), std::size_t{0});
    for (std::size_t w = 1; 2 * w <= n; w *= 2) {
        const std::vector<std::size_t>& last = top.back();
        std::vector<std::size_t> next(n - 2 * w + 1);
        for (std::size_t a = 0; a < next.size(); ++a)
            next[a] = dual[items[last[a]]] >= dual[items[last[a + w]]] ? last[a] : last[a + w];
        top.push_back(std::move(next));
    }
    const auto best = [&](std::size_t from, std::size_t to) {  // [from, to), not empty
        std::size_t level = 0;
        while (std::size_t{2} << level <= to - from) ++level;
        const std::size_t x = top[level][from], y = top[level][to - (std::size_t{1} << level)];
        return dual[items[x]] >= dual[items[y]] ? x : y;
    };
    std::vector<Priced> out;
    for (std::size_t k : priced) {
        const long long room = kinds[k].capacity;
        double value = 0;
        std::array<std::size_t, 3> chosen{};
        std::size_t count = 0;
        const auto consider = [&](double v, std::initializer_list<std::size_t> c) {
            if (v > value + kBetterValue) {
                value = v;
                std::copy(c.begin(), c.end(), chosen.begin());
                count = c.size();
            }
        };
        for (std::size_t a = 0; a < n && takes[a] <= room; ++a) {
            consider(dual[items[a]], {a});
            for (std::size_t b = a; b < n && takes[a] + takes[b] <= room; ++b) {
                if (b == a && need[items[a]] < 2) continue;
                const double two = dual[items[a]] + dual[items[b]];
                consider(two, {a, b});
                const long long left = room - takes[a] - takes[b];
                const std::size_t end = static_cast<std::size_t>(std::upper_bound(takes.begin(), takes.end(), left) -
                                                                 takes.begin());
                if (end > b + 1) {
                    const std::size_t c = best(b + 1, end);
                    consider(two + dual[items[c]], {a, b, c});
                }
                if (takes[b] <= left && need[items[b]] >= (a == b ? 3 : 2)) consider(two + dual[items[b]], {a, b, b});
            }
        }
        work.take(kPairCells * static_cast<long long>(n * n / 2 + n));
        std::vector<long long> a(p.size(), 0);
        for (std::size_t c = 0; c < count; ++c) ++a[items[chosen[c]]];
        out.push_back({k, sparse(a), value, value});
    }
    return out;
}

// Each kind priced by the search within `steps`, stopping halfway or not (Search::run).
std::vector<Priced> searched(const Pieces& p, const std::vector<long long>& need, const std::vector<double>& dual,
                             const std::vector<Kind>& kinds, const std::vector<std::size_t>& priced, long long steps,
                             bool halfway, Work& work)
{
    std::vector<Priced> out;
    for (std::size_t k : priced) {
        Search search(p, need, dual, k, kinds[k].capacity, std::min(work.left(), steps));
        out.push_back(search.run(kinds[k].cost, halfway));
        work.take(3 * search.used());  // a search step costs about three knapsack cells
    }
    return out;
}

// Where the table is large, a short search first: while the relaxation is far
// from its optimum it finds a pattern that prices out in a fraction of the
// table's cells; only the proof that none does needs the table. Only for
// stock without count: a kind held in number has a dual of its own that the
// search does not see.
std::optional<std::vector<Priced>> searchedFirst(const Pieces& p, const std::vector<long long>& need,
                                                 const std::vector<double>& dual, const std::vector<Kind>& kinds,
                                                 const std::vector<std::size_t>& priced, Work& work)
{
    long long capacity = 0, worth = 0;
    for (std::size_t k : priced) {
        if (kinds[k].limited()) return std::nullopt;
        capacity = std::max(capacity, kinds[k].capacity);
    }
    for (std::size_t i = 0; i < p.size(); ++i) worth += dual[i] > 0 && need[i] > 0;
    if (worth * capacity < kLargeTable) return std::nullopt;
    std::vector<Priced> out = searched(p, need, dual, kinds, priced, kSearchFirstSteps, false, work);
    if (std::none_of(out.begin(), out.end(), [&](const Priced& c) { return pricesOut(c.value, kinds[c.kind].cost); }))
        return std::nullopt;
    return out;
}

}  // namespace

std::vector<Priced> price(const Pieces& p, const std::vector<long long>& need, const std::vector<double>& dual,
                          const std::vector<Kind>& kinds, const std::vector<long long>& held, Work& work)
{
    std::vector<std::size_t> priced;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (held[k] > 0) priced.push_back(k);
    if (std::optional<std::vector<Priced>> f = fewPieces(p, need, dual, kinds, priced, work)) return std::move(*f);
    if (std::optional<std::vector<Priced>> s = searchedFirst(p, need, dual, kinds, priced, work)) return std::move(*s);
    if (std::optional<std::vector<Priced>> t = tabulated(p, need, dual, kinds, priced, work)) return std::move(*t);
    return searched(p, need, dual, kinds, priced, kSearchSteps, true, work);
}

// The better patterns of one round, or when there are more than kRoundColumns,
// those that gain most, each set of pieces once (for the kind where it gains most).
std::vector<Cut> mostGaining(std::vector<Cut> better, const std::vector<double>& gain)
{
    if (better.size() <= kRoundColumns) return better;
    std::vector<std::size_t> order(better.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return gain[x] > gain[y]; });
    std::vector<Cut> kept;
    std::set<std::vector<std::pair<std::size_t, long long>>> seen;
    for (std::size_t j : order) {
        std::vector<std::pair<std::size_t, long long>> key;
        for (const Part& part : better[j].parts) key.emplace_back(part.piece, part.times);
        if (!seen.insert(std::move(key)).second) continue;
        kept.push_back(std::move(better[j]));
        if (kept.size() == kRoundColumns) break;
    }
    return kept;
}

}  // namespace vek::planner
