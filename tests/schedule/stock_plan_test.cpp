#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>
#include <thread>

#include "schedule/schedule.h"
#include "outputs/schedule_columns.h"
#include "schedule/stock_plan.h"

using namespace vek;

namespace {

std::vector<Demand> pieces(std::initializer_list<int> lengths)
{
    std::vector<Demand> d;
    for (int l : lengths) d.push_back({l, 1});
    return d;
}

// The least stock that whole bars add up to and that holds the pieces' length.
long long sumBound(const std::vector<Demand>& demands, const std::vector<int>& stock)
{
    long long length = 0;
    for (const Demand& d : demands) length += d.length * d.count;
    if (stock.size() == 1) return (length + stock[0] - 1) / stock[0] * stock[0];
    const long long most = length + *std::max_element(stock.begin(), stock.end());
    std::vector<char> reach(static_cast<std::size_t>(most) + 1, 0);
    reach[0] = 1;
    for (long long x = 1; x <= most; ++x)
        for (int s : stock)
            if (x >= s && reach[static_cast<std::size_t>(x - s)]) reach[static_cast<std::size_t>(x)] = 1;
    long long x = length;
    while (!reach[static_cast<std::size_t>(x)]) ++x;
    return x;
}

// Every piece is cut exactly once, every pattern fits its stock, the sums agree.
void expectSound(const DiameterPlan& plan, const std::vector<Demand>& demands, const std::vector<int>& stock,
                 int keepOffcut)
{
    std::map<int, long long> wanted, cut, bars;
    for (const Demand& d : demands) wanted[d.length] += d.count;
    long long used = 0, kept = 0, waste = 0;
    for (const CutPattern& c : plan.patterns) {
        ASSERT_GT(c.count, 0);
        ASSERT_NE(std::find(stock.begin(), stock.end(), c.stock), stock.end());
        ASSERT_TRUE(std::is_sorted(c.pieces.rbegin(), c.pieces.rend()));
        ASSERT_FALSE(c.pieces.empty());
        ASSERT_GE(c.offcut, 0);
        ASSERT_EQ(std::accumulate(c.pieces.begin(), c.pieces.end(), 0) + c.offcut, c.stock);
        for (int p : c.pieces) cut[p] += c.count;
        bars[c.stock] += c.count;
        used += static_cast<long long>(c.stock) * c.count;
        (c.offcut >= keepOffcut ? kept : waste) += c.offcut * c.count;
    }
    EXPECT_EQ(cut, wanted);
    EXPECT_EQ(plan.used, used);
    EXPECT_EQ(plan.kept, kept);
    EXPECT_EQ(plan.waste, waste);
    long long fromBars = 0;
    for (const StockUse& u : plan.bars) {
        EXPECT_EQ(bars[u.stock], u.count);
        fromBars += u.stock * u.count;
    }
    EXPECT_EQ(fromBars, used);
    EXPECT_LE(plan.lowerBound, plan.used);
    if (!plan.patterns.empty()) EXPECT_GE(plan.lowerBound, sumBound(demands, stock));
}

}  // namespace

TEST(StockPlan, KnownOptima)
{
    const struct {
        const char* name;
        std::vector<Demand> demands;
        std::vector<int> stock;
        long long optimum;
        long long firstFit;
    } cases[] = {
        // No 1200 bar holds three pieces over 400: half the pieces, whatever their lengths add up to.
        {"two to a bar", pieces({410, 420, 430, 440, 450, 460, 470, 480, 590, 599}), {1200}, 6000, 6000},
        {"two to a bar, many", {{401, 37}, {599, 20}, {450, 18}}, {1200}, 38 * 1200, 38 * 1200},
        // First-fit-decreasing pairs 600 with 480 and needs a third bar; 600+360+240 and 480+480+240 fill two.
        {"first fit one bar worse", pieces({600, 480, 480, 360, 240, 240}), {1200}, 2400, 3600},
        {"exact fill", {{600, 5}}, {1200}, 3600, 3600},
        // Three 550s: one 600 bar each beats a 1200 bar holding two plus a 600 only in offcut, not in stock.
        {"short stock", {{550, 3}}, {1200, 600}, 1800, 1800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DiameterPlan plan = planStock(c.demands, c.stock, 100).value();
        expectSound(plan, c.demands, c.stock, 100);
        EXPECT_EQ(plan.used, c.optimum);
        EXPECT_EQ(plan.lowerBound, c.optimum);
        const DiameterPlan ffd = firstFitDecreasing(c.demands, c.stock, 100);
        expectSound(ffd, c.demands, c.stock, 100);
        EXPECT_EQ(ffd.used, c.firstFit);
    }
}

// Three pieces of a quarter to half the bar filling each bar exactly: a plan of
// that many bars exists, and proving it takes the search (a plan one bar over
// was the best found once).
TEST(StockPlan, TripletsEndOptimalAndSaySo)
{
    const std::vector<std::vector<int>> cases = {
        {430, 424, 421, 414, 413, 389, 378, 373, 366, 364, 364, 349, 347, 345, 338, 331, 327, 324,
         322, 314, 313, 312, 309, 309, 308, 299, 298, 295, 289, 285, 284, 281, 278, 278, 272, 257},
        {466, 450, 416, 397, 391, 380, 379, 374, 371, 364, 361, 360, 354, 354, 353, 353, 351, 346,
         335, 324, 311, 310, 296, 295, 293, 288, 285, 285, 283, 275, 273, 269, 267, 267, 267, 257},
        {484, 474, 463, 457, 455, 441, 412, 396, 388, 388, 386, 373, 364, 364, 363, 360, 358, 356, 354, 354,
         352, 351, 346, 345, 344, 341, 339, 334, 327, 327, 323, 321, 321, 320, 319, 315, 315, 312, 304, 303,
         302, 299, 290, 287, 284, 282, 281, 274, 273, 273, 271, 268, 263, 261, 260, 258, 258, 256, 256, 255},
    };
    for (const std::vector<int>& lengths : cases) {
        std::vector<Demand> demands;
        for (int l : lengths) demands.push_back({l, 1});
        const long long optimum = static_cast<long long>(lengths.size()) / 3 * 1000;
        SCOPED_TRACE(optimum);
        const DiameterPlan plan = planStock(demands, {1000}, 100).value();
        expectSound(plan, demands, {1000}, 100);
        EXPECT_EQ(plan.used, optimum);
        EXPECT_EQ(plan.lowerBound, optimum);
        EXPECT_TRUE(plan.optimal);
        EXPECT_EQ(plan.gap, 0);
        EXPECT_FALSE(plan.foundBy.empty());
        EXPECT_GT(firstFitDecreasing(demands, {1000}, 100).used, optimum);
    }
}

// Bars cut at random into 2 to 6 pieces, a hundred lengths and more: the
// optimum is the bars cut, and proving it takes every bar of the plan filled
// exactly (every dive of the search ended one bar above it once). Bars of
// 100,000 cm make the knapsack's table large: one pattern per table, the
// relaxation took the work before the dives could reach the second plan. Fifty
// bars of 100,000 cm give some 200 pieces and hundreds of thousands of ways to
// fill a bar exactly, too many to list: the search ended a bar above.
TEST(StockPlan, PerfectPackingsEndOptimal)
{
    const struct {
        std::vector<int> stock;
        int bars;
    } cases[] = {{{1000}, 100},  {{10000}, 100}, {{1200, 900, 600}, 100}, {{100000}, 20},
                 {{100000}, 20}, {{100000}, 50}, {{100000}, 50}};
    std::mt19937 rng(11);
    for (const auto& c : cases) {
        std::vector<Demand> demands;
        long long optimum = 0;
        for (int b = 0; b < c.bars; ++b) {
            const int bar = c.stock[rng() % c.stock.size()];
            std::vector<int> at = {0, bar};
            for (int parts = static_cast<int>(rng() % 5 + 2); static_cast<int>(at.size()) < parts + 1;)
                if (const int cut = static_cast<int>(rng() % (bar - 1) + 1);
                    std::find(at.begin(), at.end(), cut) == at.end())
                    at.push_back(cut);
            std::sort(at.begin(), at.end());
            for (std::size_t i = 1; i < at.size(); ++i) demands.push_back({at[i] - at[i - 1], 1});
            optimum += bar;
        }
        SCOPED_TRACE(optimum);
        const DiameterPlan plan = planStock(demands, c.stock, 100).value();
        expectSound(plan, demands, c.stock, 100);
        EXPECT_EQ(plan.used, optimum);
        EXPECT_TRUE(plan.optimal);
        EXPECT_EQ(plan.lowerBound, optimum);
    }
}

// A hundred bars of 10,000 cm each cut into three pieces of a quarter to half
// the bar: the optimum is the hundred bars, every one full.
namespace {
std::vector<Demand> triplets(unsigned seed)
{
    std::mt19937 rng(seed);
    std::map<int, long long> pieces;
    for (int b = 0; b < 100;) {
        const int x = static_cast<int>(rng() % 2497) + 2501, y = static_cast<int>(rng() % 2497) + 2501;
        if (const int z = 10000 - x - y; z > 2500 && z < 5000) {
            ++pieces[x], ++pieces[y], ++pieces[z];
            ++b;
        }
    }
    std::vector<Demand> demands;
    for (const auto& [length, count] : pieces) demands.push_back({length, count});
    return demands;
}
}  // namespace

// Many sets of three pieces fill a bar, but few of them belong to a plan of
// full bars; the dives ended a bar above. The exact cover takes first the
// length the fewest fills can take, and of its fills the one whose other
// pieces the fewest others take.
TEST(StockPlan, TripletsEndOptimalByExactCover)
{
    const std::vector<Demand> demands = triplets(3);
    const DiameterPlan plan = planStock(demands, {10000}, 100).value();
    expectSound(plan, demands, {10000}, 100);
    EXPECT_EQ(plan.used, 1'000'000);
    EXPECT_TRUE(plan.optimal);
    EXPECT_EQ(plan.foundBy, "exact cover");
}

// However little work the plan is given, its bound never passes the optimum:
// a cover search stopped by the work once counted as every cover tried, and
// raised the bound to 1,010,000 cm.
TEST(StockPlan, BoundNeverPassesTheOptimumWhenTheWorkRunsOut)
{
    const std::vector<Demand> demands = triplets(3);
    for (long long work = 1'000'000; work <= 64'000'000; work = work * 5 / 4) {
        SCOPED_TRACE(work);
        PlanLimits limits;
        limits.work = work;
        const DiameterPlan plan = planStock(demands, {10000}, 100, limits).value();
        expectSound(plan, demands, {10000}, 100);
        EXPECT_LE(plan.lowerBound, 1'000'000);
    }
}

// A hundred and eighteen pieces of a quarter to a half of the bar, nearly
// every length of its own: the relaxation's bound of 47 bars is the optimum,
// but the dives, bin completion and branch and bound over the priced patterns
// all end a bar above it. Balancing the bars reaches it, as branch and bound
// over arc flow does after the dives.
TEST(StockPlan, ReachesTheBoundWhereTheDivesStopABarShort)
{
    const std::vector<Demand> demands = {
        {264, 1}, {265, 1}, {268, 1}, {270, 2}, {274, 2}, {275, 1}, {285, 1}, {288, 2}, {289, 3}, {290, 1}, {297, 3},
        {298, 1}, {300, 1}, {301, 1}, {305, 1}, {306, 1}, {307, 1}, {308, 1}, {310, 1}, {313, 1}, {316, 1}, {317, 1},
        {318, 1}, {319, 2}, {321, 2}, {322, 1}, {328, 1}, {338, 1}, {340, 1}, {341, 1}, {342, 2}, {343, 2}, {345, 1},
        {346, 1}, {349, 1}, {350, 1}, {353, 2}, {355, 1}, {356, 1}, {358, 1}, {361, 2}, {369, 2}, {370, 2}, {379, 1},
        {380, 2}, {382, 1}, {383, 3}, {384, 1}, {385, 1}, {392, 2}, {393, 2}, {399, 1}, {406, 2}, {408, 1}, {413, 1},
        {418, 1}, {425, 1}, {438, 1}, {439, 1}, {441, 1}, {443, 1}, {448, 3}, {451, 2}, {453, 1}, {454, 1}, {456, 1},
        {457, 1}, {460, 1}, {466, 1}, {471, 1}, {473, 1}, {474, 2}, {475, 1}, {476, 1}, {479, 1}, {480, 1}, {481, 1},
        {484, 1}, {490, 1}, {493, 1}, {495, 1}, {496, 1}, {500, 1}, {501, 1}, {504, 2}, {507, 1}, {510, 1}, {513, 1},
        {514, 1}, {517, 1}, {518, 1}, {519, 1}};
    const DiameterPlan plan = planStock(demands, {1000}, 100).value();
    expectSound(plan, demands, {1000}, 100);
    EXPECT_EQ(plan.used, 47000);
    EXPECT_TRUE(plan.optimal);
}

TEST(Properties, RandomPieceListsArePlannedSoundlyAndDeterministically)
{
    std::mt19937 rng(17);
    const std::vector<std::vector<int>> stocks = {{1200}, {1200, 600}, {600, 1200, 900}};
    for (int round = 0; round < 60; ++round) {
        const std::vector<int>& stock = stocks[static_cast<std::size_t>(round) % stocks.size()];
        const int longest = *std::max_element(stock.begin(), stock.end());
        std::vector<Demand> demands;
        const int kinds = static_cast<int>(rng() % 12 + 1);
        for (int k = 0; k < kinds; ++k)
            demands.push_back({static_cast<int>(rng() % longest + 1),
                               static_cast<long long>(rng() % (round % 5 == 0 ? 400 : 8) + 1)});
        SCOPED_TRACE(round);
        const DiameterPlan plan = planStock(demands, stock, 100).value();
        expectSound(plan, demands, stock, 100);
        const DiameterPlan ffd = firstFitDecreasing(demands, stock, 100);
        expectSound(ffd, demands, stock, 100);
        EXPECT_LE(plan.used, ffd.used);
        EXPECT_LE(plan.used - plan.lowerBound, longest);
        EXPECT_EQ(plan.optimal, plan.used == plan.lowerBound);
        EXPECT_EQ(plan.gap, plan.used - plan.lowerBound);
        const DiameterPlan again = planStock(demands, stock, 100).value();
        EXPECT_EQ(again.patterns, plan.patterns);
        EXPECT_EQ(again.lowerBound, plan.lowerBound);
    }
}

TEST(StockPlan, HugeCountsAreStillPlanned)
{
    const std::vector<Demand> demands = {{510, 1'000'000}, {395, 700'000}, {741, 333'333}, {85, 12}};
    const DiameterPlan plan = planStock(demands, {1200}, 100).value();
    expectSound(plan, demands, {1200}, 100);
    EXPECT_LE(plan.used - plan.lowerBound, 1200);
}

// A million bars, each 450 + 400 + 350 cm to the last centimetre; first-fit
// puts the 450s two to a bar. Bin completion took a level of recursion for
// each bar and overflowed the stack 30,000 bars down: the program crashed.
TEST(StockPlan, AMillionBarsArePlannedWithoutOverflowingTheStack)
{
    const std::vector<Demand> demands = {{450, 1'000'000}, {400, 1'000'000}, {350, 1'000'000}};
    const DiameterPlan plan = planStock(demands, {1200}, 100).value();
    EXPECT_EQ(plan.used, 1'200'000'000);
    EXPECT_TRUE(plan.optimal);
}

TEST(StockPlan, PiecesLongerThanStockAreWarnedAndLeftOut)
{
    Project p;
    p.stock = {600, 1200};
    p.looseBars = {{"L1", 12, 2, 1300}, {"L2", 12, 3, 400}};
    ScheduleResult r = makeSchedule(p);
    ASSERT_TRUE(r.schedule);
    planStock(*r.schedule, StockSource{p.stock, std::nullopt, p.keepOffcut, 0});
    ASSERT_EQ(r.schedule->warnings.size(), 1u);
    EXPECT_EQ(r.schedule->warnings[0].mark, "L1");
    EXPECT_EQ(r.schedule->warnings[0].message,
              "1300 cm is longer than the longest stock bar (1200 cm): it needs a lap; left out of the stock plan");
    ASSERT_EQ(r.schedule->stockPlan->size(), 1u);
    const DiameterPlan& plan = r.schedule->stockPlan->front();
    expectSound(plan, {{400, 3}}, p.stock, p.keepOffcut);
    EXPECT_EQ(plan.used, 1200);

    Schedule longer = *makeSchedule(p).schedule;
    planStock(longer, StockSource{{1400}, std::nullopt, p.keepOffcut, 0});
    EXPECT_TRUE(longer.warnings.empty());
}

// Many distinct lengths: seconds of pricing and rounding, so a flag set just after
// the start always finds the plan still running.
std::vector<Demand> slowToPlan()
{
    std::mt19937 rng(5);
    std::vector<Demand> demands;
    for (int k = 0; k < 600; ++k)
        demands.push_back({static_cast<int>(rng() % 900 + 50), static_cast<long long>(rng() % 9 + 1)});
    return demands;
}

TEST(StockPlan, CancelledPlanGivesNoPlan)
{
    std::atomic<bool> cancel = true;
    PlanLimits limits;
    limits.cancel = &cancel;
    EXPECT_FALSE(planStock({{400, 3}}, {1200}, 100, limits));

    cancel = false;
    std::optional<DiameterPlan> plan = DiameterPlan{};
    std::thread planning([&] { plan = planStock(slowToPlan(), {1200, 600}, 100, limits); });
    cancel = true;
    planning.join();
    EXPECT_FALSE(plan);

    cancel = false;
    EXPECT_TRUE(planStock({{400, 3}}, {1200}, 100, limits));
}

TEST(StockPlan, CancelledScheduleIsLeftAsItWas)
{
    Project p;
    p.stock = {1200};
    p.looseBars = {{"L1", 12, 2, 1300}, {"L2", 12, 3, 400}};
    Schedule s = *makeSchedule(p).schedule;
    std::atomic<bool> cancel = true;
    EXPECT_FALSE(planStock(s, StockSource{p.stock, std::nullopt, p.keepOffcut, 0}, &cancel));
    EXPECT_FALSE(s.stockPlan);
    EXPECT_TRUE(s.warnings.empty());
    cancel = false;
    EXPECT_TRUE(planStock(s, StockSource{p.stock, std::nullopt, p.keepOffcut, 0}, &cancel));
    EXPECT_TRUE(s.stockPlan);
    EXPECT_EQ(s.warnings.size(), 1u);
}

// Loose bars of 3,000 lengths from stock of 1,000 m: far beyond an exact plan,
// yet planned within a budget, soundly, with the bound of the pieces'
// length and "not exact" said.
TEST(StockPlan, ProjectsBeyondTheBudgetGetTheBestHeuristicPlan)
{
    std::mt19937 rng(3);
    std::vector<Demand> demands;
    for (int k = 0; k < 3000; ++k) demands.push_back({static_cast<int>(rng() % 100000 + 1), 1});
    PlanLimits some;
    some.work = 400'000'000;
    const DiameterPlan plan = planStock(demands, {100000}, 100, some).value();
    expectSound(plan, demands, {100000}, 100);
    EXPECT_FALSE(plan.exact);
    EXPECT_FALSE(plan.optimal);
    EXPECT_LE(plan.used, firstFitDecreasing(demands, {100000}, 100).used);

    // With no budget at all: first-fit-decreasing's plan and the bound of the length.
    const std::vector<Demand> small = {{410, 7}, {620, 5}, {333, 4}};
    PlanLimits none;
    none.work = 0;
    const DiameterPlan quick = planStock(small, {1200, 1000}, 100, none).value();
    expectSound(quick, small, {1200, 1000}, 100);
    EXPECT_EQ(quick.used, firstFitDecreasing(small, {1200, 1000}, 100).used);
    EXPECT_EQ(quick.lowerBound, sumBound(small, {1200, 1000}));
    EXPECT_EQ(quick.exact, quick.used == quick.lowerBound);
    // Not proven: how far from the bound it may be, in cm and in bars of the longest stock.
    EXPECT_EQ(quick.optimal, quick.used == quick.lowerBound);
    EXPECT_EQ(quick.gap, quick.used - quick.lowerBound);
    EXPECT_EQ(quick.gapBars, (quick.gap + 1199) / 1200);
    EXPECT_EQ(quick.foundBy, "first-fit");
    // What the table, the PDF, the workbook and the Stock plan tab say of it.
    ASSERT_FALSE(quick.optimal);
    const std::string bars = std::to_string(quick.gapBars) + (quick.gapBars == 1 ? " bar" : " bars");
    EXPECT_EQ(planProof(quick), "at most " + bars + " above the best possible");
    EXPECT_NE(planSummary(quick).find("; at most " + bars + " above the best possible"), std::string::npos);
    EXPECT_EQ(planProof(planStock(small, {1200, 1000}, 100).value()), "optimal");
    EXPECT_TRUE(planStock(small, {1200, 1000}, 100).value().exact);
}

// A cut takes the saw's kerf: k pieces and an offcut take k cuts, k pieces
// filling the bar k - 1; offcuts then hold millimetres.
TEST(StockPlan, SawKerfIsTakenByEveryCut)
{
    const struct {
        const char* name;
        std::vector<Demand> demands;
        int kerf;  // mm
        long long used;
        std::vector<double> offcuts;  // of the patterns, in the plan's order
        double waste;
    } cases[] = {
        {"sheared: two halves fill a bar", {{600, 2}}, 0, 1200, {0}, 0},
        {"one cut too many for two halves", {{600, 2}}, 5, 2400, {599.5}, 1.0},
        {"three pieces fill a bar with two cuts", pieces({400, 400, 399}), 5, 1200, {0}, 1},
        {"three cuts and an offcut", pieces({400, 400, 398}), 5, 1200, {0.5}, 2},
        {"less than a kerf left is no offcut", pieces({600, 599}), 5, 1200, {0}, 1},
        {"offcut to the millimetre", pieces({500, 400}), 3, 1200, {299.4}, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DiameterPlan plan = planStock(c.demands, {1200}, 100, {}, c.kerf).value();
        EXPECT_EQ(plan.used, c.used);
        EXPECT_EQ(plan.lowerBound, c.used);
        std::vector<double> offcuts;
        for (const CutPattern& p : plan.patterns) offcuts.push_back(p.offcut);
        EXPECT_EQ(offcuts, c.offcuts);
        // Stock = pieces + kept offcuts + waste, the kerfs being waste.
        long long pieces = 0;
        for (const Demand& d : c.demands) pieces += d.length * d.count;
        EXPECT_NEAR(static_cast<double>(plan.used), static_cast<double>(pieces) + plan.kept + plan.waste, 1e-9);
    }
}

namespace {

// Loose bars of `lengths` random lengths once each in each of `diameters`,
// from stock of 1000 m: far beyond an exact plan, as the row above.
Project hardDiameters(const std::vector<int>& diameters, int lengths)
{
    Project p;
    p.stock = {100000};
    std::mt19937 rng(5);
    for (int d : diameters)
        for (int k = 0; k < lengths; ++k)
            p.looseBars.push_back(
                {"L" + std::to_string(d) + "-" + std::to_string(k), d, 1, static_cast<int>(rng() % 100000 + 1)});
    p.leastLength = 0;  // some are a few cm long: no warning of them here
    return p;
}

}  // namespace

// The planner's budget is the project's, not each diameter's: however many
// diameters cannot be proven, together they take about the budget; a diameter
// proven at once leaves the rest to the others; a warning names those not
// proven.
TEST(StockPlan, TheBudgetIsSharedOverTheDiameters)
{
    const long long budget = 300'000'000;
    Project p = hardDiameters({12, 16, 20}, 3000);
    p.looseBars.push_back({"E1", 8, 3, 400});  // Ø8: proven at once
    Schedule s = makeSchedule(p).schedule.value();
    ASSERT_TRUE(planStock(s, StockSource{p.stock, std::nullopt, p.keepOffcut, 0}, nullptr, budget));
    ASSERT_EQ(s.stockPlan->size(), 4u);
    long long work = 0;
    std::vector<int> unproven;
    for (const DiameterPlan& d : *s.stockPlan) {
        work += d.work;
        if (!d.optimal) unproven.push_back(d.diameter);
    }
    EXPECT_EQ(unproven, (std::vector<int>{12, 16, 20}));
    EXPECT_LE(work, budget + budget / 20) << "each diameter was given the budget afresh";
    EXPECT_GE(work, budget - budget / 20) << "what Ø8 did not use is left to the others";
    ASSERT_EQ(s.warnings.size(), 1u);
    EXPECT_EQ(s.warnings[0].message,
              "the stock plans of \u00d812, \u00d816 and \u00d820 are not proven optimal within the planner's "
              "budget, which the project's diameters share: each is the best plan found, and its summary says "
              "how far above the best possible it may be");

    // One hard diameter beside easy ones gets nearly the whole budget: the plan it makes alone.
    Project one = hardDiameters({16}, 3000);
    Schedule alone = makeSchedule(one).schedule.value();
    ASSERT_TRUE(planStock(alone, StockSource{one.stock, std::nullopt, one.keepOffcut, 0}, nullptr, budget));
    one.looseBars.push_back({"E1", 8, 3, 400});
    one.looseBars.push_back({"E2", 25, 2, 700});
    Schedule beside = makeSchedule(one).schedule.value();
    ASSERT_TRUE(planStock(beside, StockSource{one.stock, std::nullopt, one.keepOffcut, 0}, nullptr, budget));
    const auto of16 = [](const Schedule& x) {
        return *std::find_if(x.stockPlan->begin(), x.stockPlan->end(),
                             [](const DiameterPlan& d) { return d.diameter == 16; });
    };
    EXPECT_GE(of16(beside).work, of16(alone).work - budget / 20);
    EXPECT_LE(of16(beside).used, of16(alone).used);
    ASSERT_EQ(beside.warnings.size(), 1u);
    EXPECT_TRUE(beside.warnings[0].message.starts_with("the stock plan of \u00d816 is not proven"))
        << beside.warnings[0].message;
}
