// Bounds: no plan takes less stock than the pieces' length, nor than the
// relaxation's optimum, each less what the remnants could take of it and
// rounded up to what whole stock bars add up to.
#include "planner/bounds.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "planner/tolerances.h"

namespace vek::planner {

// The least amount that whole stock bars can add up to and that is not below x.
long long roundUpToStock(long long x, const std::vector<int>& stock)
{
    const long long smallest = stock.back();
    if (stock.size() == 1) return (x + smallest - 1) / smallest * smallest;
    // Least reachable amount of each remainder modulo the shortest stock (Dijkstra over remainders).
    std::vector<long long> least(static_cast<std::size_t>(smallest), std::numeric_limits<long long>::max());
    using Entry = std::pair<long long, long long>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    least[0] = 0;
    queue.push({0, 0});
    while (!queue.empty()) {
        const auto [d, r] = queue.top();
        queue.pop();
        if (d != least[static_cast<std::size_t>(r)]) continue;
        for (int s : stock) {
            const long long nd = d + s;
            const long long nr = nd % smallest;
            if (nd < least[static_cast<std::size_t>(nr)]) {
                least[static_cast<std::size_t>(nr)] = nd;
                queue.push({nd, nr});
            }
        }
    }
    long long best = std::numeric_limits<long long>::max();
    for (long long reach : least) {
        if (reach == std::numeric_limits<long long>::max()) continue;
        const long long steps = reach >= x ? 0 : (x - reach + smallest - 1) / smallest;
        best = std::min(best, reach + steps * smallest);
    }
    return best;
}

namespace {

// Amounts tabled at most: 16 MB.
constexpr long long kTabled = 2'000'000;

}  // namespace

WholeBars::WholeBars(std::vector<int> stock, long long upTo) : stock_(std::move(stock))
{
    if (stock_.size() < 2 || upTo > kTabled) return;
    std::vector<char> reach(static_cast<std::size_t>(upTo) + 1, 0);
    reach[0] = 1;
    for (long long x = 0; x <= upTo; ++x)
        if (reach[static_cast<std::size_t>(x)])
            for (int s : stock_)
                if (x + s <= upTo) reach[static_cast<std::size_t>(x + s)] = 1;
    next_.assign(reach.size(), -1);
    long long next = -1;  // none up to the limit
    for (long long x = upTo; x >= 0; --x) {
        if (reach[static_cast<std::size_t>(x)]) next = x;
        next_[static_cast<std::size_t>(x)] = next;
    }
}

long long WholeBars::roundUp(long long x) const
{
    if (x <= 0 || stock_.empty()) return std::max<long long>(x, 0);
    if (static_cast<std::size_t>(x) < next_.size() && next_[static_cast<std::size_t>(x)] >= 0)
        return next_[static_cast<std::size_t>(x)];
    return roundUpToStock(x, stock_);
}

// No plan takes less stock than the pieces' length less all the remnants held,
// rounded up to what whole stock bars add up to.
long long lengthBound(const Pieces& p, const std::vector<Kind>& kinds)
{
    const std::vector<int> stock = stockLengths(kinds);
    if (stock.empty()) return 0;
    long long length = 0;
    for (std::size_t i = 0; i < p.size(); ++i) length += p.length[i] * p.count[i];
    for (const Kind& k : kinds)
        if (k.remnant) length -= k.length * k.held;
    return roundUpToStock(std::max<long long>(length, 0), stock);
}

long long relaxationBound(double relaxed, const std::vector<Kind>& kinds)
{
    for (const Kind& k : kinds)
        if (k.remnant) relaxed -= k.cost * static_cast<double>(k.held);
    const std::vector<int> stock = stockLengths(kinds);
    if (stock.empty() || relaxed <= 0) return 0;
    return roundUpToStock(static_cast<long long>(std::ceil(relaxed * (1 - kRoundShare) - kRoundSlack)), stock);
}

}  // namespace vek::planner
