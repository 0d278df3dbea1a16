#include "schedule/stock_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <queue>
#include <set>
#include <utility>

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

namespace vek {

namespace {

// Thrown where the work checks the cancel flag; planStock turns it into no plan.
struct Cancelled {};

// The work of one plan, counted in knapsack cells (search steps and simplex
// solves weighed by what they cost beside a cell): once it is spent, the
// planner keeps what it has.
class Work {
public:
    explicit Work(const PlanLimits& limits) : limits_(limits), left_(limits.work) {}

    void take(long long units) { left_ -= units; }
    bool spent() const { return left_ <= 0; }
    long long left() const { return std::max<long long>(left_, 0); }
    const PlanLimits& limits() const { return limits_; }
    void checkCancel() const
    {
        if (limits_.cancel && limits_.cancel->load(std::memory_order_relaxed)) throw Cancelled{};
    }

private:
    const PlanLimits& limits_;
    long long left_;
};

// Stops branch and bound at the next node once the cancel flag is set.
class CancelHandler : public CbcEventHandler {
public:
    explicit CancelHandler(const std::atomic<bool>* cancel) : cancel_(cancel) {}
    CbcAction event(CbcEvent) override { return cancel_ && cancel_->load(std::memory_order_relaxed) ? stop : noAction; }
    CbcEventHandler* clone() const override { return new CancelHandler(*this); }

private:
    const std::atomic<bool>* cancel_;
};

constexpr long long kAll = std::numeric_limits<long long>::max();

// A bar of stock costs the relaxation its length in cm, a remnant next to
// nothing: the stock a plan takes comes first, and of two plans that take as
// much stock, the one cutting less of the remnants is better.
constexpr double kRemnantCost = 1e-6;

// How the saw cuts: lengths inside the planner are in units, centimetres when
// the cut takes nothing and millimetres when it takes a kerf. A piece then
// takes its length and one kerf of a bar, and a bar holds its length and one
// kerf: so k pieces fit a bar when they and k - 1 cuts do, the k-th cut (if
// any bar is left) taking its kerf from the offcut.
struct Saw {
    int kerf = 0;  // mm

    long long scale() const { return kerf ? 10 : 1; }
    long long takes(int cm) const { return cm * scale() + kerf; }
};

// One kind of bar to cut from, with its length in units as a bar holds it.
struct Kind {
    int length = 0;          // cm
    long long capacity = 0;  // units
    double cost = 0;
    long long held = kAll;  // bars on hand; kAll: as many as needed
    bool remnant = false;

    bool limited() const { return held != kAll; }
};

// Distinct piece lengths, longest first, with what each takes of a bar and how
// many of each are needed.
struct Pieces {
    std::vector<int> length;       // cm
    std::vector<long long> takes;  // units
    std::vector<long long> count;

    std::size_t size() const { return length.size(); }
    Pieces with(std::vector<long long> counts) const { return {length, takes, std::move(counts)}; }
};

// `times` pieces of the piece length numbered `piece`.
struct Part {
    std::size_t piece = 0;
    long long times = 0;
};

// `count` bars of the kind numbered `kind`, each holding its parts (by piece
// number, longest first); a bar holds few of many lengths, so only those are kept.
struct Cut {
    std::size_t kind = 0;
    std::vector<Part> parts;
    long long count = 0;
};

std::vector<Part> sparse(const std::vector<long long>& a)
{
    std::vector<Part> parts;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] > 0) parts.push_back({i, a[i]});
    return parts;
}

Pieces merged(const std::vector<Demand>& demands, Saw saw)
{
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

// Units of a bar that the parts take.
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

// The kinds in the order first-fit-decreasing fills them: the remnants, then
// the stock, each longest first.
std::vector<Kind> kindsOf(const std::vector<YardStock>& bars, Saw saw, long long pieces)
{
    std::vector<Kind> kinds;
    for (const YardStock& b : bars) {
        if (b.count && *b.count <= 0) continue;
        Kind k{b.length, saw.takes(b.length), b.offcut ? kRemnantCost * b.length : double(b.length),
               b.count.value_or(kAll), b.offcut};
        // No plan cuts more bars than pieces: a remnant held without count is held that often.
        if (k.remnant) k.held = std::min(k.held, pieces);
        kinds.push_back(k);
    }
    std::stable_sort(kinds.begin(), kinds.end(), [](const Kind& x, const Kind& y) {
        return x.remnant != y.remnant ? x.remnant : x.capacity > y.capacity;
    });
    return kinds;
}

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

// First-fit-decreasing within the bars held: the kinds filled in their order,
// each while it lasts. What no bar left holds stays in `left`.
std::vector<Cut> ffd(Pieces& left, const std::vector<Kind>& kinds, std::vector<long long> held)
{
    std::vector<Cut> cuts;
    for (std::size_t k = 0; k < kinds.size() && anyLeft(left.count); ++k) fillBars(left, kinds, k, held[k], cuts);
    return cuts;
}

std::vector<long long> heldOf(const std::vector<Kind>& kinds)
{
    std::vector<long long> held;
    for (const Kind& k : kinds) held.push_back(k.held);
    return held;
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

// Best-fit-decreasing for bars held in number: each piece, longest first, goes
// to the open bar it leaves least room in, or else opens a bar of the kind that
// costs least and holds it (a remnant before stock, then the shortest stock),
// so that the long bars stay for the long pieces. What no bar left holds stays
// in `left`.
std::vector<Cut> bestFit(Pieces& left, const std::vector<Kind>& kinds)
{
    struct Bar {
        std::size_t kind;
        std::vector<Part> parts;
    };
    std::vector<Bar> bars;
    std::multimap<long long, std::size_t> room;  // space left -> bar
    std::vector<long long> held = heldOf(kinds);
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

// A pattern for one kind, its worth at the duals, and the most that any
// pattern of that kind can be worth (the same when the search was complete).
struct Priced {
    std::size_t kind = 0;
    std::vector<Part> parts;
    double value = 0;
    double most = 0;
};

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
            if (with > best[static_cast<std::size_t>(c)] + 1e-12) {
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
        enough_ = root > cost * (1 + 1e-9) ? (cost + root) / 2 : root + 1;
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
        if (value > value_ + 1e-12) {
            value_ = value;
            best_ = at_;
            used_ += static_cast<long long>(at_.size());
        }
        if (k == items_.size() || value + bound(k, space) <= value_ + 1e-9) return;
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

// The best pattern of each kind still held at the duals.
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

void quiet(OsiClpSolverInterface& solver)
{
    solver.messageHandler()->setLogLevel(0);
    solver.getModelPtr()->messageHandler()->setLogLevel(0);
}

// The master problem's rows: one per piece length, every piece cut at least as
// often as needed, then one per kind held in number that a pattern of the
// master cuts, no more of it cut than held. A kind no pattern cuts needs no
// row: a yard of thousands of kinds would otherwise give the master thousands
// of rows that bind nothing.
class Rows {
public:
    Rows(const Pieces& p, const std::vector<Kind>& kinds)
        : kinds_(kinds), ofKind_(kinds.size(), -1), count_(static_cast<int>(p.size())),
          anyLimited_(std::any_of(kinds.begin(), kinds.end(), [](const Kind& k) { return k.limited(); }))
    {}
    int count() const { return count_; }
    int of(std::size_t kind) const { return ofKind_[kind]; }
    // Whether any kind is held in number, row or not.
    bool anyLimited() const { return anyLimited_; }
    // Gives each kind held in number that the patterns cut a row, if it has
    // none yet; the kinds given one, in the order of their rows.
    std::vector<std::size_t> open(const std::vector<Cut>& patterns)
    {
        std::vector<std::size_t> opened;
        for (const Cut& c : patterns)
            if (kinds_[c.kind].limited() && ofKind_[c.kind] < 0) {
                ofKind_[c.kind] = count_++;
                opened.push_back(c.kind);
            }
        return opened;
    }
    CoinPackedVector column(const Cut& c) const
    {
        CoinPackedVector v;
        for (const Part& part : c.parts) v.insert(static_cast<int>(part.piece), static_cast<double>(part.times));
        if (ofKind_[c.kind] >= 0) v.insert(ofKind_[c.kind], 1.0);
        return v;
    }

private:
    const std::vector<Kind>& kinds_;
    std::vector<int> ofKind_;  // the kind's row, -1 for none
    int count_;
    bool anyLimited_;
};

// The master problem: the least cost over the patterns, every piece cut at least
// as often as needed, no kind more often than held.
void loadMaster(OsiClpSolverInterface& solver, Rows& rows, const std::vector<Kind>& kinds,
                const std::vector<Cut>& patterns, const std::vector<long long>& need,
                const std::vector<long long>& held)
{
    const std::vector<std::size_t> counted = rows.open(patterns);
    CoinPackedMatrix matrix(true, 0, 0);
    matrix.setDimensions(rows.count(), 0);
    std::vector<double> cost, colLower, colUpper, rowLower, rowUpper;
    for (const Cut& c : patterns) {
        matrix.appendCol(rows.column(c));
        cost.push_back(kinds[c.kind].cost);
        colLower.push_back(0);
        colUpper.push_back(solver.getInfinity());
    }
    for (long long n : need) {
        rowLower.push_back(static_cast<double>(n));
        rowUpper.push_back(solver.getInfinity());
    }
    for (std::size_t k : counted) {
        rowLower.push_back(-solver.getInfinity());
        rowUpper.push_back(static_cast<double>(held[k]));
    }
    solver.loadProblem(matrix, colLower.data(), colUpper.data(), cost.data(), rowLower.data(), rowUpper.data());
}

// Patterns added to the master in one pricing round at most: a yard of
// thousands of kinds prices a pattern for each, most of them alike.
constexpr std::size_t kRoundColumns = 200;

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

// The linear relaxation, grown by column generation: a pattern joins whenever
// the knapsack finds one whose pieces are worth more, at the duals, than its
// bar's cost and the dual of its kind's count.
class Relaxation {
public:
    Relaxation(const Pieces& p, const std::vector<Kind>& kinds, std::vector<Cut> patterns, Work& work)
        : p_(p), kinds_(kinds), rows_(p, kinds), work_(work), patterns_(std::move(patterns)), held_(heldOf(kinds))
    {
        quiet(solver_);
        loadMaster(solver_, rows_, kinds_, patterns_, p_.count, held_);
        counted([this] { solver_.initialSolve(); });
    }

    // Prices and re-solves for at most `rounds` rounds while the work lasts;
    // returns a bound on the relaxation of the current demand that holds however
    // early the pricing stops: the Lagrangian bound at the duals, scaled down
    // until no pattern of a kind held without count prices out (Farley's bound
    // when no kind is counted).
    double solve(int rounds)
    {
        double bound = 0;
        converged_ = false;
        for (int round = 0; solver_.isProvenOptimal(); ++round) {
            work_.checkCancel();
            const double* dual = solver_.getRowPrice();
            const std::vector<double> duals(dual, dual + p_.size());
            double worst = 1;
            bool complete = true;
            std::vector<Cut> better;
            std::vector<double> gain;  // what each better pattern saves, at the duals
            std::vector<Priced> priced = price(p_, need_, duals, kinds_, held_, work_);
            for (Priced& c : priced) {
                const Kind& kind = kinds_[c.kind];
                const int row = rows_.of(c.kind);
                if (!kind.limited()) worst = std::max(worst, c.most / kind.cost);
                complete = complete && c.most <= c.value;
                if (const double value = c.value + (row >= 0 ? dual[row] : 0); value > kind.cost * (1 + 1e-9)) {
                    better.push_back({c.kind, std::move(c.parts), 0});
                    gain.push_back(value - kind.cost);
                }
            }
            better = mostGaining(std::move(better), gain);
            if (!rows_.anyLimited()) {
                bound = std::max(bound, solver_.getObjValue() / worst);
            } else {
                double lagrangian = 0;
                for (std::size_t i = 0; i < p_.size(); ++i)
                    lagrangian += duals[i] * static_cast<double>(need_[i]) / worst;
                for (const Priced& c : priced)
                    if (kinds_[c.kind].limited())
                        lagrangian += static_cast<double>(held_[c.kind]) *
                                      std::min(0.0, kinds_[c.kind].cost - c.most / worst);
                bound = std::max(bound, lagrangian);
            }
            converged_ = better.empty() && complete;
            if (better.empty() || round >= rounds || work_.spent()) break;
            addColumns(better);
            counted([this] { solver_.resolve(); });
        }
        return bound;
    }

    // Whether the last solve proved the relaxation's optimum: no pattern prices out.
    bool converged() const { return converged_; }
    // Whether what is needed can still be cut from what is held.
    bool feasible() const { return solver_.isProvenOptimal(); }

    void setNeed(const std::vector<long long>& need, const std::vector<long long>& held)
    {
        need_ = need;
        held_ = held;
        for (std::size_t i = 0; i < need.size(); ++i)
            solver_.setRowLower(static_cast<int>(i), static_cast<double>(need[i]));
        for (std::size_t k = 0; k < kinds_.size(); ++k)
            if (rows_.of(k) >= 0) solver_.setRowUpper(rows_.of(k), static_cast<double>(held[k]));
        counted([this] { solver_.resolve(); });
    }

    const std::vector<Cut>& patterns() const { return patterns_; }
    std::vector<double> x() const
    {
        return {solver_.getColSolution(), solver_.getColSolution() + solver_.getNumCols()};
    }

private:
    // The new patterns join the master at once: added one by one, each copies
    // the whole matrix, which a yard of many kinds makes quadratic.
    void addColumns(const std::vector<Cut>& cuts)
    {
        const std::vector<std::size_t> counted = rows_.open(cuts);
        if (!counted.empty()) {
            const CoinPackedVector none;
            const std::vector<const CoinPackedVectorBase*> empty(counted.size(), &none);
            std::vector<double> lower(counted.size(), -solver_.getInfinity()), upper;
            for (std::size_t k : counted) upper.push_back(static_cast<double>(held_[k]));
            solver_.addRows(static_cast<int>(counted.size()), empty.data(), lower.data(), upper.data());
        }
        std::vector<CoinPackedVector> columns;
        std::vector<const CoinPackedVectorBase*> refs;
        std::vector<double> lower(cuts.size(), 0), upper(cuts.size(), solver_.getInfinity()), cost;
        columns.reserve(cuts.size());
        for (const Cut& c : cuts) {
            columns.push_back(rows_.column(c));
            cost.push_back(kinds_[c.kind].cost);
            patterns_.push_back(c);
        }
        for (const CoinPackedVector& v : columns) refs.push_back(&v);
        solver_.addCols(static_cast<int>(cuts.size()), refs.data(), lower.data(), upper.data(), cost.data());
    }

    // A simplex solve within the work left (a solve cut short is not optimal,
    // which ends the pricing), its cost taken from the work.
    template <class Solve>
    void counted(Solve solve)
    {
        const long long rows = static_cast<long long>(rows_.count()) + 1;
        // A pivot reads every row and every entry of the matrix (its pricing
        // dominates once there are thousands of patterns), at about thirty
        // knapsack cells for each.
        const long long pivot = (rows + solver_.getNumElements()) * 30;
        solver_.setIntParam(OsiMaxNumIteration, static_cast<int>(std::clamp<long long>(
                                                    work_.left() / pivot, 1, std::numeric_limits<int>::max())));
        solve();
        // A re-solve costs about as much as a thousand knapsack cells for every row and column.
        const long long size = rows + solver_.getNumCols();
        work_.take(size * 1000 + static_cast<long long>(solver_.getIterationCount()) * pivot);
    }

    const Pieces& p_;
    const std::vector<Kind>& kinds_;
    Rows rows_;
    Work& work_;
    std::vector<Cut> patterns_;
    std::vector<long long> need_ = p_.count;
    std::vector<long long> held_;
    bool converged_ = false;
    OsiClpSolverInterface solver_;
};

// Branch and bound keeps to problems of at most this many rows x patterns.
constexpr long long kIntegerCells = 4'000'000;

// Whole numbers of the patterns that cut at least `need` within the bars held,
// searched within the node bound.
std::vector<Cut> integerCover(const Pieces& p, const std::vector<Kind>& kinds, const std::vector<Cut>& patterns,
                              Work& work)
{
    OsiClpSolverInterface solver;
    quiet(solver);
    Rows rows(p, kinds);
    loadMaster(solver, rows, kinds, patterns, p.count, heldOf(kinds));
    if (static_cast<long long>(rows.count()) * static_cast<long long>(patterns.size()) > kIntegerCells) return {};
    for (int j = 0; j < solver.getNumCols(); ++j) solver.setInteger(j);
    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    model.setMaximumNodes(work.limits().integerNodes);
    model.setNumberThreads(0);
    CancelHandler handler(work.limits().cancel);
    model.passInEventHandler(&handler);
    model.branchAndBound();
    work.checkCancel();
    const long long rowCount = static_cast<long long>(rows.count()) + 1;
    work.take((model.getNodeCount() + 1LL) * (rowCount + static_cast<long long>(patterns.size())) * 1000 +
              model.getIterationCount() * (rowCount + solver.getNumElements()) * 30LL);
    const double* x = model.bestSolution();
    if (!x) return {};
    std::vector<Cut> cuts;
    for (std::size_t j = 0; j < patterns.size(); ++j) {
        const auto times = static_cast<long long>(std::llround(x[j]));
        if (times > 0) cuts.push_back({patterns[j].kind, patterns[j].parts, times});
    }
    return cuts;
}

std::vector<long long> stillNeeded(const Pieces& p, const std::vector<Cut>& cuts)
{
    std::vector<long long> need = p.count;
    for (const Cut& c : cuts)
        for (const Part& part : c.parts) need[part.piece] -= part.times * c.count;
    for (long long& n : need) n = std::max<long long>(n, 0);
    return need;
}

// The bars of each kind left after the cuts.
std::vector<long long> stillHeld(const std::vector<Kind>& kinds, const std::vector<Cut>& cuts)
{
    std::vector<long long> held = heldOf(kinds);
    for (const Cut& c : cuts)
        if (held[c.kind] != kAll) held[c.kind] -= c.count;
    return held;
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

// Diving: fix the whole part of the relaxation's solution (or, when nothing is
// whole, one bar of its most used pattern), re-solve for what is still needed
// with a few more pricing rounds, and repeat; first-fit-decreasing cuts what is
// left when the step bound is reached or the work is spent. Nothing when what
// is left cannot be cut from the bars still held.
std::optional<std::vector<Cut>> dive(Relaxation& lp, const Pieces& p, const std::vector<Kind>& kinds, const Work& work,
                                     std::vector<Cut> fixed, std::vector<long long> need)
{
    std::vector<long long> held = stillHeld(kinds, fixed);
    const auto fix = [&](const Cut& pattern, long long times) {
        fixed.push_back({pattern.kind, pattern.parts, times});
        if (held[pattern.kind] != kAll) held[pattern.kind] -= times;
        for (const Part& part : pattern.parts)
            need[part.piece] = std::max<long long>(0, need[part.piece] - part.times * times);
    };
    for (int step = 0; step < work.limits().diveSteps && anyLeft(need) && !work.spent() && lp.feasible(); ++step) {
        work.checkCancel();
        const std::vector<double> x = lp.x();
        const std::vector<Cut>& patterns = lp.patterns();
        std::size_t most = 0;
        bool whole = false;
        for (std::size_t j = 0; j < x.size(); ++j) {
            if (const auto times = static_cast<long long>(std::floor(x[j] + 1e-9)); times > 0) {
                fix(patterns[j], times);
                whole = true;
            }
            if (x[j] > x[most]) most = j;
        }
        if (!whole) {
            if (x.empty() || x[most] <= 1e-9) break;
            fix(patterns[most], 1);
        }
        lp.setNeed(need, held);
        lp.solve(work.limits().diveRounds);
    }
    Pieces rest = p.with(need);
    const std::vector<Cut> restCuts = ffd(rest, kinds, held);
    if (anyLeft(rest.count)) return std::nullopt;
    fixed.insert(fixed.end(), restCuts.begin(), restCuts.end());
    return fixed;
}

// The stock lengths (not remnants), longest first.
std::vector<int> stockLengths(const std::vector<Kind>& kinds)
{
    std::vector<int> stock;
    for (const Kind& k : kinds)
        if (!k.remnant) stock.push_back(k.length);
    std::sort(stock.begin(), stock.end(), std::greater<>());
    stock.erase(std::unique(stock.begin(), stock.end()), stock.end());
    return stock;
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

// Centimetres of stock (not remnants) that the cuts take.
long long stockUsed(const std::vector<Cut>& cuts, const std::vector<Kind>& kinds)
{
    long long used = 0;
    for (const Cut& c : cuts)
        if (!kinds[c.kind].remnant) used += kinds[c.kind].length * c.count;
    return used;
}

// What a plan costs: its stock, then its remnants, both in cm.
std::pair<long long, long long> costOf(const std::vector<Cut>& cuts, const std::vector<Kind>& kinds)
{
    long long remnants = 0;
    for (const Cut& c : cuts)
        if (kinds[c.kind].remnant) remnants += kinds[c.kind].length * c.count;
    return {stockUsed(cuts, kinds), remnants};
}

DiameterPlan describe(const Pieces& p, const std::vector<Cut>& cuts, const std::vector<Kind>& kinds, Saw saw,
                      int keepOffcut)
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
    DiameterPlan plan;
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
    std::stable_sort(plan.patterns.begin(), plan.patterns.end(), [](const CutPattern& x, const CutPattern& y) {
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

long long pieceCount(const Pieces& p) { return std::accumulate(p.count.begin(), p.count.end(), 0LL); }

// The start of a plan: first-fit-decreasing within the counts, or best-fit
// where that places more (what first-fit-decreasing cannot place within the
// counts, best-fit may): the start that leaves less short (then takes less
// stock) is kept, and what it leaves in `left` is the shortage.
std::vector<Cut> start(Pieces& left, const std::vector<Kind>& kinds)
{
    const Pieces all = left;
    std::vector<Cut> first = ffd(left, kinds, heldOf(kinds));
    const bool counted = std::any_of(kinds.begin(), kinds.end(), [](const Kind& k) { return k.limited(); });
    if (counted && anyLeft(left.count) && pieceCount(all) <= kOneByOne) {
        Pieces other = all;
        std::vector<Cut> fit = bestFit(other, kinds);
        const auto shortLength = [](const Pieces& q) {
            long long length = 0;
            for (std::size_t i = 0; i < q.size(); ++i) length += q.length[i] * q.count[i];
            return length;
        };
        if (shortLength(other) < shortLength(left)) {
            left = std::move(other);
            first = std::move(fit);
        }
    }
    return first;
}

// The plan for pieces from the given kinds of bar. What no bar held can take,
// or what neither first-fit nor best-fit can place within the counts, is the shortage;
// the rest is planned by column generation under the counts, rounded and
// branched within them, never worse than first-fit-decreasing.
DiameterPlan plan(const std::vector<Demand>& demands, const std::vector<Kind>& kinds, Saw saw, int keepOffcut,
                  const PlanLimits& limits)
{
    Work work(limits);
    work.checkCancel();
    Pieces p = merged(demands, saw);
    if (p.size() == 0) return DiameterPlan{};
    Pieces left = p;
    std::vector<Cut> first = start(left, kinds);
    const Pieces shortage = left;
    for (std::size_t i = 0; i < p.size(); ++i) p.count[i] -= shortage.count[i];
    std::vector<Cut> best = trimmed(p, first, kinds);

    long long lowerBound = 0;
    bool exact = true;
    if (!best.empty()) {
        // Start from the first-fit patterns and one pattern per length alone in the longest bar.
        std::size_t longest = 0;
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].capacity > kinds[longest].capacity) longest = k;
        std::vector<Cut> start = best;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (p.count[i] > 0)
                start.push_back(
                    {longest, {{i, std::min<long long>(p.count[i], kinds[longest].capacity / p.takes[i])}}, 0});
        Relaxation lp(p, kinds, start, work);
        // No plan takes less stock than the pieces' length, nor than the relaxation's
        // bound less what the remnants could add to it; a relaxation optimum a hair
        // above a stock multiple must not round up past it.
        double relaxed = lp.solve(limits.pricingRounds);
        exact = lp.converged();
        for (const Kind& k : kinds)
            if (k.remnant) relaxed -= k.cost * static_cast<double>(k.held);
        const std::vector<int> stock = stockLengths(kinds);
        lowerBound = lengthBound(p, kinds);
        if (!stock.empty() && relaxed > 0)
            lowerBound = std::max(
                lowerBound, roundUpToStock(static_cast<long long>(std::ceil(relaxed * (1 - 1e-9) - 1e-6)), stock));
        const auto consider = [&](const std::vector<Cut>& cuts) {
            std::vector<Cut> plan = trimmed(p, cuts, kinds);
            if (costOf(plan, kinds) < costOf(best, kinds)) best = std::move(plan);
        };
        const auto open = [&] { return stockUsed(best, kinds) > lowerBound; };

        // Whole numbers of the relaxation's patterns, and first-fit-decreasing for what
        // they leave. Short of the bound: diving from there, then branch and bound over
        // every pattern generated, while the work lasts.
        std::vector<Cut> floored;
        const std::vector<double> x = lp.x();
        for (std::size_t j = 0; j < x.size(); ++j)
            if (const auto times = static_cast<long long>(std::floor(x[j] + 1e-9)); times > 0)
                floored.push_back({lp.patterns()[j].kind, lp.patterns()[j].parts, times});
        const std::vector<long long> rest = stillNeeded(p, floored);
        Pieces restPieces = p.with(rest);
        std::vector<Cut> withRest = floored;
        const std::vector<Cut> restCuts = ffd(restPieces, kinds, stillHeld(kinds, floored));
        withRest.insert(withRest.end(), restCuts.begin(), restCuts.end());
        if (!anyLeft(restPieces.count)) consider(withRest);
        if (open() && !work.spent()) {
            // Patterns priced for what the whole numbers leave serve both the dive and branch and bound.
            lp.setNeed(rest, stillHeld(kinds, floored));
            lp.solve(limits.pricingRounds);
            if (std::optional<std::vector<Cut>> dived = dive(lp, p, kinds, work, floored, rest)) consider(*dived);
        }
        if (open() && !work.spent()) {
            const std::vector<Cut> whole = integerCover(p, kinds, lp.patterns(), work);
            if (!whole.empty()) consider(whole);
        }
    }

    DiameterPlan plan = describe(p, best, kinds, saw, keepOffcut);
    plan.lowerBound = lowerBound;
    plan.exact = exact || plan.used == lowerBound;
    for (std::size_t i = 0; i < shortage.size(); ++i)
        if (shortage.count[i] > 0) plan.shortage.push_back({shortage.length[i], shortage.count[i]});
    return plan;
}

std::vector<YardStock> unlimited(const std::vector<int>& stock)
{
    std::vector<YardStock> bars;
    for (int s : stock)
        if (std::none_of(bars.begin(), bars.end(), [&](const YardStock& b) { return b.length == s; }))
            bars.push_back({s, std::nullopt, false});
    return bars;
}

long long pieceCount(const std::vector<Demand>& demands)
{
    long long n = 0;
    for (const Demand& d : demands) n += std::max<long long>(d.count, 0);
    return n;
}

}  // namespace

std::optional<DiameterPlan> planFromYard(const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                                         int keepOffcut, const PlanLimits& limits, int kerf)
try {
    const Saw saw{kerf};
    return plan(demands, kindsOf(yard, saw, pieceCount(demands)), saw, keepOffcut, limits);
} catch (const Cancelled&) {
    return std::nullopt;
}

std::optional<DiameterPlan> planStock(const std::vector<Demand>& demands, const std::vector<int>& stock, int keepOffcut,
                                      const PlanLimits& limits, int kerf)
{
    return planFromYard(demands, unlimited(stock), keepOffcut, limits, kerf);
}

std::vector<Demand> yardShortage(const std::vector<Demand>& demands, const std::vector<YardStock>& yard, int kerf)
{
    const Saw saw{kerf};
    Pieces left = merged(demands, saw);
    start(left, kindsOf(yard, saw, pieceCount(demands)));
    std::vector<Demand> shortage;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (left.count[i] > 0) shortage.push_back({left.length[i], left.count[i]});
    return shortage;
}

DiameterPlan firstFitDecreasingFromYard(const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                                        int keepOffcut, int kerf)
{
    const Saw saw{kerf};
    const std::vector<Kind> kinds = kindsOf(yard, saw, pieceCount(demands));
    Pieces p = merged(demands, saw);
    Pieces left = p;
    const std::vector<Cut> cuts = ffd(left, kinds, heldOf(kinds));
    for (std::size_t i = 0; i < p.size(); ++i) p.count[i] -= left.count[i];
    DiameterPlan plan = describe(p, trimmed(p, cuts, kinds), kinds, saw, keepOffcut);
    plan.lowerBound = lengthBound(p, kinds);
    plan.exact = plan.used == plan.lowerBound;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (left.count[i] > 0) plan.shortage.push_back({left.length[i], left.count[i]});
    return plan;
}

DiameterPlan firstFitDecreasing(const std::vector<Demand>& demands, const std::vector<int>& stock, int keepOffcut,
                                int kerf)
{
    return firstFitDecreasingFromYard(demands, unlimited(stock), keepOffcut, kerf);
}

}  // namespace vek
