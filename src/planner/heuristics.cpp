// The quick plans: first-fit- and best-fit-decreasing within the counts, and
// the trim that cuts every bar of a plan from the cheapest kind that holds it.
#include "planner/heuristics.h"

#include "planner/bounds.h"
#include "planner/completion.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace vek::planner {

namespace {

// First-fit-decreasing into at most `bars` bars of kind k: each bar takes the
// longest pieces left that still fit, a fill repeating while the pieces last.
void fillBars(Pieces& left, const std::vector<Kind>& kinds, std::size_t k, long long& bars, std::vector<Cut>& cuts)
{
    std::vector<long long> a(left.size(), 0);
    while (bars > 0) {
        long long space = kinds[k].capacity;
        for (std::size_t i = 0; i < left.size(); ++i) {
            a[i] = std::min(left.count[i], space / left.takes[i]);
            space -= a[i] * left.takes[i];
        }
        long long repeat = bars;
        bool any = false;
        for (std::size_t i = 0; i < left.size(); ++i)
            if (a[i] > 0) {
                repeat = std::min(repeat, left.count[i] / a[i]);
                any = true;
            }
        if (!any) return;
        for (std::size_t i = 0; i < left.size(); ++i) left.count[i] -= a[i] * repeat;
        cuts.push_back({k, sparse(a), repeat});
        if (bars != kAll) bars -= repeat;
    }
}

// The kinds still held, to find the one that costs least among those that hold
// a bar's content: a remnant before stock (a remnant costs next to nothing),
// and within each the shortest (the cost grows with the length), of two alike
// the first. Found by a search, not by a look at every kind: a yard may hold
// thousands.
class Cheapest {
public:
    Cheapest(const std::vector<Kind>& kinds, const std::vector<long long>& held) : kinds_(kinds)
    {
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (held[k] > 0) (kinds[k].remnant ? remnants_ : stock_).insert({kinds[k].capacity, k});
    }
    // The kind, or kinds.size() when no kind held holds `units`.
    std::size_t holding(long long units) const
    {
        for (const auto* set : {&remnants_, &stock_})
            if (const auto it = set->lower_bound({units, 0}); it != set->end()) return it->second;
        return kinds_.size();
    }
    void usedUp(std::size_t k) { (kinds_[k].remnant ? remnants_ : stock_).erase({kinds_[k].capacity, k}); }

private:
    const std::vector<Kind>& kinds_;
    std::set<std::pair<long long, std::size_t>> remnants_, stock_;  // capacity, kind
};

// Pieces placed one by one at most: past this, first-fit-decreasing alone.
constexpr long long kOneByOne = 200'000;

}  // namespace

// First-fit-decreasing within the bars held: the kinds filled in their order,
// each while it lasts. What no bar left holds stays in `left`.
std::vector<Cut> ffd(Pieces& left, const std::vector<Kind>& kinds, std::vector<long long> held)
{
    std::vector<Cut> cuts;
    for (std::size_t k = 0; k < kinds.size() && anyLeft(left.count); ++k) fillBars(left, kinds, k, held[k], cuts);
    return cuts;
}

// Best-fit-decreasing for bars held in number: each piece, longest first, goes
// to the open bar it leaves least room in, or else opens a bar of the kind that
// costs least and holds it (a remnant before stock, then the shortest stock),
// so that the long bars stay for the long pieces. What no bar left holds stays
// in `left`.
std::vector<Cut> bestFit(Pieces& left, const std::vector<Kind>& kinds, std::vector<long long> held)
{
    struct Bar {
        std::size_t kind;
        std::vector<Part> parts;
    };
    std::vector<Bar> bars;
    std::multimap<long long, std::size_t> room;  // space left -> bar
    Cheapest cheapest(kinds, held);
    for (std::size_t i = 0; i < left.size(); ++i) {
        const long long takes = left.takes[i];
        for (; left.count[i] > 0; --left.count[i]) {
            std::size_t bar = bars.size();
            long long space = 0;
            if (const auto fit = room.lower_bound(takes); fit != room.end()) {
                bar = fit->second;
                space = fit->first;
                room.erase(fit);
            } else {
                const std::size_t kind = cheapest.holding(takes);
                if (kind == kinds.size()) break;
                if (held[kind] != kAll && --held[kind] == 0) cheapest.usedUp(kind);
                bars.push_back({kind, {}});
                space = kinds[kind].capacity;
            }
            std::vector<Part>& parts = bars[bar].parts;
            if (!parts.empty() && parts.back().piece == i)
                ++parts.back().times;
            else
                parts.push_back({i, 1});
            room.emplace(space - takes, bar);
        }
    }
    std::map<std::pair<std::size_t, std::vector<std::pair<std::size_t, long long>>>, long long> same;
    for (const Bar& b : bars) {
        std::vector<std::pair<std::size_t, long long>> key;
        for (const Part& part : b.parts) key.push_back({part.piece, part.times});
        ++same[{b.kind, key}];
    }
    std::vector<Cut> cuts;
    for (const auto& [key, count] : same) {
        std::vector<Part> parts;
        for (const auto& [piece, times] : key.second) parts.push_back({piece, times});
        cuts.push_back({key.first, parts, count});
    }
    return cuts;
}

// Takes out the pieces cut more often than needed (they become offcut), then
// cuts every bar, the fullest first, from the kind that costs least and holds
// it, while that kind lasts: a remnant before stock, the shortest stock that
// holds it before longer. Cuts within the counts stay within them: a fuller bar
// is held by fewer kinds, all of which hold an emptier one.
std::vector<Cut> trimmed(const Pieces& p, std::vector<Cut> cuts, const std::vector<Kind>& kinds)
{
    std::vector<long long> surplus(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) surplus[i] = -p.count[i];
    for (const Cut& c : cuts)
        for (const Part& part : c.parts) surplus[part.piece] += part.times * c.count;
    for (std::size_t i = 0; i < p.size(); ++i) {
        for (std::size_t j = 0; j < cuts.size() && surplus[i] > 0; ++j) {
            const auto part = [&] {
                return std::find_if(cuts[j].parts.begin(), cuts[j].parts.end(),
                                    [&](const Part& x) { return x.piece == i; });
            };
            while (part() != cuts[j].parts.end() && part()->times > 0 && surplus[i] > 0) {
                const long long bars = std::min(cuts[j].count, surplus[i]);
                if (bars < cuts[j].count) {
                    Cut rest = cuts[j];
                    rest.count -= bars;
                    cuts[j].count = bars;
                    cuts.push_back(rest);
                }
                --part()->times;
                surplus[i] -= bars;
            }
        }
    }
    for (Cut& c : cuts) std::erase_if(c.parts, [](const Part& x) { return x.times == 0; });
    std::erase_if(cuts, [](const Cut& c) { return c.count == 0 || c.parts.empty(); });

    std::vector<long long> content(cuts.size());
    for (std::size_t j = 0; j < cuts.size(); ++j) content[j] = filled(p, cuts[j].parts);
    std::vector<std::size_t> fullest(cuts.size());
    std::iota(fullest.begin(), fullest.end(), std::size_t{0});
    std::stable_sort(fullest.begin(), fullest.end(),
                     [&](std::size_t x, std::size_t y) { return content[x] > content[y]; });
    std::vector<long long> held = heldOf(kinds);
    Cheapest cheapest(kinds, held);
    std::vector<Cut> split;
    for (std::size_t j : fullest) {
        long long bars = cuts[j].count;
        for (bool first = true; bars > 0; first = false) {
            std::size_t best = cheapest.holding(content[j]);
            // Cuts within the counts always find a kind; any others keep theirs.
            if (best == kinds.size()) best = cuts[j].kind;
            const long long take = held[best] > 0 ? std::min(bars, held[best]) : bars;
            if (held[best] != kAll) {
                if (held[best] > 0 && held[best] <= take) cheapest.usedUp(best);
                held[best] -= take;
            }
            if (first) {
                cuts[j].kind = best;
                cuts[j].count = take;
            } else {
                split.push_back({best, cuts[j].parts, take});
            }
            bars -= take;
        }
    }
    cuts.insert(cuts.end(), split.begin(), split.end());
    return cuts;
}

// The start of a plan: first-fit-decreasing within the counts; where that
// leaves pieces short, bin completion of all that some bar holds, or else
// best-fit where that places more (what first-fit-decreasing cannot place
// within the counts, best-fit may): the start that leaves less short (then
// takes less stock) is kept, and what it leaves in `left` is the shortage.
std::vector<Cut> start(Pieces& left, const std::vector<Kind>& kinds, std::string& foundBy, const Work& work)
{
    const Pieces all = left;
    std::vector<Cut> first = ffd(left, kinds, heldOf(kinds));
    const bool counted = std::any_of(kinds.begin(), kinds.end(), [](const Kind& k) { return k.limited(); });
    // Where first-fit leaves pieces short of bars held in number, bin completion
    // may yet place every piece some bar holds, with as little stock as the
    // length allows: a yard cut to the last bar.
    if (counted && anyLeft(left.count)) {
        Pieces placeable = all;
        Pieces beyond = all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const bool held = std::any_of(kinds.begin(), kinds.end(),
                                          [&](const Kind& k) { return k.held > 0 && k.capacity >= all.takes[i]; });
            (held ? beyond : placeable).count[i] = 0;
        }
        const long long target = lengthBound(placeable, kinds);
        const Completed whole = completeWithin(placeable, kinds, heldOf(kinds), target,
                                               WholeBars(stockLengths(kinds), target), kStartSteps, 2, work);
        if (whole.cuts) {
            left = std::move(beyond);
            foundBy = "completion";
            return *whole.cuts;
        }
    }
    if (counted && anyLeft(left.count) && pieceCount(all) <= kOneByOne) {
        Pieces other = all;
        std::vector<Cut> fit = bestFit(other, kinds, heldOf(kinds));
        const auto shortLength = [](const Pieces& q) {
            long long length = 0;
            for (std::size_t i = 0; i < q.size(); ++i) length += q.length[i] * q.count[i];
            return length;
        };
        if (shortLength(other) < shortLength(left)) {
            left = std::move(other);
            first = std::move(fit);
            foundBy = "best-fit";
            return first;
        }
    }
    foundBy = "first-fit";
    return first;
}

}  // namespace vek::planner
