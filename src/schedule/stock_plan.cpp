#include "schedule/stock_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <queue>

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

namespace vek {

namespace {

// Thrown where the work checks the cancel flag; planStock turns it into no plan.
struct Cancelled {};

void checkCancel(const PlanLimits& limits)
{
    if (limits.cancel && limits.cancel->load(std::memory_order_relaxed)) throw Cancelled{};
}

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

// `count` bars of `stock`, each holding a[i] pieces of length i.
struct Cut {
    int stock = 0;
    std::vector<long long> a;
    long long count = 0;
};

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

long long filled(const Pieces& p, const std::vector<long long>& a)
{
    long long sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * p.length[i];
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
    while (true) {
        std::vector<long long> a(p.size(), 0);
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
        cuts.push_back({longest, a, repeat});
    }
}

// The pattern of most dual value that fits `stock`, no piece more often than it
// is needed: a bounded knapsack over whole centimetres, counts split in powers of two.
std::vector<long long> bestPattern(const Pieces& p, const std::vector<long long>& need, const std::vector<double>& dual,
                                   int stock, double& value)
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
    value = best[static_cast<std::size_t>(stock)];
    return a;
}

// The least amount that whole stock bars can add up to and that is not below x.
long long roundUpToStock(long long x, const std::vector<int>& stock)
{
    const long long smallest = stock.back();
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
    for (std::size_t i = 0; i < c.a.size(); ++i)
        if (c.a[i] > 0) v.insert(static_cast<int>(i), static_cast<double>(c.a[i]));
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
    Relaxation(const Pieces& p, const std::vector<int>& stock, std::vector<Cut> patterns, const PlanLimits& limits)
        : p_(p), stock_(stock), limits_(limits), patterns_(std::move(patterns))
    {
        quiet(solver_);
        loadMaster(solver_, p_, patterns_, p_.count);
        solver_.initialSolve();
    }

    // Prices and re-solves for at most `rounds` rounds; returns Farley's bound on
    // the relaxation of the current demand (the duals scaled down until no
    // pattern prices out), which holds however early the pricing stops.
    double solve(int rounds)
    {
        double bound = 0;
        for (int round = 0; solver_.isProvenOptimal(); ++round) {
            checkCancel(limits_);
            const double* dual = solver_.getRowPrice();
            const std::vector<double> duals(dual, dual + p_.size());
            double worst = 1;
            std::vector<Cut> better;
            for (int s : stock_) {
                double value = 0;
                std::vector<long long> a = bestPattern(p_, need_, duals, s, value);
                worst = std::max(worst, value / s);
                if (value > s * (1 + 1e-9)) better.push_back({s, std::move(a), 0});
            }
            bound = std::max(bound, solver_.getObjValue() / worst);
            if (better.empty() || round >= rounds) break;
            for (const Cut& c : better) {
                solver_.addCol(column(c), 0, solver_.getInfinity(), c.stock);
                patterns_.push_back(c);
            }
            solver_.resolve();
        }
        return bound;
    }

    void setNeed(const std::vector<long long>& need)
    {
        need_ = need;
        for (std::size_t i = 0; i < need.size(); ++i)
            solver_.setRowLower(static_cast<int>(i), static_cast<double>(need[i]));
        solver_.resolve();
    }

    const std::vector<Cut>& patterns() const { return patterns_; }
    std::vector<double> x() const { return {solver_.getColSolution(), solver_.getColSolution() + solver_.getNumCols()}; }

private:
    const Pieces& p_;
    const std::vector<int>& stock_;
    const PlanLimits& limits_;
    std::vector<Cut> patterns_;
    std::vector<long long> need_ = p_.count;
    OsiClpSolverInterface solver_;
};

// Whole numbers of the patterns that cut at least `need`, searched within the node bound.
std::vector<Cut> integerCover(const Pieces& p, const std::vector<Cut>& patterns, const std::vector<long long>& need,
                              const PlanLimits& limits)
{
    OsiClpSolverInterface solver;
    quiet(solver);
    loadMaster(solver, p, patterns, need);
    for (int j = 0; j < solver.getNumCols(); ++j) solver.setInteger(j);
    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    model.setMaximumNodes(limits.integerNodes);
    model.setNumberThreads(0);
    CancelHandler handler(limits.cancel);
    model.passInEventHandler(&handler);
    model.branchAndBound();
    checkCancel(limits);
    const double* x = model.bestSolution();
    if (!x) return {};
    std::vector<Cut> cuts;
    for (std::size_t j = 0; j < patterns.size(); ++j) {
        const auto times = static_cast<long long>(std::llround(x[j]));
        if (times > 0) cuts.push_back({patterns[j].stock, patterns[j].a, times});
    }
    return cuts;
}

std::vector<long long> stillNeeded(const Pieces& p, const std::vector<Cut>& cuts)
{
    std::vector<long long> need = p.count;
    for (const Cut& c : cuts)
        for (std::size_t i = 0; i < p.size(); ++i) need[i] -= c.a[i] * c.count;
    for (long long& n : need) n = std::max<long long>(n, 0);
    return need;
}

// Takes out the pieces cut more often than needed (they become offcut), then
// cuts every bar from the shortest stock that holds it.
std::vector<Cut> trimmed(const Pieces& p, std::vector<Cut> cuts, const std::vector<int>& stock)
{
    for (std::size_t i = 0; i < p.size(); ++i) {
        long long surplus = -p.count[i];
        for (const Cut& c : cuts) surplus += c.a[i] * c.count;
        for (std::size_t j = 0; j < cuts.size() && surplus > 0; ++j) {
            while (cuts[j].a[i] > 0 && surplus > 0) {
                const long long bars = std::min(cuts[j].count, surplus);
                if (bars < cuts[j].count) {
                    Cut rest = cuts[j];
                    rest.count -= bars;
                    cuts[j].count = bars;
                    cuts.push_back(rest);
                }
                --cuts[j].a[i];
                surplus -= bars;
            }
        }
    }
    for (Cut& c : cuts) c.stock = shortestHolding(filled(p, c.a), stock);
    std::erase_if(cuts, [](const Cut& c) { return c.count == 0 || std::all_of(c.a.begin(), c.a.end(), [](long long n) { return n == 0; }); });
    return cuts;
}

// Diving: fix the whole part of the relaxation's solution (or, when nothing is
// whole, one bar of its most used pattern), re-solve for what is still needed
// with a few more pricing rounds, and repeat; first-fit-decreasing cuts what is
// left when the step bound is reached.
std::vector<Cut> dive(Relaxation& lp, const Pieces& p, const std::vector<int>& stock, const PlanLimits& limits,
                      std::vector<Cut> fixed, std::vector<long long> need)
{
    const auto fix = [&](const Cut& pattern, long long times) {
        fixed.push_back({pattern.stock, pattern.a, times});
        for (std::size_t i = 0; i < need.size(); ++i) need[i] = std::max<long long>(0, need[i] - pattern.a[i] * times);
    };
    const auto needed = [&] { return std::any_of(need.begin(), need.end(), [](long long n) { return n > 0; }); };
    for (int step = 0; step < limits.diveSteps && needed(); ++step) {
        checkCancel(limits);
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
        lp.solve(limits.diveRounds);
    }
    const std::vector<Cut> rest = ffd(Pieces{p.length, need}, stock);
    fixed.insert(fixed.end(), rest.begin(), rest.end());
    return fixed;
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
        for (std::size_t i = 0; i < p.size(); ++i) pieces.insert(pieces.end(), static_cast<std::size_t>(c.a[i]), p.length[i]);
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

}  // namespace

DiameterPlan firstFitDecreasing(const std::vector<Demand>& demands, const std::vector<int>& stock, int keepOffcut)
{
    const Pieces p = merged(demands);
    const std::vector<int> lengths = descending(stock);
    DiameterPlan plan = describe(p, trimmed(p, ffd(p, lengths), lengths), keepOffcut);
    plan.lowerBound = 0;
    return plan;
}

std::optional<DiameterPlan> planStock(const std::vector<Demand>& demands, const std::vector<int>& stock,
                                      int keepOffcut, const PlanLimits& limits)
try {
    checkCancel(limits);
    const Pieces p = merged(demands);
    if (p.size() == 0) return DiameterPlan{};
    const std::vector<int> lengths = descending(stock);
    std::vector<Cut> best = trimmed(p, ffd(p, lengths), lengths);

    // Start from the first-fit patterns and one pattern per length alone in the longest stock.
    std::vector<Cut> start = best;
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::vector<long long> a(p.size(), 0);
        a[i] = std::min<long long>(p.count[i], lengths.front() / p.length[i]);
        start.push_back({lengths.front(), a, 0});
    }
    Relaxation lp(p, lengths, start, limits);
    // A relaxation optimum a hair above a stock multiple must not round up past it.
    const double relaxed = lp.solve(limits.pricingRounds);
    const long long lowerBound = roundUpToStock(static_cast<long long>(std::ceil(relaxed * (1 - 1e-9) - 1e-6)), lengths);
    const auto consider = [&](const std::vector<Cut>& cuts) {
        std::vector<Cut> plan = trimmed(p, cuts, lengths);
        if (stockUsed(plan) < stockUsed(best)) best = std::move(plan);
    };

    // Whole numbers of the relaxation's patterns, and first-fit-decreasing for what
    // they leave. Short of the bound: diving from there, then branch and bound over
    // every pattern generated.
    std::vector<Cut> floored;
    const std::vector<double> x = lp.x();
    for (std::size_t j = 0; j < x.size(); ++j)
        if (const auto times = static_cast<long long>(std::floor(x[j] + 1e-9)); times > 0)
            floored.push_back({lp.patterns()[j].stock, lp.patterns()[j].a, times});
    const std::vector<long long> rest = stillNeeded(p, floored);
    std::vector<Cut> withRest = floored;
    const std::vector<Cut> restCuts = ffd(Pieces{p.length, rest}, lengths);
    withRest.insert(withRest.end(), restCuts.begin(), restCuts.end());
    consider(withRest);
    if (stockUsed(best) > lowerBound) {
        // Patterns priced for what the whole numbers leave serve both the dive and branch and bound.
        lp.setNeed(rest);
        lp.solve(limits.pricingRounds);
        consider(dive(lp, p, lengths, limits, floored, rest));
    }
    if (stockUsed(best) > lowerBound) {
        const std::vector<Cut> whole = integerCover(p, lp.patterns(), p.count, limits);
        if (!whole.empty()) consider(whole);
    }

    DiameterPlan plan = describe(p, best, keepOffcut);
    plan.lowerBound = lowerBound;
    return plan;
} catch (const Cancelled&) {
    return std::nullopt;
}

}  // namespace vek
