// A plan as the user reads it: patterns with their offcuts, the bars of each
// kind, the stock and remnants used, what is kept and what is waste.
#include "planner/describe.h"

#include <algorithm>
#include <map>

namespace vek::planner {

Plan describe(const Pieces& p, const std::vector<Cut>& cuts, const std::vector<Kind>& kinds, Saw saw, int keepOffcut)
{
    // Stock before remnants, longer bars first.
    const auto order = [&](std::size_t x, std::size_t y) {
        if (kinds[x].remnant != kinds[y].remnant) return kinds[y].remnant;
        return kinds[x].length > kinds[y].length;
    };
    std::map<std::pair<std::size_t, std::vector<int>>, long long> patterns;
    for (const Cut& c : cuts) {
        std::vector<int> pieces;
        for (const Part& part : c.parts)
            pieces.insert(pieces.end(), static_cast<std::size_t>(part.times), p.length[part.piece]);
        patterns[{c.kind, pieces}] += c.count;
    }
    Plan plan;
    std::map<std::size_t, long long, decltype(order)> bars(order);
    const long long unit = saw.scale();
    long long kept = 0, waste = 0;  // units
    for (const auto& [key, count] : patterns) {
        const auto& [k, pieces] = key;
        const Kind& kind = kinds[k];
        long long content = 0;
        for (int piece : pieces) content += piece * unit;
        // The k-th cut takes its kerf from what is left; less than a kerf left is no offcut.
        const long long offcut = std::max<long long>(
            kind.length * unit - content - saw.kerf * static_cast<long long>(pieces.size()), 0);
        plan.patterns.push_back({kind.length, count, pieces, static_cast<double>(offcut) / unit, kind.remnant});
        bars[k] += count;
        (kind.remnant ? plan.remnants : plan.used) += static_cast<long long>(kind.length) * count;
        (offcut >= keepOffcut * unit ? kept : waste) += offcut * count;
        waste += (kind.length * unit - content - offcut) * count;  // the saw's kerfs
    }
    // Most-used patterns first, then stock before remnants, longer bars, longer pieces.
    std::stable_sort(plan.patterns.begin(), plan.patterns.end(), [](const Pattern& x, const Pattern& y) {
        if (x.count != y.count) return x.count > y.count;
        if (x.remnant != y.remnant) return y.remnant;
        if (x.stock != y.stock) return x.stock > y.stock;
        return x.pieces > y.pieces;
    });
    for (const auto& [k, count] : bars) plan.bars.push_back({kinds[k].length, count, kinds[k].remnant});
    plan.kept = static_cast<double>(kept) / unit;
    plan.waste = static_cast<double>(waste) / unit;
    const long long all = plan.used + plan.remnants;
    plan.wastePercent = all > 0 ? 100.0 * plan.waste / static_cast<double>(all) : 0;
    return plan;
}

}  // namespace vek::planner
