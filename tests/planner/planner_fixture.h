// Small random instances of the stock planner and the checks every stage's
// cuts must pass: every piece cut, no kind cut more often than held, no bar
// holding more than its length (with the saw's kerf between its pieces), and
// never less stock than the bound. The best plan of a small instance is found
// here by exhaustive search, apart from the planner.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "planner/heuristics.h"
#include "planner/model.h"

namespace vek::planner::testing {

struct Instance {
    std::vector<Demand> demands;
    std::vector<BarKind> bars;
    int kerf = 0;  // mm

    std::string text() const
    {
        std::string s = "pieces";
        for (const Demand& d : demands) s += " " + std::to_string(d.count) + "x" + std::to_string(d.length);
        s += "; bars";
        for (const BarKind& b : bars)
            s += " " + (b.count ? std::to_string(*b.count) + "x" : std::string("*x")) + std::to_string(b.length) +
                 (b.remnant ? "r" : "");
        return s + "; kerf " + std::to_string(kerf);
    }
};

// A few pieces (at most `most` in all) of up to four lengths, one to three
// stock lengths (some held in number, one held without count) and now and then
// a remnant; every piece fits the longest stock bar.
inline Instance randomInstance(std::mt19937& rng, int most = 7)
{
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Instance in;
    in.kerf = std::vector<int>{0, 0, 3, 5}[static_cast<std::size_t>(pick(0, 3))];
    const int stocks = pick(1, 3);
    int longest = 0;
    for (int k = 0; k < stocks; ++k) {
        BarKind b{pick(20, 60) * 10, std::nullopt, false};
        if (k > 0) b.count = pick(0, 3);
        if (b.count != 0) longest = std::max(longest, b.length);
        in.bars.push_back(b);
    }
    if (pick(0, 2) == 0) in.bars.push_back({pick(10, 40) * 10, pick(1, 2), true});
    int left = pick(2, most);
    for (int n = pick(1, 4); n > 0 && left > 0; --n) {
        const int count = n == 1 ? left : pick(1, std::min(left, 3));
        in.demands.push_back({pick(15, longest), count});
        left -= count;
    }
    return in;
}

// An instance as a stage is given it: its pieces and kinds of bar in the units
// of the saw, the pieces the start cannot place taken out, and the start's cuts.
struct Staged {
    Instance in;
    Saw saw;
    std::vector<Kind> kinds;
    Pieces p;
    std::vector<Cut> first;

    explicit Staged(Instance i) : in(std::move(i)), saw{in.kerf}
    {
        kinds = kindsOf(in.bars, saw, pieceCount(in.demands));
        p = merged(in.demands, saw);
        Pieces left = p;
        std::string by;
        const Limits limits;
        first = start(left, kinds, by, Work(limits));
        for (std::size_t i = 0; i < p.size(); ++i) p.count[i] -= left.count[i];
    }
};

// What is wrong with the cuts of the pieces `p` from `kinds`; empty when nothing.
// `whole`: every piece must be cut.
inline std::string faultOf(const Pieces& p, const std::vector<Kind>& kinds, const std::vector<Cut>& cuts, int kerf,
                           bool whole = true)
{
    for (const Cut& c : cuts) {
        if (c.kind >= kinds.size()) return "a cut of a kind that is not there";
        if (c.count <= 0) return "a cut of no bars";
        long long mm = 0, pieces = 0;
        for (const Part& part : c.parts) {
            if (part.piece >= p.size() || part.times <= 0) return "a part of no piece";
            mm += 10LL * p.length[part.piece] * part.times;
            pieces += part.times;
        }
        // k pieces and the k - 1 cuts between them fit the bar (a last cut into the offcut takes what is left).
        if (mm + std::max(pieces - 1, 0LL) * kerf > 10LL * kinds[c.kind].length)
            return "a bar of " + std::to_string(kinds[c.kind].length) + " cm holds more than its length";
    }
    for (long long h : stillHeld(kinds, cuts))
        if (h < 0) return "a kind cut more often than held";
    if (whole)
        for (long long n : stillNeeded(p, cuts))
            if (n > 0) return "a piece not cut";
    return {};
}

// The least stock (cm, not counting remnants) of any plan that cuts every piece
// within the bars held, by exhaustive search; nothing when none can. Only for a
// handful of pieces.
inline std::optional<long long> leastStock(const Pieces& p, const std::vector<Kind>& kinds)
{
    std::vector<long long> pieces;  // units, longest first
    for (std::size_t i = 0; i < p.size(); ++i)
        for (long long n = 0; n < p.count[i]; ++n) pieces.push_back(p.takes[i]);
    std::vector<long long> held = heldOf(kinds);
    struct Open {
        std::size_t kind;
        long long room;
    };
    std::vector<Open> open;
    long long best = std::numeric_limits<long long>::max();
    std::function<void(std::size_t, long long)> place = [&](std::size_t i, long long cost) {
        if (cost >= best) return;
        if (i == pieces.size()) {
            best = cost;
            return;
        }
        for (std::size_t j = 0; j < open.size(); ++j) {
            // Two open bars alike are one choice. (By index: the bars opened deeper move the vector.)
            const Open o = open[j];
            const bool seen = std::any_of(open.begin(), open.begin() + static_cast<std::ptrdiff_t>(j),
                                          [&](const Open& e) { return e.kind == o.kind && e.room == o.room; });
            if (!seen && o.room >= pieces[i]) {
                open[j].room -= pieces[i];
                place(i + 1, cost);
                open[j].room += pieces[i];
            }
        }
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (held[k] > 0 && kinds[k].capacity >= pieces[i]) {
                --held[k];
                open.push_back({k, kinds[k].capacity - pieces[i]});
                place(i + 1, cost + (kinds[k].remnant ? 0 : kinds[k].length));
                open.pop_back();
                ++held[k];
            }
    };
    place(0, 0);
    if (best == std::numeric_limits<long long>::max()) return std::nullopt;
    return best;
}

// Runs `check` over `n` random instances from a fixed seed, naming the instance of a failure.
template <class Check>
void overRandomInstances(int n, unsigned seed, Check check, int most = 7)
{
    std::mt19937 rng(seed);
    for (int i = 0; i < n; ++i) {
        const Instance in = randomInstance(rng, most);
        SCOPED_TRACE(in.text());
        check(in);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace vek::planner::testing
