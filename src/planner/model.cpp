// The model's small pieces: merging the demands, the kinds in their order, what
// a set of cuts leaves and what it costs.
#include "planner/model.h"

#include <algorithm>
#include <numeric>

namespace vek::planner {

// Part numbers are positions in `a`, so counts in the order of Pieces give parts longest first:
// {2, 0, 1} becomes piece 0 twice and piece 2 once.
std::vector<Part> sparse(const std::vector<long long>& a)
{
    std::vector<Part> parts;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] > 0) parts.push_back({i, a[i]});
    return parts;
}

Pieces merged(const std::vector<Demand>& demands, Saw saw)
{
    // The descending map both adds up repeated lengths and fixes the piece numbering, longest
    // first, that the parts of every Cut index.
    std::map<int, long long, std::greater<>> byLength;
    for (const Demand& d : demands)
        if (d.count > 0) byLength[d.length] += d.count;
    Pieces p;
    for (const auto& [length, count] : byLength) {
        p.length.push_back(length);
        p.takes.push_back(saw.takes(length));
        p.count.push_back(count);
    }
    return p;
}

// Each piece counts its kerf, the last one too, which the extra kerf in a bar's capacity offsets:
// with a 3 mm kerf, three 200 cm pieces take 6009 units and a 600 cm bar holds 6003, so only two
// fit.
long long filled(const Pieces& p, const std::vector<Part>& parts)
{
    long long sum = 0;
    for (const Part& part : parts) sum += part.times * p.takes[part.piece];
    return sum;
}

bool anyLeft(const std::vector<long long>& counts)
{
    return std::any_of(counts.begin(), counts.end(), [](long long n) { return n > 0; });
}

long long pieceCount(const Pieces& p) { return std::accumulate(p.count.begin(), p.count.end(), 0LL); }

long long pieceCount(const std::vector<Demand>& demands)
{
    long long n = 0;
    // Counts below zero add nothing, so the total agrees with that of the merged pieces.
    for (const Demand& d : demands) n += std::max<long long>(d.count, 0);
    return n;
}

std::vector<Kind> kindsOf(const std::vector<BarKind>& bars, Saw saw, long long pieces)
{
    std::vector<Kind> kinds;
    for (const BarKind& b : bars) {
        if (b.count && *b.count <= 0) continue;
        Kind k{b.length, saw.takes(b.length), b.remnant ? kRemnantCost * b.length : double(b.length),
               b.count.value_or(kAll), b.remnant};
        // No plan cuts more bars than pieces: a remnant held without count is held that often.
        if (k.remnant) k.held = std::min(k.held, pieces);
        kinds.push_back(k);
    }
    // Positions after this sort are the kind numbers that cuts and held counts use; being stable,
    // it keeps kinds that compare equal in the order given.
    std::stable_sort(kinds.begin(), kinds.end(), [](const Kind& x, const Kind& y) {
        return x.remnant != y.remnant ? x.remnant : x.capacity > y.capacity;
    });
    return kinds;
}

std::vector<long long> heldOf(const std::vector<Kind>& kinds)
{
    std::vector<long long> held;
    for (const Kind& k : kinds) held.push_back(k.held);
    return held;
}

std::vector<long long> stillNeeded(const Pieces& p, const std::vector<Cut>& cuts)
{
    std::vector<long long> need = p.count;
    for (const Cut& c : cuts)
        for (const Part& part : c.parts) need[part.piece] -= part.times * c.count;
    // A length cut too often must not offset another's shortage in a sum: {-1, 2} would count as
    // one piece left, not two.
    for (long long& n : need) n = std::max<long long>(n, 0);
    return need;
}

std::vector<long long> stillHeld(const std::vector<Kind>& kinds, const std::vector<Cut>& cuts)
{
    std::vector<long long> held = heldOf(kinds);
    // kAll is recognised by equality, so subtracting from it would turn unlimited stock into a
    // limited kind.
    for (const Cut& c : cuts)
        if (held[c.kind] != kAll) held[c.kind] -= c.count;
    return held;
}

std::vector<int> stockLengths(const std::vector<Kind>& kinds)
{
    std::vector<int> stock;
    for (const Kind& k : kinds)
        if (!k.remnant) stock.push_back(k.length);
    // Sorting puts equal lengths side by side, as std::unique drops only neighbouring repeats.
    std::sort(stock.begin(), stock.end(), std::greater<>());
    stock.erase(std::unique(stock.begin(), stock.end()), stock.end());
    return stock;
}

long long stockUsed(const std::vector<Cut>& cuts, const std::vector<Kind>& kinds)
{
    long long used = 0;
    for (const Cut& c : cuts)
        if (!kinds[c.kind].remnant) used += kinds[c.kind].length * c.count;
    return used;
}

// Pairs compare by their first member first, so remnants only break ties in stock: {1200, 300}
// beats {1800, 0} but loses to {1200, 0}.
std::pair<long long, long long> costOf(const std::vector<Cut>& cuts, const std::vector<Kind>& kinds)
{
    long long remnants = 0;
    for (const Cut& c : cuts)
        if (kinds[c.kind].remnant) remnants += kinds[c.kind].length * c.count;
    return {stockUsed(cuts, kinds), remnants};
}

}  // namespace vek::planner
