#include "schedule/stock_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <queue>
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
    CbcAction event(CbcEvent) override
    {
        return cancel_ && cancel_->load(std::memory_order_relaxed) ? stop : noAction;
    }
    CbcEventHandler* clone() const override { return new CancelHandler(*this); }

private:
    const std::atomic<bool>* cancel_;
};

// Distinct piece lengths, longest first, with how many of each are needed.
struct Pieces {
    std::vector<int> length;
    std::vector<long long> count;

    std::size_t size() const { return length.size(); }
};

// `times` pieces of the piece length numbered `piece`.
struct Part {
    std::size_t piece = 0;
    long long times = 0;
};

// `count` bars of `stock`, each holding its parts (by piece number, longest
// first); a bar holds few of many lengths, so only those are kept.
struct Cut {
    int stock = 0;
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

Pieces merged(const std::vector<Demand>& demands)
{
    std::map<int, long long, std::greater<>> byLength;
    for (const Demand& d : demands)
        if (d.count > 0) byLength[d.length] += d.count;
    Pieces p;
    for (const auto& [length, count] : byLength) {
        p.length.push_back(length);
        p.count.push_back(count);
    }
    return p;
}

long long filled(const Pieces& p, const std::vector<Part>& parts)
{
    long long sum = 0;
    for (const Part& part : parts) sum += part.times * p.length[part.piece];
    return sum;
}

// Stock lengths longest first.
std::vector<int> descending(std::vector<int> stock)
{
    std::sort(stock.begin(), stock.end(), std::greater<>());
    stock.erase(std::unique(stock.begin(), stock.end()), stock.end());
    return stock;
}

int shortestHolding(long long content, const std::vector<int>& stock)
{
    int best = stock.front();
    for (int s : stock)
        if (s >= content) best = s;
    return best;
}

// First-fit-decreasing filled one bar at a time: a bar takes the longest pieces
// that still fit, which is exactly where first-fit-decreasing puts them. A bar's
// fill repeats while every piece of it is still wanted as often.
std::vector<Cut> ffd(Pieces p, const std::vector<int>& stock)
{
    std::vector<Cut> cuts;
    const int longest = stock.front();
    std::vector<long long> a(p.size(), 0);
    while (true) {
        long long space = longest;
        for (std::size_t i = 0; i < p.size(); ++i) {
            a[i] = std::min(p.count[i], space / p.length[i]);
            space -= a[i] * p.length[i];
        }
        long long repeat = std::numeric_limits<long long>::max();
        for (std::size_t i = 0; i < p.size(); ++i)
            if (a[i] > 0) repeat = std::min(repeat, p.count[i] / a[i]);
        if (repeat == std::numeric_limits<long long>::max()) return cuts;
        for (std::size_t i = 0; i < p.size(); ++i) p.count[i] -= a[i] * repeat;
        cuts.push_back({longest, sparse(a), repeat});
    }
}

// A pattern for one stock length, its worth at the duals, and the most that any
// pattern of that length can be worth (the same when the search was complete).
struct Priced {
    int stock = 0;
    std::vector<Part> parts;
    double value = 0;
    double most = 0;
};

// The knapsack over whole centimetres keeps a table of lots x centimetres: used
// while that stays this small, otherwise the pieces are searched.
constexpr long long kTableCells = 1 << 25;
// Search steps of one pricing by branch and bound.
constexpr long long kSearchSteps = 4'000'000;

// The pattern of most dual value that fits `stock`, no piece more often than it
// is needed: a bounded knapsack over whole centimetres, counts split in powers
// of two. Empty when the table would be larger than kTableCells.
std::optional<Priced> tabulated(const Pieces& p, const std::vector<long long>& need, const std::vector<double>& dual,
                                int stock, Work& work)
{
    struct Lot {
        std::size_t piece;
        long long times;
    };
    std::vector<Lot> lots;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (dual[i] <= 0 || need[i] <= 0) continue;
        long long left = std::min<long long>(need[i], stock / p.length[i]);
        for (long long k = 1; left > 0; k *= 2) {
            const long long t = std::min(k, left);
            lots.push_back({i, t});
            left -= t;
        }
    }
    const std::size_t width = static_cast<std::size_t>(stock) + 1;
    if (static_cast<long long>(lots.size()) * static_cast<long long>(width) > kTableCells) return std::nullopt;
    work.take(static_cast<long long>(lots.size() * width) + static_cast<long long>(p.size()));
    std::vector<double> best(width, 0.0);
    std::vector<char> taken(lots.size() * width, 0);
    for (std::size_t l = 0; l < lots.size(); ++l) {
        const long long w = lots[l].times * p.length[lots[l].piece];
        const double v = static_cast<double>(lots[l].times) * dual[lots[l].piece];
        for (long long c = stock; c >= w; --c) {
            const double with = best[static_cast<std::size_t>(c - w)] + v;
            if (with > best[static_cast<std::size_t>(c)] + 1e-12) {
                best[static_cast<std::size_t>(c)] = with;
                taken[l * width + static_cast<std::size_t>(c)] = 1;
            }
        }
    }
    std::vector<long long> a(p.size(), 0);
    long long c = stock;
    for (std::size_t l = lots.size(); l-- > 0;) {
        if (!taken[l * width + static_cast<std::size_t>(c)]) continue;
        a[lots[l].piece] += lots[l].times;
        c -= lots[l].times * p.length[lots[l].piece];
    }
    const double value = best[static_cast<std::size_t>(stock)];
    return Priced{stock, sparse(a), value, value};
}

// The same knapsack by branch and bound over the distinct lengths, the best
// worth per centimetre first, each node bounded by filling what is left with
// fractions (Dantzig's bound): memory follows the number of lengths only. A
// search cut short by its steps keeps its best pattern and the root's bound.
class Search {
public:
    Search(const Pieces& p, const std::vector<long long>& need, const std::vector<double>& dual, int stock,
           long long steps)
        : stock_(stock), steps_(steps)
    {
        for (std::size_t i = 0; i < p.size(); ++i)
            if (dual[i] > 0 && need[i] > 0 && p.length[i] <= stock)
                items_.push_back({i, p.length[i], dual[i], std::min<long long>(need[i], stock / p.length[i])});
        std::stable_sort(items_.begin(), items_.end(), [](const Item& x, const Item& y) {
            return x.value * static_cast<double>(y.length) > y.value * static_cast<double>(x.length);
        });
        at_.assign(items_.size(), 0);
        best_ = at_;
    }

    Priced run()
    {
        const double root = bound(0, stock_);
        // A pattern halfway from its stock to the root's bound is good enough
        // to price with; only proving that none prices out needs the whole search.
        enough_ = root > stock_ * (1 + 1e-9) ? (stock_ + root) / 2 : root + 1;
        go(0, stock_, 0);
        std::vector<Part> parts;
        for (std::size_t k = 0; k < items_.size(); ++k)
            if (best_[k] > 0) parts.push_back({items_[k].piece, best_[k]});
        std::sort(parts.begin(), parts.end(), [](const Part& x, const Part& y) { return x.piece < y.piece; });
        return {stock_, parts, value_, complete_ ? value_ : std::max(value_, root)};
    }

    long long used() const { return used_; }

private:
    struct Item {
        std::size_t piece;
        long long length;
        double value;
        long long most;
    };

    double bound(std::size_t k, long long space)
    {
        double b = 0;
        for (; k < items_.size() && space > 0; ++k) {
            ++used_;
            const Item& item = items_[k];
            const long long take = std::min(item.most, space / item.length);
            b += static_cast<double>(take) * item.value;
            space -= take * item.length;
            if (take < item.most) return b + item.value * static_cast<double>(space) / static_cast<double>(item.length);
        }
        return b;
    }

    void go(std::size_t k, long long space, double value)
    {
        if (used_ > steps_ || value_ >= enough_) {
            complete_ = false;
            return;
        }
        for (++used_; k < items_.size() && items_[k].length > space; ++k) ++used_;
        if (value > value_ + 1e-12) {
            value_ = value;
            best_ = at_;
            used_ += static_cast<long long>(at_.size());
        }
        if (k == items_.size() || value + bound(k, space) <= value_ + 1e-9) return;
        const Item& item = items_[k];
        for (long long t = std::min(item.most, space / item.length); t >= 0 && complete_; --t) {
            at_[k] = t;
            go(k + 1, space - t * item.length, value + static_cast<double>(t) * item.value);
        }
        at_[k] = 0;
    }

    int stock_;
    long long steps_;
    std::vector<Item> items_;
    std::vector<long long> at_, best_;
    double value_ = 0;
    double enough_ = 0;
    long long used_ = 0;
    bool complete_ = true;
};

// The best pattern of each stock length at the duals.
std::vector<Priced> price(const Pieces& p, const std::vector<long long>& need, const std::vector<double>& dual,
                          const std::vector<int>& stock, Work& work)
{
    std::vector<Priced> priced;
    for (int s : stock) {
        if (std::optional<Priced> t = tabulated(p, need, dual, s, work)) {
            priced.push_back(std::move(*t));
            continue;
        }
        Search search(p, need, dual, s, std::min(work.left(), kSearchSteps));
        priced.push_back(search.run());
        work.take(3 * search.used());  // a search step costs about three knapsack cells
    }
    return priced;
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

CoinPackedVector column(const Cut& c)
{
    CoinPackedVector v;
    for (const Part& part : c.parts) v.insert(static_cast<int>(part.piece), static_cast<double>(part.times));
    return v;
}

// The master problem: least stock over the patterns, every piece cut at least as often as needed.
void loadMaster(OsiClpSolverInterface& solver, const Pieces& p, const std::vector<Cut>& patterns,
                const std::vector<long long>& need)
{
    CoinPackedMatrix matrix(true, 0, 0);
    matrix.setDimensions(static_cast<int>(p.size()), 0);
    std::vector<double> cost, colLower, colUpper, rowLower, rowUpper;
    for (const Cut& c : patterns) {
        matrix.appendCol(column(c));
        cost.push_back(c.stock);
        colLower.push_back(0);
        colUpper.push_back(solver.getInfinity());
    }
    for (long long n : need) {
        rowLower.push_back(static_cast<double>(n));
        rowUpper.push_back(solver.getInfinity());
    }
    solver.loadProblem(matrix, colLower.data(), colUpper.data(), cost.data(), rowLower.data(), rowUpper.data());
}

// The linear relaxation, grown by column generation: a pattern joins whenever
// the knapsack finds one whose pieces are worth more, at the duals, than its stock.
class Relaxation {
public:
    Relaxation(const Pieces& p, const std::vector<int>& stock, std::vector<Cut> patterns, Work& work)
        : p_(p), stock_(stock), work_(work), patterns_(std::move(patterns))
    {
        quiet(solver_);
        loadMaster(solver_, p_, patterns_, p_.count);
        counted([this] { solver_.initialSolve(); });
    }

    // Prices and re-solves for at most `rounds` rounds while the work lasts;
    // returns Farley's bound on the relaxation of the current demand (the duals
    // scaled down until no pattern can price out), which holds however early
    // the pricing stops.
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
            for (Priced& c : price(p_, need_, duals, stock_, work_)) {
                worst = std::max(worst, c.most / c.stock);
                complete = complete && c.most <= c.value;
                if (c.value > c.stock * (1 + 1e-9)) better.push_back({c.stock, std::move(c.parts), 0});
            }
            bound = std::max(bound, solver_.getObjValue() / worst);
            converged_ = better.empty() && complete;
            if (better.empty() || round >= rounds || work_.spent()) break;
            for (const Cut& c : better) {
                solver_.addCol(column(c), 0, solver_.getInfinity(), c.stock);
                patterns_.push_back(c);
            }
            counted([this] { solver_.resolve(); });
        }
        return bound;
    }

    // Whether the last solve proved the relaxation's optimum: no pattern prices out.
    bool converged() const { return converged_; }

    void setNeed(const std::vector<long long>& need)
    {
        need_ = need;
        for (std::size_t i = 0; i < need.size(); ++i)
            solver_.setRowLower(static_cast<int>(i), static_cast<double>(need[i]));
        counted([this] { solver_.resolve(); });
    }

    const std::vector<Cut>& patterns() const { return patterns_; }
    std::vector<double> x() const { return {solver_.getColSolution(), solver_.getColSolution() + solver_.getNumCols()}; }

private:
    // A simplex solve within the work left (a solve cut short is not optimal,
    // which ends the pricing), its cost taken from the work.
    template <class Solve>
    void counted(Solve solve)
    {
        const long long rows = static_cast<long long>(p_.size()) + 1;
        solver_.setIntParam(OsiMaxNumIteration,
                            static_cast<int>(std::clamp<long long>(work_.left() / rows / 10, 1, std::numeric_limits<int>::max())));
        solve();
        // A re-solve costs about as much as a thousand knapsack cells for every row and column.
        const long long size = rows + solver_.getNumCols();
        work_.take(size * 1000 + static_cast<long long>(solver_.getIterationCount()) * rows * 10);
    }

    const Pieces& p_;
    const std::vector<int>& stock_;
    Work& work_;
    std::vector<Cut> patterns_;
    std::vector<long long> need_ = p_.count;
    bool converged_ = false;
    OsiClpSolverInterface solver_;
};

// Branch and bound keeps to problems of at most this many rows x patterns.
constexpr long long kIntegerCells = 4'000'000;

// Whole numbers of the patterns that cut at least `need`, searched within the node bound.
std::vector<Cut> integerCover(const Pieces& p, const std::vector<Cut>& patterns, const std::vector<long long>& need,
                              Work& work)
{
    if (static_cast<long long>(p.size()) * static_cast<long long>(patterns.size()) > kIntegerCells) return {};
    OsiClpSolverInterface solver;
    quiet(solver);
    loadMaster(solver, p, patterns, need);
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
    const long long rows = static_cast<long long>(p.size()) + 1;
    work.take((model.getNodeCount() + 1LL) * (rows + static_cast<long long>(patterns.size())) * 1000 +
              model.getIterationCount() * rows * 10LL);
    const double* x = model.bestSolution();
    if (!x) return {};
    std::vector<Cut> cuts;
    for (std::size_t j = 0; j < patterns.size(); ++j) {
        const auto times = static_cast<long long>(std::llround(x[j]));
        if (times > 0) cuts.push_back({patterns[j].stock, patterns[j].parts, times});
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

// Takes out the pieces cut more often than needed (they become offcut), then
// cuts every bar from the shortest stock that holds it.
std::vector<Cut> trimmed(const Pieces& p, std::vector<Cut> cuts, const std::vector<int>& stock)
{
    std::vector<long long> surplus(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) surplus[i] = -p.count[i];
    for (const Cut& c : cuts)
        for (const Part& part : c.parts) surplus[part.piece] += part.times * c.count;
    for (std::size_t i = 0; i < p.size(); ++i) {
        for (std::size_t j = 0; j < cuts.size() && surplus[i] > 0; ++j) {
            const auto part = [&] {
                return std::find_if(cuts[j].parts.begin(), cuts[j].parts.end(), [&](const Part& x) { return x.piece == i; });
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
    for (Cut& c : cuts) {
        std::erase_if(c.parts, [](const Part& x) { return x.times == 0; });
        c.stock = shortestHolding(filled(p, c.parts), stock);
    }
    std::erase_if(cuts, [](const Cut& c) { return c.count == 0 || c.parts.empty(); });
    return cuts;
}

// Diving: fix the whole part of the relaxation's solution (or, when nothing is
// whole, one bar of its most used pattern), re-solve for what is still needed
// with a few more pricing rounds, and repeat; first-fit-decreasing cuts what is
// left when the step bound is reached or the work is spent.
std::vector<Cut> dive(Relaxation& lp, const Pieces& p, const std::vector<int>& stock, const Work& work,
                      std::vector<Cut> fixed, std::vector<long long> need)
{
    const auto fix = [&](const Cut& pattern, long long times) {
        fixed.push_back({pattern.stock, pattern.parts, times});
        for (const Part& part : pattern.parts)
            need[part.piece] = std::max<long long>(0, need[part.piece] - part.times * times);
    };
    const auto needed = [&] { return std::any_of(need.begin(), need.end(), [](long long n) { return n > 0; }); };
    for (int step = 0; step < work.limits().diveSteps && needed() && !work.spent(); ++step) {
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
        lp.setNeed(need);
        lp.solve(work.limits().diveRounds);
    }
    const std::vector<Cut> rest = ffd(Pieces{p.length, need}, stock);
    fixed.insert(fixed.end(), rest.begin(), rest.end());
    return fixed;
}

// No plan uses less stock than the pieces' length, rounded up to what whole stock bars add up to.
long long lengthBound(const Pieces& p, const std::vector<int>& stock)
{
    long long length = 0;
    for (std::size_t i = 0; i < p.size(); ++i) length += p.length[i] * p.count[i];
    return roundUpToStock(length, stock);
}

long long stockUsed(const std::vector<Cut>& cuts)
{
    long long used = 0;
    for (const Cut& c : cuts) used += c.stock * c.count;
    return used;
}

DiameterPlan describe(const Pieces& p, const std::vector<Cut>& cuts, int keepOffcut)
{
    std::map<std::pair<int, std::vector<int>>, long long> patterns;
    for (const Cut& c : cuts) {
        std::vector<int> pieces;
        for (const Part& part : c.parts)
            pieces.insert(pieces.end(), static_cast<std::size_t>(part.times), p.length[part.piece]);
        patterns[{c.stock, pieces}] += c.count;
    }
    DiameterPlan plan;
    std::map<int, long long, std::greater<>> bars;
    for (const auto& [key, count] : patterns) {
        const auto& [stock, pieces] = key;
        long long content = 0;
        for (int piece : pieces) content += piece;
        const int offcut = static_cast<int>(stock - content);
        plan.patterns.push_back({stock, count, pieces, offcut});
        bars[stock] += count;
        plan.used += static_cast<long long>(stock) * count;
        (offcut >= keepOffcut ? plan.kept : plan.waste) += offcut * count;
    }
    // Most-used patterns first, then longer stock, then longer pieces.
    std::stable_sort(plan.patterns.begin(), plan.patterns.end(), [](const CutPattern& x, const CutPattern& y) {
        if (x.count != y.count) return x.count > y.count;
        if (x.stock != y.stock) return x.stock > y.stock;
        return x.pieces > y.pieces;
    });
    for (const auto& [stock, count] : bars) plan.bars.push_back({stock, count});
    plan.wastePercent = plan.used > 0 ? 100.0 * static_cast<double>(plan.waste) / static_cast<double>(plan.used) : 0;
    return plan;
}

// First-fit-decreasing into at most `bars` bars of `length`: each bar takes the
// longest pieces left that still fit, a fill repeating while the pieces last.
void fillBars(Pieces& left, int length, long long bars, std::vector<Cut>& cuts)
{
    std::vector<long long> a(left.size(), 0);
    while (bars > 0) {
        long long space = length;
        for (std::size_t i = 0; i < left.size(); ++i) {
            a[i] = std::min(left.count[i], space / left.length[i]);
            space -= a[i] * left.length[i];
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
        cuts.push_back({length, sparse(a), repeat});
        bars -= repeat;
    }
}

// Patterns and bars of several partial plans of one diameter as one plan.
DiameterPlan joined(std::vector<DiameterPlan> parts)
{
    DiameterPlan plan;
    for (DiameterPlan& part : parts) {
        plan.patterns.insert(plan.patterns.end(), part.patterns.begin(), part.patterns.end());
        plan.bars.insert(plan.bars.end(), part.bars.begin(), part.bars.end());
        plan.used += part.used;
        plan.kept += part.kept;
        plan.waste += part.waste;
    }
    plan.wastePercent = plan.used > 0 ? 100.0 * static_cast<double>(plan.waste) / static_cast<double>(plan.used) : 0;
    return plan;
}

DiameterPlan asRemnants(DiameterPlan plan)
{
    for (CutPattern& c : plan.patterns) c.remnant = true;
    for (StockUse& u : plan.bars) u.remnant = true;
    return plan;
}

std::vector<Demand> demandsOf(const Pieces& p)
{
    std::vector<Demand> d;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p.count[i] > 0) d.push_back({p.length[i], p.count[i]});
    return d;
}

}  // namespace

std::optional<DiameterPlan> planFromYard(const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                                         int keepOffcut, const PlanLimits& limits)
try {
    Work(limits).checkCancel();
    const Pieces p = merged(demands);
    if (p.size() == 0) return DiameterPlan{};
    constexpr long long kAll = std::numeric_limits<long long>::max();
    std::vector<YardStock> remnants, kinds;
    for (const YardStock& y : yard) (y.offcut ? remnants : kinds).push_back(y);
    const auto longestFirst = [](const YardStock& x, const YardStock& y) { return x.length > y.length; };
    std::stable_sort(remnants.begin(), remnants.end(), longestFirst);
    std::stable_sort(kinds.begin(), kinds.end(), longestFirst);

    Pieces left = p;
    std::vector<Cut> fromRemnants;
    for (const YardStock& r : remnants) fillBars(left, r.length, r.count.value_or(kAll), fromRemnants);
    std::vector<DiameterPlan> parts = {asRemnants(describe(p, fromRemnants, keepOffcut))};

    // What no bar of stock holds is short; the rest is cut from stock.
    Pieces shortage{p.length, std::vector<long long>(p.size(), 0)};
    const int longest = kinds.empty() ? 0 : kinds.front().length;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p.length[i] > longest) std::swap(shortage.count[i], left.count[i]);
    std::vector<int> lengths;
    for (const YardStock& k : kinds) lengths.push_back(k.length);
    if (std::any_of(left.count.begin(), left.count.end(), [](long long n) { return n > 0; })) {
        std::optional<DiameterPlan> free = planStock(demandsOf(left), lengths, keepOffcut, limits);
        if (!free) return std::nullopt;
        const auto withinCounts = [&] {
            for (const StockUse& u : free->bars)
                for (const YardStock& k : kinds)
                    if (k.length == u.stock && k.count && u.count > *k.count) return false;
            return true;
        };
        if (withinCounts()) {
            parts.push_back(std::move(*free));
        } else {
            // Bars of the longest kind still held, each then cut from the shortest kind held that holds it.
            std::vector<long long> held;
            for (const YardStock& k : kinds) held.push_back(k.count.value_or(kAll));
            std::vector<Cut> cuts;
            std::vector<long long> a(p.size(), 0);
            while (std::any_of(left.count.begin(), left.count.end(), [](long long n) { return n > 0; })) {
                const auto open = std::find_if(held.begin(), held.end(), [](long long n) { return n > 0; });
                const std::size_t widest = static_cast<std::size_t>(open - held.begin());
                long long space = open == held.end() ? 0 : kinds[widest].length;
                bool any = false;
                for (std::size_t i = 0; i < p.size(); ++i) {
                    a[i] = std::min(left.count[i], space / p.length[i]);
                    space -= a[i] * p.length[i];
                    any = any || a[i] > 0;
                }
                if (!any) {
                    // Nothing left fits a bar still held: the rest is short.
                    for (std::size_t i = 0; i < p.size(); ++i) shortage.count[i] += std::exchange(left.count[i], 0);
                    break;
                }
                const long long content = kinds[widest].length - space;
                std::size_t kind = widest;
                for (std::size_t k = widest; k < kinds.size(); ++k)
                    if (held[k] > 0 && kinds[k].length >= content) kind = k;
                long long repeat = held[kind];
                for (std::size_t i = 0; i < p.size(); ++i)
                    if (a[i] > 0) repeat = std::min(repeat, left.count[i] / a[i]);
                for (std::size_t i = 0; i < p.size(); ++i) left.count[i] -= a[i] * repeat;
                held[kind] -= repeat;
                cuts.push_back({kinds[kind].length, sparse(a), repeat});
            }
            parts.push_back(describe(p, cuts, keepOffcut));
        }
    }
    DiameterPlan plan = joined(std::move(parts));
    plan.shortage = demandsOf(shortage);
    // No plan cuts its pieces from less than their length, in whole bars of the yard's lengths.
    Pieces cut = p;
    for (std::size_t i = 0; i < p.size(); ++i) cut.count[i] -= shortage.count[i];
    std::vector<int> all = lengths;
    for (const YardStock& r : remnants) all.push_back(r.length);
    plan.lowerBound = all.empty() ? 0 : lengthBound(cut, descending(all));
    plan.exact = plan.used == plan.lowerBound;
    return plan;
} catch (const Cancelled&) {
    return std::nullopt;
}

DiameterPlan firstFitDecreasing(const std::vector<Demand>& demands, const std::vector<int>& stock, int keepOffcut)
{
    const Pieces p = merged(demands);
    const std::vector<int> lengths = descending(stock);
    DiameterPlan plan = describe(p, trimmed(p, ffd(p, lengths), lengths), keepOffcut);
    plan.lowerBound = p.size() ? lengthBound(p, lengths) : 0;
    plan.exact = plan.used == plan.lowerBound;
    return plan;
}

std::optional<DiameterPlan> planStock(const std::vector<Demand>& demands, const std::vector<int>& stock,
                                      int keepOffcut, const PlanLimits& limits)
try {
    Work work(limits);
    work.checkCancel();
    const Pieces p = merged(demands);
    if (p.size() == 0) return DiameterPlan{};
    const std::vector<int> lengths = descending(stock);
    std::vector<Cut> best = trimmed(p, ffd(p, lengths), lengths);

    // Start from the first-fit patterns and one pattern per length alone in the longest stock.
    std::vector<Cut> start = best;
    for (std::size_t i = 0; i < p.size(); ++i)
        start.push_back({lengths.front(), {{i, std::min<long long>(p.count[i], lengths.front() / p.length[i])}}, 0});
    Relaxation lp(p, lengths, start, work);
    // No plan uses less stock than the pieces' length, nor than the relaxation's
    // bound; a relaxation optimum a hair above a stock multiple must not round up past it.
    const double relaxed = lp.solve(limits.pricingRounds);
    const bool exact = lp.converged();
    const long long lowerBound =
        std::max(lengthBound(p, lengths),
                 roundUpToStock(static_cast<long long>(std::ceil(relaxed * (1 - 1e-9) - 1e-6)), lengths));
    const auto consider = [&](const std::vector<Cut>& cuts) {
        std::vector<Cut> plan = trimmed(p, cuts, lengths);
        if (stockUsed(plan) < stockUsed(best)) best = std::move(plan);
    };

    // Whole numbers of the relaxation's patterns, and first-fit-decreasing for what
    // they leave. Short of the bound: diving from there, then branch and bound over
    // every pattern generated, while the work lasts.
    std::vector<Cut> floored;
    const std::vector<double> x = lp.x();
    for (std::size_t j = 0; j < x.size(); ++j)
        if (const auto times = static_cast<long long>(std::floor(x[j] + 1e-9)); times > 0)
            floored.push_back({lp.patterns()[j].stock, lp.patterns()[j].parts, times});
    const std::vector<long long> rest = stillNeeded(p, floored);
    std::vector<Cut> withRest = floored;
    const std::vector<Cut> restCuts = ffd(Pieces{p.length, rest}, lengths);
    withRest.insert(withRest.end(), restCuts.begin(), restCuts.end());
    consider(withRest);
    if (stockUsed(best) > lowerBound && !work.spent()) {
        // Patterns priced for what the whole numbers leave serve both the dive and branch and bound.
        lp.setNeed(rest);
        lp.solve(limits.pricingRounds);
        consider(dive(lp, p, lengths, work, floored, rest));
    }
    if (stockUsed(best) > lowerBound && !work.spent()) {
        const std::vector<Cut> whole = integerCover(p, lp.patterns(), p.count, work);
        if (!whole.empty()) consider(whole);
    }

    DiameterPlan plan = describe(p, best, keepOffcut);
    plan.lowerBound = lowerBound;
    plan.exact = exact || plan.used == lowerBound;
    return plan;
} catch (const Cancelled&) {
    return std::nullopt;
}

}  // namespace vek
