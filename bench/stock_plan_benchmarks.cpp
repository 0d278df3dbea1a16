// The stock planner on random realistic floors: the pieces of one diameter from
// random scheduled beams, cut from 12 m stock (and from 12 m and 6 m), and from a yard.
// Counters: stock used above the lower bound, in stock bars of the longest
// length, for the planner and for first-fit-decreasing alone. Then a project
// of many diameters beyond an exact plan, and last a floor planned from yards
// of 100,000 and 800,000 kinds of bar (a 50 MB file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>

#include "details/solution.h"
#include "random_floor.h"
#include "schedule/schedule.h"
#include "schedule/stock_plan.h"
#include "details/bent/length_query.h"

using namespace vek;

namespace {

// `pieces` pieces from random beams of one to seven spans of 3 to 8 m, every
// detail, two or three bars of each role: the lengths a floor's schedule holds.
std::vector<Demand> randomFloor(unsigned seed, long long pieces)
{
    std::mt19937 rng(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::map<int, long long> byLength;
    long long n = 0;
    while (n < pieces) {
        const int detail = pick(1, 6);
        BeamTexts t = BeamTexts::defaults(pick(1, 7));
        for (auto& span : t.spans) span = std::to_string(pick(60, 160) * 5);
        const SolveResult r = solveBeam(t, detail, false);
        std::vector<int> lengths;
        for (const Bar& b : r.solution->bars) lengths.push_back(static_cast<int>(b.cut));
        if (r.solution->bent)
            for (int bay = 1; bay <= r.solution->spanCount; ++bay)
                lengths.push_back(bentBarTotal(*r.solution->bent, bay, false).value_or(0));
        for (int length : lengths) {
            if (length <= 0 || length > 1200 || n >= pieces) continue;
            const int bars = std::min<long long>(pick(2, 3), pieces - n);
            byLength[length] += bars;
            n += bars;
        }
    }
    std::vector<Demand> demands;
    for (const auto& [length, count] : byLength) demands.push_back({length, count});
    return demands;
}

std::vector<int> stockOf(int which) { return which == 0 ? std::vector<int>{1200} : std::vector<int>{1200, 600}; }

void planStockFloor(benchmark::State& state)
{
    const std::vector<Demand> demands = randomFloor(1, state.range(0));
    const std::vector<int> stock = stockOf(static_cast<int>(state.range(1)));
    DiameterPlan plan;
    for (auto _ : state) benchmark::DoNotOptimize(plan = planStock(demands, stock, 100).value());
    const DiameterPlan ffd = firstFitDecreasing(demands, stock, 100);
    state.counters["planOverBound"] = static_cast<double>(plan.used - plan.lowerBound) / 1200;
    state.counters["ffdOverBound"] = static_cast<double>(ffd.used - plan.lowerBound) / 1200;
}
BENCHMARK(planStockFloor)
    ->ArgsProduct({{200, 1000, 5000}, {0, 1}})
    ->ArgNames({"pieces", "shortStock"})
    ->Unit(benchmark::kMillisecond);

void firstFitFloor(benchmark::State& state)
{
    const std::vector<Demand> demands = randomFloor(1, state.range(0));
    const std::vector<int> stock = stockOf(static_cast<int>(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(firstFitDecreasing(demands, stock, 100));
}
BENCHMARK(firstFitFloor)->ArgsProduct({{200, 1000, 5000}, {0, 1}})->ArgNames({"pieces", "shortStock"});

// 100 random floors of 1,000 pieces: how often the plan meets the lower bound,
// and the largest excess, for the planner and for first-fit-decreasing.
void planQuality(benchmark::State& state)
{
    const std::vector<int> stock = stockOf(static_cast<int>(state.range(0)));
    int atBound = 0, ffdAtBound = 0;
    long long worst = 0, ffdWorst = 0;
    for (auto _ : state) {
        for (unsigned seed = 100; seed < 200; ++seed) {
            const std::vector<Demand> demands = randomFloor(seed, 1000);
            const DiameterPlan plan = planStock(demands, stock, 100).value();
            const DiameterPlan ffd = firstFitDecreasing(demands, stock, 100);
            atBound += plan.used == plan.lowerBound;
            ffdAtBound += ffd.used == plan.lowerBound;
            worst = std::max(worst, plan.used - plan.lowerBound);
            ffdWorst = std::max(ffdWorst, ffd.used - plan.lowerBound);
        }
    }
    state.counters["planAtBoundPercent"] = atBound;
    state.counters["ffdAtBoundPercent"] = ffdAtBound;
    state.counters["planWorstOverBound"] = static_cast<double>(worst);
    state.counters["ffdWorstOverBound"] = static_cast<double>(ffdWorst);
}
BENCHMARK(planQuality)->Arg(0)->Arg(1)->ArgName("shortStock")->Iterations(1)->Unit(benchmark::kMillisecond);

// A yard: 5,000 pieces of one diameter from three stock lengths held in
// number (half the pieces' length in 12 m bars, three tenths in 14 m, four
// tenths in 6 m) and 50 remnants of 1.5 to 9 m, sheared or sawn (kerf in mm).
// Counters: stock over the bound under the counts, in 12 m bars, and pieces
// left uncut, for the planner and for first-fit-decreasing within the counts;
// remnants cut.
void planFromYardFloor(benchmark::State& state)
{
    const std::vector<Demand> demands = randomFloor(1, 5000);
    long long length = 0;
    for (const Demand& d : demands) length += d.length * d.count;
    std::vector<YardStock> yard = {
        {1200, length / 2 / 1200, false}, {1400, length * 3 / 10 / 1400, false}, {600, length * 4 / 10 / 600, false}};
    std::mt19937 rng(7);
    for (int r = 0; r < 50; ++r) yard.push_back({150 + 15 * r, static_cast<long long>(rng() % 2 + 1), true});
    const int kerf = static_cast<int>(state.range(0));
    DiameterPlan plan;
    for (auto _ : state) benchmark::DoNotOptimize(plan = planFromYard(demands, yard, 100, {}, kerf).value());
    const DiameterPlan ffd = firstFitDecreasingFromYard(demands, yard, 100, kerf);
    const auto pieces = [](const std::vector<Demand>& d) {
        long long n = 0;
        for (const Demand& x : d) n += x.count;
        return static_cast<double>(n);
    };
    state.counters["planOverBound"] = static_cast<double>(plan.used - plan.lowerBound) / 1200;
    state.counters["remnantsCutMetres"] = static_cast<double>(plan.remnants) / 100;
    state.counters["planShortPieces"] = pieces(plan.shortage);
    // First-fit-decreasing spends the long bars on short pieces and leaves long ones uncut.
    state.counters["ffdShortPieces"] = pieces(ffd.shortage);
    state.counters["ffdOverBound"] = static_cast<double>(ffd.used - plan.lowerBound) / 1200;
}
BENCHMARK(planFromYardFloor)->Arg(0)->Arg(3)->ArgName("kerf")->Unit(benchmark::kMillisecond);

// The worst case the reader lets through: loose bars of many lengths, each once,
// cut from stock of 1,000 m. The planner stops at its work budget.
void planManyLengths(benchmark::State& state)
{
    std::mt19937 rng(3);
    std::vector<Demand> demands;
    for (long long k = 0; k < state.range(0); ++k) demands.push_back({static_cast<int>(rng() % 100000 + 1), 1});
    DiameterPlan plan;
    for (auto _ : state) benchmark::DoNotOptimize(plan = planStock(demands, {100000}, 100).value());
    const DiameterPlan ffd = firstFitDecreasing(demands, {100000}, 100);
    state.counters["planOverBound"] = static_cast<double>(plan.used - plan.lowerBound) / 100000;
    state.counters["ffdOverBound"] = static_cast<double>(ffd.used - plan.lowerBound) / 100000;
    state.counters["exact"] = plan.exact;
}
BENCHMARK(planManyLengths)->Arg(3000)->Arg(5000)->ArgName("lengths")->Iterations(1)->Unit(benchmark::kMillisecond);

// A project of `range(0)` such diameters, 3,000 lengths once each in each, as
// loose bars from stock of 1,000 m, scheduled and planned: the planner's
// budget is the project's, so the time stays about one budget's however many
// diameters cannot be proven. Counters: the diameters not proven optimal, and
// the work the plans took together, in budgets.
void planManyHardDiameters(benchmark::State& state)
{
    Project project;
    project.stock = {100000};
    std::mt19937 rng(3);
    for (long long d = 0; d < state.range(0); ++d)
        for (int k = 0; k < 3000; ++k)
            project.looseBars.push_back({"L" + std::to_string(d) + "-" + std::to_string(k),
                                         kBarDiameters[static_cast<std::size_t>(d)], 1,
                                         static_cast<int>(rng() % 100000 + 1)});
    Schedule s;
    for (auto _ : state) {
        s = *makeSchedule(project).schedule;
        planStock(s, StockSource{project.stock, std::nullopt, project.keepOffcut, 0});
        benchmark::DoNotOptimize(s);
    }
    long long work = 0;
    int unproven = 0;
    for (const DiameterPlan& plan : *s.stockPlan) {
        work += plan.work;
        unproven += !plan.optimal;
    }
    state.counters["unproven"] = unproven;
    state.counters["budgets"] = static_cast<double>(work) / static_cast<double>(PlanLimits{}.work);
}
BENCHMARK(planManyHardDiameters)
    ->Arg(1)
    ->Arg(5)
    ->Arg(15)
    ->ArgName("diameters")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// A yard of `entries` kinds of bar, as one grows when every take keeps its
// offcuts: for every bar diameter 6 m and 12 m stock held without count, then
// stock and remnants of every length from 1 m up as far as the entries reach
// (34 m for 100,000, 285 m for 850,000: a 50 MB file), the stock held 1 to 20 times and each
// remnant 1 to 3 times; in no order.
Yard largeYard(long long entries)
{
    std::mt19937 rng(11);
    const auto diameters = static_cast<long long>(kBarDiameters.size());
    Yard yard;
    for (long long i = 0; i < entries; ++i) {
        const int diameter = kBarDiameters[static_cast<std::size_t>(i % diameters)];
        if (i < 2 * diameters) {
            yard.bars.push_back({diameter, i < diameters ? 600 : 1200, std::nullopt, false});
            continue;
        }
        const long long j = i - 2 * diameters;
        const bool offcut = j / diameters % 2 == 1;
        int length = 100 + static_cast<int>(j / (2 * diameters));
        if (!offcut) length += (length >= 600) + (length + 1 >= 1200);
        yard.bars.push_back({diameter, length, static_cast<long long>(rng() % (offcut ? 3 : 20) + 1), offcut});
    }
    std::shuffle(yard.bars.begin(), yard.bars.end(), rng);
    return yard;
}

// A floor of 200 seven-span members in six diameters (about 8,000 pieces)
// scheduled and planned from a large yard, as `vek-schedule floor.vek --yard`
// does once the yard is read (readLargeYard times the reading).
void planFromLargeYard(benchmark::State& state)
{
    const Yard yard = largeYard(state.range(0));
    const Project project = test::regularFloor(200);
    Schedule s;
    for (auto _ : state) {
        s = *makeSchedule(project, LongestStock(yard)).schedule;
        planStock(s, StockSource{{}, yard, project.keepOffcut, project.kerf}, nullptr);
        benchmark::DoNotOptimize(s);
    }
    long long pieces = 0, shortPieces = 0, overBound = 0, remnants = 0;
    int exact = 0;
    for (const ScheduleRow& row : s.rows) pieces += row.total;
    for (const DiameterPlan& plan : *s.stockPlan) {
        for (const Demand& d : plan.shortage) shortPieces += d.count;
        overBound += plan.used - plan.lowerBound;
        remnants += plan.remnants;
        exact += plan.exact;
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["shortPieces"] = static_cast<double>(shortPieces);
    // Stock over the bound and remnants cut, in metres over all diameters; diameters planned exactly.
    state.counters["overBoundMetres"] = static_cast<double>(overBound) / 100;
    state.counters["remnantMetres"] = static_cast<double>(remnants) / 100;
    state.counters["exactDiameters"] = exact;
    state.counters["yardMB"] = static_cast<double>(writeYard(yard).size()) / 1e6;
}
BENCHMARK(planFromLargeYard)
    ->Arg(30)
    ->Arg(100000)
    ->Arg(850000)
    ->ArgName("entries")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void readLargeYard(benchmark::State& state)
{
    const std::string text = writeYard(largeYard(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(readYard(text));
}
BENCHMARK(readLargeYard)->Arg(100000)->Arg(850000)->ArgName("entries")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
