// The stock planner against instance families whose optimum is known by
// construction (or, for small ones, by trying every cut): per family the share
// of plans that reach the optimum, the worst excess, processor time, and the
// stage that found the plan, beside first-fit-decreasing. Not a test: run it
// by hand (`./build/bench/vek_planner_bench`); `--csv FILE` writes the rows,
// `--beside FILE` prints the rows of another run (another planner) beside them,
// `--family WORD` runs only the families whose name holds WORD, `--work N`
// plans with a work budget of N in place of the default, `--plans FILE` writes
// each plan's stock beside the optimum (and the remnants it cuts), to compare
// two planners plan by plan.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "schedule/stock_plan.h"

using namespace vek;

namespace {

struct Instance {
    std::vector<Demand> demands;
    std::vector<YardStock> yard;
    int kerf = 0;
    long long optimum = 0;  // cm of stock
};

struct Family {
    std::string name;
    int unit = 0;  // cm of the bar that the excess is counted in
    std::vector<Instance> instances;
};

using Rng = std::mt19937;

int between(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

std::vector<Demand> demandsOf(const std::vector<int>& pieces)
{
    std::map<int, long long> byLength;
    for (int p : pieces) ++byLength[p];
    std::vector<Demand> d;
    for (const auto& [length, count] : byLength) d.push_back({length, count});
    return d;
}

// `bar` cut at random into `parts` pieces of at least one cm, `kerfCm` cm lost at each inner cut.
std::vector<int> cutInto(Rng& rng, int bar, int parts, int kerfCm)
{
    const int length = bar - kerfCm * (parts - 1);
    std::vector<int> at = {0, length};
    while (static_cast<int>(at.size()) < parts + 1) {
        const int c = between(rng, 1, length - 1);
        if (std::find(at.begin(), at.end(), c) == at.end()) at.push_back(c);
    }
    std::sort(at.begin(), at.end());
    std::vector<int> pieces;
    for (std::size_t i = 1; i < at.size(); ++i) pieces.push_back(at[i] - at[i - 1]);
    return pieces;
}

// Bars of the given lengths each cut into 2 to 6 pieces: the optimum is the bars cut.
Instance perfect(Rng& rng, const std::vector<int>& lengths, int bars, int kerf)
{
    Instance in;
    in.kerf = kerf;
    std::vector<int> pieces;
    for (int b = 0; b < bars; ++b) {
        const int bar = lengths[static_cast<std::size_t>(between(rng, 0, static_cast<int>(lengths.size()) - 1))];
        const int parts = between(rng, 2, std::min(6, bar / 2));
        // A kerf in mm: one cm kept for each inner cut, so that the pieces still fit.
        for (int p : cutInto(rng, bar, parts, kerf ? 1 : 0)) pieces.push_back(p);
        in.optimum += bar;
    }
    in.demands = demandsOf(pieces);
    for (int l : lengths) in.yard.push_back({l, std::nullopt, false});
    return in;
}

// `bars` bars each cut into three pieces from lo to hi cm, leaving up to
// `slackMost` cm of each bar over; the optimum is the bars.
Instance threeToABar(Rng& rng, int bar, int bars, int lo, int hi, int slackMost)
{
    Instance in;
    std::vector<int> pieces;
    for (int b = 0; b < bars; ++b) {
        for (;;) {
            const int x = between(rng, lo, hi);
            const int y = between(rng, lo, hi);
            const int z = bar - x - y - (slackMost > 0 ? between(rng, 0, slackMost) : 0);
            if (z >= lo && z <= hi) {
                pieces.insert(pieces.end(), {x, y, z});
                break;
            }
        }
    }
    in.demands = demandsOf(pieces);
    in.yard = {{bar, std::nullopt, false}};
    in.optimum = static_cast<long long>(bar) * bars;
    return in;
}

// Triplets: three pieces of a quarter to half the bar filling each bar exactly.
Instance triplets(Rng& rng, int bar, int bars) { return threeToABar(rng, bar, bars, bar / 4 + 1, bar / 2 - 1, 0); }

// About 500 pieces of 25 to 40 % of the bar, three to a bar with a little left
// over in each, less than a bar in all: the optimum is the bars.
Instance fewPerBar(Rng& rng, int bar, int bars)
{
    return threeToABar(rng, bar, bars, bar * 25 / 100, bar * 40 / 100, std::max(0, (bar - 1) / bars));
}

// A perfect packing from a yard: the bars cut are held in number with a few
// more, some of them remnants; the optimum is the stock bars cut.
Instance perfectYard(Rng& rng, int bars, int kerf)
{
    const std::vector<int> stock = {1400, 1200, 600};
    Instance in;
    in.kerf = kerf;
    std::map<std::pair<int, bool>, long long> cut;
    std::vector<int> pieces;
    for (int b = 0; b < bars; ++b) {
        const bool remnant = between(rng, 0, 4) == 0;
        const int bar = remnant ? between(rng, 150, 900) : stock[static_cast<std::size_t>(between(rng, 0, 2))];
        for (int p : cutInto(rng, bar, between(rng, 2, 5), kerf ? 1 : 0)) pieces.push_back(p);
        ++cut[{bar, remnant}];
        if (!remnant) in.optimum += bar;
    }
    for (const auto& [key, count] : cut)
        in.yard.push_back(
            {key.first, std::optional<long long>(count + (key.second ? 0 : between(rng, 0, 2))), key.second});
    in.demands = demandsOf(pieces);
    return in;
}

// The least stock that cuts the pieces from the yard, by trying every cut.
long long leastStock(const std::vector<int>& sorted, const std::vector<YardStock>& yard, int kerf)
{
    struct Bar {
        long long space;
    };
    std::vector<Bar> bars;
    std::vector<long long> held;
    for (const YardStock& y : yard) held.push_back(y.count.value_or(static_cast<long long>(sorted.size())));
    long long best = std::numeric_limits<long long>::max();
    const std::function<void(std::size_t, long long)> place = [&](std::size_t i, long long stock) {
        if (stock >= best) return;
        if (i == sorted.size()) {
            best = stock;
            return;
        }
        const long long takes = sorted[i] * 10LL + kerf;
        // By index: the placing below adds bars.
        for (std::size_t j = 0; j < bars.size(); ++j)
            if (bars[j].space >= takes) {
                bars[j].space -= takes;
                place(i + 1, stock);
                bars[j].space += takes;
            }
        for (std::size_t k = 0; k < yard.size(); ++k) {
            if (held[k] == 0 || yard[k].length * 10LL + kerf < takes) continue;
            --held[k];
            bars.push_back({yard[k].length * 10LL + kerf - takes});
            place(i + 1, stock + (yard[k].offcut ? 0 : yard[k].length));
            bars.pop_back();
            ++held[k];
        }
    };
    place(0, 0);
    return best;
}

// A handful of pieces from a small yard of stock in number and remnants,
// sheared or sawn: the optimum by trying every cut.
std::optional<Instance> smallYard(Rng& rng)
{
    Instance in;
    in.kerf = between(rng, 0, 1) ? 4 : 0;
    in.yard = {{600, std::optional<long long>(between(rng, 1, 3)), false},
               {400, between(rng, 0, 2) ? std::nullopt : std::optional<long long>(between(rng, 1, 4)), false}};
    for (int r = between(rng, 0, 2); r > 0; --r)
        in.yard.push_back({between(rng, 200, 500), std::optional<long long>(between(rng, 1, 2)), true});
    std::vector<int> pieces;
    for (int k = between(rng, 4, 9); k > 0; --k) pieces.push_back(between(rng, 20, 400));
    std::sort(pieces.begin(), pieces.end(), std::greater<>());
    in.optimum = leastStock(pieces, in.yard, in.kerf);
    if (in.optimum == std::numeric_limits<long long>::max()) return std::nullopt;
    in.demands = demandsOf(pieces);
    return in;
}

std::vector<Family> families()
{
    std::vector<Family> out;
    const auto add = [&](std::string name, int unit, int count,
                         const std::function<std::optional<Instance>(Rng&)>& make) {
        Family f{std::move(name), unit, {}};
        Rng rng(static_cast<unsigned>(std::hash<std::string>{}(f.name) & 0xffffffu));
        while (static_cast<int>(f.instances.size()) < count)
            if (std::optional<Instance> in = make(rng)) f.instances.push_back(std::move(*in));
        out.push_back(std::move(f));
    };
    add("perfect, stock 150, 50 bars", 150, 20, [](Rng& r) { return perfect(r, {150}, 50, 0); });
    add("perfect, stock 1000, 20 bars", 1000, 20, [](Rng& r) { return perfect(r, {1000}, 20, 0); });
    add("perfect, stock 10000, 20 bars", 10000, 20, [](Rng& r) { return perfect(r, {10000}, 20, 0); });
    add("perfect, stock 100000, 20 bars", 100000, 20, [](Rng& r) { return perfect(r, {100000}, 20, 0); });
    add("perfect, stock 1000, 100 bars", 1000, 20, [](Rng& r) { return perfect(r, {1000}, 100, 0); });
    add("perfect, stock 10000, 100 bars", 10000, 20, [](Rng& r) { return perfect(r, {10000}, 100, 0); });
    add("perfect, stock 100000, 50 bars", 100000, 10, [](Rng& r) { return perfect(r, {100000}, 50, 0); });
    add("perfect, stock 1200/900/600, 100 bars", 1200, 20, [](Rng& r) { return perfect(r, {1200, 900, 600}, 100, 0); });
    add("perfect, stock 1200, kerf 4 mm, 60 bars", 1200, 20, [](Rng& r) { return perfect(r, {1200}, 60, 4); });
    add("triplets, stock 1000, 33 bars", 1000, 20, [](Rng& r) { return triplets(r, 1000, 33); });
    add("triplets, stock 1000, 167 bars", 1000, 20, [](Rng& r) { return triplets(r, 1000, 167); });
    add("triplets, stock 10000, 100 bars", 10000, 10, [](Rng& r) { return triplets(r, 10000, 100); });
    add("500 pieces of 25-40 %, stock 1000", 1000, 20, [](Rng& r) { return fewPerBar(r, 1000, 167); });
    add("500 pieces of 25-40 %, stock 10000", 10000, 10, [](Rng& r) { return fewPerBar(r, 10000, 167); });
    add("500 pieces of 25-40 %, stock 100000", 100000, 5, [](Rng& r) { return fewPerBar(r, 100000, 167); });
    add("yard: counts and remnants, 60 bars", 1200, 20, [](Rng& r) { return perfectYard(r, 60, 0); });
    add("yard: counts and remnants, kerf 3 mm", 1200, 20, [](Rng& r) { return perfectYard(r, 60, 3); });
    add("small yards, tried exhaustively", 600, 100, [](Rng& r) { return smallYard(r); });
    return out;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Row {
    std::string family;
    int instances = 0;
    double optimalPercent = 0;
    double worstBars = 0;
    double cpuMean = 0, cpuMax = 0;
    std::string foundBy;
    int leftShort = 0;  // plans that leave pieces short
    double ffdOptimalPercent = 0;
    double ffdWorstBars = 0;
};

Row run(const Family& f, const PlanLimits& limits, std::FILE* plans)
{
    Row row;
    row.family = f.name;
    row.instances = static_cast<int>(f.instances.size());
    int optimal = 0, ffdOptimal = 0;
    long long worst = 0, ffdWorst = 0;
    double cpu = 0;
    std::map<std::string, int> by;
    for (const Instance& in : f.instances) {
        const double t0 = cpuSeconds();
        const DiameterPlan plan = planFromYard(in.demands, in.yard, 100, limits, in.kerf).value();
        const double t = cpuSeconds() - t0;
        cpu += t;
        if (plans) {
            long long remnants = 0;  // cm of remnants cut: of plans of as much stock, the fewer the better
            for (const StockUse& u : plan.bars)
                if (u.remnant) remnants += u.stock * u.count;
            std::fprintf(plans, "%s;%zu;%lld;%lld;%zu;%lld\n", f.name.c_str(),
                         static_cast<std::size_t>(&in - f.instances.data()), plan.used, in.optimum,
                         plan.shortage.size(), remnants);
        }
        row.cpuMax = std::max(row.cpuMax, t);
        // Pieces the start of the plan cannot place within the counts are left short:
        // such a plan is not the optimum, and its stock is not compared.
        if (!plan.shortage.empty()) {
            ++row.leftShort;
            continue;
        }
        if (plan.used < in.optimum)
            std::fprintf(stderr, "%s: below the optimum: %lld < %lld\n", f.name.c_str(), plan.used, in.optimum);
        optimal += plan.used == in.optimum;
        worst = std::max(worst, plan.used - in.optimum);
#ifndef VEK_PLANNER_BASELINE
        ++by[plan.foundBy];
#endif
        const DiameterPlan ffd = firstFitDecreasingFromYard(in.demands, in.yard, 100, in.kerf);
        // A first-fit plan within the counts may leave pieces short: neither optimal nor counted in the excess.
        if (ffd.shortage.empty()) {
            ffdOptimal += ffd.used == in.optimum;
            ffdWorst = std::max(ffdWorst, ffd.used - in.optimum);
        }
    }
    const double n = row.instances;
    row.optimalPercent = 100.0 * optimal / n;
    row.worstBars = static_cast<double>(worst) / f.unit;
    row.cpuMean = cpu / n;
    row.ffdOptimalPercent = 100.0 * ffdOptimal / n;
    row.ffdWorstBars = static_cast<double>(ffdWorst) / f.unit;
    for (const auto& [stage, count] : by)
        row.foundBy += (row.foundBy.empty() ? "" : " ") + stage + " " + std::to_string(count);
    if (row.leftShort) row.foundBy += "; " + std::to_string(row.leftShort) + " left pieces short";
    return row;
}

std::map<std::string, Row> readRows(const char* path)
{
    std::map<std::string, Row> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream s(line);
        Row r;
        std::string field;
        std::getline(s, r.family, ';');
        s >> r.instances;
        s.ignore();
        s >> r.optimalPercent;
        s.ignore();
        s >> r.worstBars;
        s.ignore();
        s >> r.cpuMean;
        s.ignore();
        s >> r.cpuMax;
        rows[r.family] = r;
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* csv = nullptr;
    const char* beside = nullptr;
    const char* only = nullptr;
    const char* plansPath = nullptr;
    PlanLimits limits;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--csv"))
            csv = argv[i + 1];
        else if (!std::strcmp(argv[i], "--beside"))
            beside = argv[i + 1];
        else if (!std::strcmp(argv[i], "--family"))
            only = argv[i + 1];
        else if (!std::strcmp(argv[i], "--plans"))
            plansPath = argv[i + 1];
#ifndef VEK_PLANNER_BASELINE
        else if (!std::strcmp(argv[i], "--work"))
            limits.work = std::atoll(argv[i + 1]);
#endif
    }
    const std::map<std::string, Row> other = beside ? readRows(beside) : std::map<std::string, Row>{};
    std::FILE* out = csv ? std::fopen(csv, "w") : nullptr;
    std::FILE* plans = plansPath ? std::fopen(plansPath, "w") : nullptr;
    std::printf(
        "| family | n | optimal | worst excess (bars) | CPU mean / max (s) | found by | first-fit-decreasing: optimal, "
        "worst |%s\n",
        beside ? " other planner: optimal, worst, CPU mean / max |" : "");
    std::printf("|---|---|---|---|---|---|---|%s\n", beside ? "---|" : "");
    int all = 0;
    double optimal = 0, cpuMax = 0;
    for (const Family& f : families()) {
        if (only && f.name.find(only) == std::string::npos) continue;
        const Row r = run(f, limits, plans);
        all += r.instances;
        optimal += r.optimalPercent * r.instances / 100;
        cpuMax = std::max(cpuMax, r.cpuMax);
        std::printf("| %s | %d | %.0f %% | %g | %.3f / %.3f | %s | %.0f %%, %g |", r.family.c_str(), r.instances,
                    r.optimalPercent, r.worstBars, r.cpuMean, r.cpuMax, r.foundBy.c_str(), r.ffdOptimalPercent,
                    r.ffdWorstBars);
        if (beside) {
            if (const auto it = other.find(r.family); it != other.end())
                std::printf(" %.0f %%, %g, %.3f / %.3f |", it->second.optimalPercent, it->second.worstBars,
                            it->second.cpuMean, it->second.cpuMax);
            else
                std::printf(" |");
        }
        std::printf("\n");
        std::fflush(stdout);
        if (out)
            std::fprintf(out, "%s;%d;%g;%g;%g;%g\n", r.family.c_str(), r.instances, r.optimalPercent, r.worstBars,
                         r.cpuMean, r.cpuMax);
    }
    std::printf("\nAll: %d instances, %.1f %% optimal, at most %.2f s of CPU each\n", all, 100.0 * optimal / all,
                cpuMax);
    if (out) std::fclose(out);
    if (plans) std::fclose(plans);
}
