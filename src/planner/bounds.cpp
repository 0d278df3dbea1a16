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
