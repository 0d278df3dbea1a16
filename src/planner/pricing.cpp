// Pricing: the knapsack that finds, for each kind of bar held, the pattern of
// most worth at the relaxation's duals. Over whole units by a table while that
// stays small, by branch and bound over the distinct lengths beyond.
#include "planner/pricing.h"

#include <algorithm>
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
    std::vector<Priced> out;
    for (std::size_t k : priced) {
        std::vector<long long> a(p.size(), 0);
        long long c = kinds[k].capacity;
        for (std::size_t l = lots.size(); l-- > 0;) {
            if (!taken[l * width + static_cast<std::size_t>(c)]) continue;
            a[lots[l].piece] += lots[l].times;
            c -= lots[l].times * p.takes[lots[l].piece];
        }
        const double value = best[static_cast<std::size_t>(kinds[k].capacity)];
        out.push_back({k, sparse(a), value, value});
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

    Priced run(double cost)
    {
        const double root = bound(0, capacity_);
        // A pattern halfway from its cost to the root's bound is good enough
        // to price with; only proving that none prices out needs the whole search.
        enough_ = root > cost * (1 + kPricesOut) ? (cost + root) / 2 : root + 1;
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

}  // namespace

std::vector<Priced> price(const Pieces& p, const std::vector<long long>& need, const std::vector<double>& dual,
                          const std::vector<Kind>& kinds, const std::vector<long long>& held, Work& work)
{
    std::vector<std::size_t> priced;
    for (std::size_t k = 0; k < kinds.size(); ++k)
        if (held[k] > 0) priced.push_back(k);
    if (std::optional<std::vector<Priced>> t = tabulated(p, need, dual, kinds, priced, work)) return std::move(*t);
    std::vector<Priced> out;
    for (std::size_t k : priced) {
        Search search(p, need, dual, k, kinds[k].capacity, std::min(work.left(), kSearchSteps));
        out.push_back(search.run(kinds[k].cost));
        work.take(3 * search.used());  // a search step costs about three knapsack cells
    }
    return out;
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
