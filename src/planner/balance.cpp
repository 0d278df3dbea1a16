// Balancing, after the tabu search that Alvim, Ribeiro, Glover and Aloise gave
// for bin packing: the bars fixed at what the bound allows, and pieces moved
// between them until none is overfilled. A plan a bar above its bound usually
// wastes that bar's length in small ends spread over many bars; no one bar can
// go, but moving pieces one or two at a time gathers the ends up. Where the
// moves end with a bar overfilled by a few cm and room in a few others, no
// move of one or two pieces meets the difference, but cutting those bars and
// a few more anew, all their pieces at once, often does.
#include "planner/balance.h"

#include <algorithm>
#include <limits>
#include <random>

#include "planner/completion.h"
#include "planner/incumbent.h"

namespace vek::planner {

namespace {

// Work units per move weighed: a few additions and comparisons, about 6 ns.
constexpr long long kMoveUnits = 6;
// Iterations a piece that moved may not move again: at least this many, and
// up to as many more at random, so that the search does not circle.
constexpr long long kTenure = 8;
// Ways to bring the stock to the bound tried each time, those that overfill
// least first.
constexpr std::size_t kStarts = 3;
// Bars of a plan at most: each move is weighed against every other bar, and
// larger plans are the dives' to settle.
constexpr std::size_t kMostBars = 256;
// Pieces per length at most, on average. Where the pieces come in few lengths
// of many copies (a floor's beams), a move of one or two pieces can make only
// the few differences of those lengths, seldom the one an overfilled bar
// needs: on floors of 60 and 200 members (4 to 5 pieces a length) balancing
// found no plan and took seconds each time.
constexpr long long kMostCopies = 4;
// The moves get this share of the work of each try, repair the rest.
constexpr long long kRunShare = 2;
// Bars at random besides the overfilled and those with room that repair cuts
// anew: one more each try, up to this many, then one again.
constexpr long long kRepairBars = 8;
// Steps of bin completion for one try of repair.
constexpr long long kRepairSteps = 5'000;
// An iteration past every tabu.
constexpr long long kNoTabu = std::numeric_limits<long long>::max();

struct Bin {
    std::size_t kind = 0;
    long long capacity = 0;
    long long load = 0;
    std::vector<std::size_t> items;
};

// The pieces of one move: up to two out of the overfilled bar, up to two back.
struct Move {
    std::size_t from = 0, to = 0;
    std::size_t out[2] = {0, 0}, in[2] = {0, 0};
    int outs = 0, ins = 0;
    long long delta = 0;
};

long long over(long long load, long long capacity) { return std::max<long long>(0, load - capacity); }

class Balancing {
public:
    Balancing(const Pieces& p, std::vector<Bin> bins, const std::vector<std::size_t>& loose, Work& work,
              long long units)
        : p_(p), bins_(std::move(bins)), work_(work), units_(units)
    {
        for (std::size_t b = 0; b < bins_.size(); ++b)
            for (std::size_t& piece : bins_[b].items) piece = add(piece, b);
        // Each loose piece, longest first, into the bar with the most room.
        for (std::size_t piece : loose) {
            std::size_t roomiest = 0;
            for (std::size_t b = 1; b < bins_.size(); ++b)
                if (bins_[b].capacity - bins_[b].load > bins_[roomiest].capacity - bins_[roomiest].load) roomiest = b;
            bins_[roomiest].items.push_back(add(piece, roomiest));
        }
        for (const Bin& bin : bins_) overfill_ += over(bin.load, bin.capacity);
    }

    // Whether the pieces were moved until no bar is overfilled, within
    // `share` of the units.
    bool run(long long share)
    {
        const long long stop = units_ - share;
        long long best = overfill_;
        kept_ = bins_;
        for (long long iteration = 1; overfill_ > 0; ++iteration) {
            if (units_ <= stop) return false;
            Move move;
            // Every move forbidden: the tabus lapse for this one.
            if (!choose(iteration, best, move) && !choose(kNoTabu, best, move)) return false;
            apply(move, iteration);
            if (overfill_ < best) {
                best = overfill_;
                kept_ = bins_;
            }
        }
        return true;
    }

    // The bars when least overfilled: the overfilled bars, bars with room
    // enough to take the overfill and a few others at random cut anew by bin
    // completion, until they hold their pieces; whether they do, within the
    // units left.
    bool repair(const std::vector<Kind>& kinds, const WholeBars& wholeBars)
    {
        std::vector<std::size_t> overfilled, roomy;
        long long overfill = 0;
        for (std::size_t b = 0; b < kept_.size(); ++b) {
            const Bin& bin = kept_[b];
            if (bin.load > bin.capacity) {
                overfilled.push_back(b);
                overfill += bin.load - bin.capacity;
            } else if (bin.load < bin.capacity) {
                roomy.push_back(b);
            }
        }
        if (overfilled.empty()) return false;
        for (long long trial = 0; units_ > 0 && !work_.spent(); ++trial) {
            work_.checkCancel();
            std::vector<bool> in(kept_.size(), false);
            for (std::size_t b : overfilled) in[b] = true;
            std::shuffle(roomy.begin(), roomy.end(), rng_);
            long long room = 0;
            for (std::size_t b : roomy) {
                if (room >= overfill) break;
                in[b] = true;
                room += kept_[b].capacity - kept_[b].load;
            }
            if (room < overfill) return false;
            std::vector<std::size_t> rest;
            for (std::size_t b = 0; b < kept_.size(); ++b)
                if (!in[b]) rest.push_back(b);
            for (long long t = 0; t <= trial % kRepairBars && !rest.empty(); ++t) {
                const std::size_t at = rng_() % rest.size();
                in[rest[at]] = true;
                rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(at));
            }
            std::vector<long long> count(p_.size(), 0), held(kinds.size(), 0);
            long long target = 0;
            for (std::size_t b = 0; b < kept_.size(); ++b) {
                if (!in[b]) continue;
                const Bin& bin = kept_[b];
                for (std::size_t item : bin.items) ++count[piece_[item]];
                ++held[bin.kind];
                if (!kinds[bin.kind].remnant) target += kinds[bin.kind].length;
            }
            // Only the lengths these bars hold: bin completion tables the sums of each.
            Pieces some;
            std::vector<std::size_t> piece;
            for (std::size_t i = 0; i < p_.size(); ++i)
                if (count[i] > 0) {
                    some.length.push_back(p_.length[i]);
                    some.takes.push_back(p_.takes[i]);
                    some.count.push_back(count[i]);
                    piece.push_back(i);
                }
            const Completed done = completeWithin(some, kinds, held, target, wholeBars, kRepairSteps, kAllRounds,
                                                  work_);
            // The try's own work: a look at each bar and each length.
            const long long units = done.steps * kStepUnits + static_cast<long long>(kept_.size() + p_.size());
            units_ -= units;
            work_.take(units);
            if (done.cuts) {
                std::vector<Cut> cuts;
                for (std::size_t b = 0; b < kept_.size(); ++b)
                    if (!in[b] && !kept_[b].items.empty()) cuts.push_back(cutOf(kept_[b]));
                for (Cut cut : *done.cuts) {
                    for (Part& part : cut.parts) part.piece = piece[part.piece];
                    cuts.push_back(std::move(cut));
                }
                repaired_ = std::move(cuts);
                return true;
            }
        }
        return false;
    }

    long long unitsLeft() const { return units_; }

    std::vector<Cut> cuts() const
    {
        if (!repaired_.empty()) return repaired_;
        std::vector<Cut> out;
        for (const Bin& bin : bins_)
            if (!bin.items.empty()) out.push_back(cutOf(bin));
        return out;
    }

private:
    Cut cutOf(const Bin& bin) const
    {
        std::vector<long long> a(p_.size(), 0);
        for (std::size_t item : bin.items) ++a[piece_[item]];
        return {bin.kind, sparse(a), 1};
    }

    std::size_t add(std::size_t piece, std::size_t bin)
    {
        piece_.push_back(piece);
        size_.push_back(p_.takes[piece]);
        tabu_.push_back(0);
        bins_[bin].load += p_.takes[piece];
        return piece_.size() - 1;
    }

    // The best move out of an overfilled bar that no tabu forbids (unless it
    // betters the best overfill yet), of moves alike one at random.
    bool choose(long long iteration, long long best, Move& chosen)
    {
        long long ties = 0;
        long long weighed = 0;
        for (std::size_t i = 0; i < bins_.size(); ++i) {
            const Bin& from = bins_[i];
            if (from.load <= from.capacity) continue;
            work_.checkCancel();
            const std::vector<std::size_t>& a = from.items;
            for (std::size_t j = 0; j < bins_.size() && weighed * kMoveUnits <= units_; ++j) {
                if (j == i) continue;
                const Bin& to = bins_[j];
                const std::vector<std::size_t>& b = to.items;
                const auto weigh = [&](Move m, long long out, long long back) {
                    ++weighed;
                    const long long d = out - back;
                    if (d <= 0) return;
                    m.delta = over(from.load - d, from.capacity) - over(from.load, from.capacity) +
                              over(to.load + d, to.capacity) - over(to.load, to.capacity);
                    if (ties > 0 && m.delta > chosen.delta) return;
                    bool tabu = false;
                    for (int k = 0; k < m.outs; ++k) tabu = tabu || tabu_[m.out[k]] > iteration;
                    for (int k = 0; k < m.ins; ++k) tabu = tabu || tabu_[m.in[k]] > iteration;
                    if (tabu && overfill_ + m.delta >= best) return;
                    if (ties == 0 || m.delta < chosen.delta) {
                        chosen = m;
                        ties = 1;
                    } else if (rng_() % static_cast<std::uint64_t>(++ties) == 0) {
                        chosen = m;
                    }
                };
                for (std::size_t x = 0; x < a.size(); ++x) {
                    for (std::size_t y = x; y < a.size(); ++y) {
                        Move m{i, j, {a[x], a[y]}, {0, 0}, y == x ? 1 : 2, 0, 0};
                        const long long out = size_[a[x]] + (y == x ? 0 : size_[a[y]]);
                        weigh(m, out, 0);
                        for (std::size_t u = 0; u < b.size(); ++u) {
                            m.ins = 1;
                            m.in[0] = b[u];
                            weigh(m, out, size_[b[u]]);
                            for (std::size_t v = u + 1; v < b.size(); ++v) {
                                m.ins = 2;
                                m.in[1] = b[v];
                                weigh(m, out, size_[b[u]] + size_[b[v]]);
                            }
                        }
                    }
                }
            }
        }
        units_ -= weighed * kMoveUnits;
        work_.take(weighed * kMoveUnits);
        return ties > 0 && units_ >= 0;
    }

    void apply(const Move& m, long long iteration)
    {
        Bin& from = bins_[m.from];
        Bin& to = bins_[m.to];
        overfill_ -= over(from.load, from.capacity) + over(to.load, to.capacity);
        const auto shift = [&](std::size_t item, Bin& a, Bin& b) {
            a.items.erase(std::find(a.items.begin(), a.items.end(), item));
            b.items.push_back(item);
            a.load -= size_[item];
            b.load += size_[item];
            tabu_[item] = iteration + kTenure + static_cast<long long>(rng_() % kTenure);
        };
        for (int k = 0; k < m.outs; ++k) shift(m.out[k], from, to);
        for (int k = 0; k < m.ins; ++k) shift(m.in[k], to, from);
        overfill_ += over(from.load, from.capacity) + over(to.load, to.capacity);
    }

    const Pieces& p_;
    std::vector<Bin> bins_;
    std::vector<Bin> kept_;           // the bars when least overfilled
    std::vector<Cut> repaired_;       // the plan repair found
    std::vector<std::size_t> piece_;  // per item: its piece
    std::vector<long long> size_;     // units it takes
    std::vector<long long> tabu_;     // the iteration until which it may not move
    long long overfill_ = 0;
    Work& work_;
    long long units_;
    std::mt19937_64 rng_{1};
};

// Bars of each stock kind but the last, changed from the plan's by at most
// this many each; the last takes what they leave of the bound.
constexpr long long kChange = 6;

// Counts of the stock kinds that add up to `stock` cm, each but the last
// within kChange of `used`, all within what is held, fewest changes first.
class Recount {
public:
    Recount(const std::vector<Kind>& kinds, const std::vector<long long>& used, const std::vector<long long>& held,
            long long stock)
        : kinds_(kinds), used_(used), held_(held), counts_(used)
    {
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (!kinds[k].remnant) last_ = k;
        visit(0, stock, 0);
        std::stable_sort(found_.begin(), found_.end());
    }
    const std::vector<std::pair<long long, std::vector<long long>>>& found() const { return found_; }

private:
    void visit(std::size_t k, long long left, long long changes)
    {
        if (found_.size() >= kMost || ++visits_ > kVisits) return;
        if (k == kinds_.size()) {
            if (left == 0 && changes > 0) found_.push_back({changes, counts_});
            return;
        }
        if (kinds_[k].remnant) return visit(k + 1, left, changes);
        // The last stock length takes what the others leave, however far from the plan's.
        if (k == last_) {
            const long long n = left / kinds_[k].length;
            if (left % kinds_[k].length != 0 || n - used_[k] > held_[k]) return;
            counts_[k] = n;
            visit(k + 1, 0, changes + (n > used_[k] ? n - used_[k] : used_[k] - n));
            counts_[k] = used_[k];
            return;
        }
        const long long lo = std::max<long long>(0, used_[k] - kChange);
        const long long hi = used_[k] + std::min(held_[k], kChange);
        for (long long n = lo; n <= hi && n * kinds_[k].length <= left; ++n) {
            counts_[k] = n;
            visit(k + 1, left - n * kinds_[k].length, changes + (n > used_[k] ? n - used_[k] : used_[k] - n));
        }
        counts_[k] = used_[k];
    }

    // Counts kept at most, and counts looked at: with many stock lengths the
    // ways grow as the changes to the power of the lengths.
    static constexpr std::size_t kMost = 64;
    static constexpr long long kVisits = 100'000;

    const std::vector<Kind>& kinds_;
    const std::vector<long long>& used_;
    const std::vector<long long>& held_;  // spare, beyond those used
    std::vector<long long> counts_;
    std::size_t last_ = 0;  // the last stock kind
    long long visits_ = 0;
    std::vector<std::pair<long long, std::vector<long long>>> found_;
};

}  // namespace

void balance(const Pieces& p, const std::vector<Kind>& kinds, long long units, Work& work, Incumbent& best)
{
    long long pieces = 0, lengths = 0;
    for (long long n : p.count) {
        pieces += n;
        lengths += n > 0;
    }
    if (pieces > kMostCopies * lengths) return;
    while (!best.proven() && units > 0 && !work.spent()) {
        long long count = 0;
        for (const Cut& c : best.cuts()) count += c.count;
        if (count > static_cast<long long>(kMostBars)) return;
        std::vector<Bin> bars;
        long long length = 0;  // units of all the pieces
        for (const Cut& c : best.cuts()) {
            Bin bin{c.kind, kinds[c.kind].capacity, 0, {}};
            for (const Part& part : c.parts)
                for (long long t = 0; t < part.times; ++t) bin.items.push_back(part.piece);
            bin.load = filled(p, c.parts);
            for (long long t = 0; t < c.count; ++t) bars.push_back(bin);
            length += bin.load * c.count;
        }
        // The remnants held unused join as empty bars: they cost no stock.
        const std::vector<long long> spare = stillHeld(kinds, best.cuts());
        long long capacity = 0;
        for (const Bin& bin : bars) capacity += bin.capacity;
        std::vector<Bin> remnants;
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].remnant && kinds[k].limited())
                for (long long t = 0; t < spare[k]; ++t) remnants.push_back({k, kinds[k].capacity, 0, {}});
        for (const Bin& bin : remnants) capacity += bin.capacity;
        std::vector<long long> used(kinds.size(), 0);
        for (const Bin& bin : bars) ++used[bin.kind];
        const Recount recount(kinds, used, spare, best.bound);
        std::size_t tried = 0;
        bool bettered = false;
        for (const auto& [changes, counts] : recount.found()) {
            // The bars of each kind with the least in them go; empty bars come.
            long long after = capacity;
            for (std::size_t k = 0; k < kinds.size(); ++k) after += (counts[k] - used[k]) * kinds[k].capacity;
            if (after < length) continue;
            if (tried++ == kStarts) break;
            std::vector<Bin> bins = bars;
            std::stable_sort(bins.begin(), bins.end(), [](const Bin& a, const Bin& b) { return a.load > b.load; });
            std::vector<long long> keep = counts;
            std::vector<std::size_t> loose;
            std::vector<Bin> kept;
            for (Bin& bin : bins) {
                if (keep[bin.kind] > 0 || kinds[bin.kind].remnant) {
                    if (!kinds[bin.kind].remnant) --keep[bin.kind];
                    kept.push_back(std::move(bin));
                } else {
                    loose.insert(loose.end(), bin.items.begin(), bin.items.end());
                }
            }
            for (std::size_t k = 0; k < kinds.size(); ++k)
                for (long long t = 0; !kinds[k].remnant && t < keep[k]; ++t)
                    kept.push_back({k, kinds[k].capacity, 0, {}});
            std::sort(loose.begin(), loose.end());
            bins = std::move(kept);
            bins.insert(bins.end(), remnants.begin(), remnants.end());
            if (bins.empty()) continue;
            for (Bin& bin : bins) bin.load = 0;
            const long long budget = std::min(units, work.left()) / kStarts;
            Balancing balancing(p, std::move(bins), loose, work, budget);
            const bool done = balancing.run(budget / kRunShare) ||
                              (!work.spent() && balancing.repair(kinds, WholeBars(stockLengths(kinds), best.bound)));
            units -= budget - balancing.unitsLeft();
            if (done && best.consider(balancing.cuts(), "balancing")) {
                bettered = true;
                break;
            }
            if (work.spent()) return;
        }
        if (!bettered) return;
    }
}

}  // namespace vek::planner
