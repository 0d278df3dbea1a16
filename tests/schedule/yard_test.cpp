#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>

#include "cli/schedule_cli.h"
#include "schedule/schedule.h"
#include "outputs/schedule_text.h"
#include "project/yard.h"
#include "schedule/yard_take.h"

using namespace vek;

TEST(Yard, FileRoundTripsAndRefusesWholeWithThePlace)
{
    const std::string text = R"({"format": "vek-yard", "version": 1, "bars": [
        {"diameter": 16, "length": 1200, "count": null},
        {"diameter": 16, "length": 600, "count": 40},
        {"diameter": 16, "length": 347, "count": 2, "offcut": true}]})";
    const YardRead read = readYard(text);
    ASSERT_TRUE(read.yard) << read.error;
    ASSERT_EQ(read.yard->bars.size(), 3u);
    EXPECT_FALSE(read.yard->bars[0].count);
    EXPECT_EQ(read.yard->bars[1].count, 40);
    EXPECT_TRUE(read.yard->bars[2].offcut);
    EXPECT_EQ(readYard(writeYard(*read.yard)).yard, read.yard);

    const struct {
        const char* bars;
        const char* error;
    } refused[] = {
        {R"([{"diameter": 16, "length": 600, "count": 4}, {"diameter": 16, "length": 600, "count": 2}])",
         "bars[1]: gives the bars of Ø16, 600 cm a second time"},
        {R"([{"diameter": 16, "length": 0, "count": 4}])", "bars[0].length: 0 is out of range"},
        {R"([{"diameter": 16, "length": 600, "count": 0}])", "bars[0].count: 0 is out of range"},
        {R"([{"diameter": 15, "length": 600, "count": 1}])", "bars[0].diameter: 15 is not a bar diameter"},
        {R"([{"diameter": 16, "length": 600}])", "bars[0].count: is missing"},
        {R"([{"diameter": 16, "length": 600, "count": 1, "offcut": 1}])", "bars[0].offcut: must be true or false"},
        {R"([{"diameter": 16, "length": 600, "count": null, "offcut": true}])",
         "bars[0].count: remnants (offcut: true) need a count, not null"},
        {R"([{"diameter": 16, "length": 600, "cuont": 3}])", "bars[0].cuont: is not a key of this format"},
    };
    for (const auto& c : refused) {
        const YardRead r = readYard(std::string(R"({"format": "vek-yard", "version": 1, "bars": )") + c.bars + "}");
        EXPECT_FALSE(r.yard) << c.bars;
        EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error) << r.error;
    }
    for (
        const auto& [head, error] : std::vector<std::pair<std::string, std::string>>{
            {R"("version": 4)", "version: 4 is not a version this Vek reads (1 to 3)"},
            {R"("version": 1, "takes": [])", "takes: is a key of version 2: the file says version 1"},
            {R"("version": 2, "takes": [{"project": "A", "file": "a.vek", "time": "t", "out": [], "in": [{"diameter": 16, "length": 300, "count": 1}]}])",
             "takes[0].in[0].offcut: must be true: only remnants are kept by a take"},
            {R"("version": 2, "takes": [{"id": "t-1", "project": "A", "file": "a.vek", "time": "t", "out": [], "in": []}])",
             "takes[0].id: is a key of version 3: the file says version 2"},
            {R"("version": 3, "takes": [{"id": "t-1", "project": "A", "file": "a.vek", "path": "/a.vek", "time": "t", "out": [], "in": []},
                {"id": "t-1", "project": "B", "file": "b.vek", "path": "/b.vek", "time": "t", "out": [], "in": []}])",
             "takes[1].id: \"t-1\" is the id of an earlier take"},
            {R"("version": 3, "takes": [{"id": "", "project": "A", "file": "a.vek", "path": "/a.vek", "time": "t", "out": [], "in": []}])",
             "takes[0].id: must be 1 to 64 characters"},
        }) {
        const YardRead r = readYard(R"({"format": "vek-yard", )" + head + R"(, "bars": []})");
        EXPECT_EQ(r.error, error);
    }
    // Same length and diameter as stock and as remnants are two entries.
    EXPECT_TRUE(readYard(R"({"format": "vek-yard", "version": 1, "bars": [{"diameter": 16, "length": 600, "count": 1},
        {"diameter": 16, "length": 600, "count": 1, "offcut": true}]})")
                    .yard);
}

namespace {

// Every piece is cut once or named short, no bar over its length (its pieces
// and the cuts between them), no kind over its count, and no bar of stock cut
// whose pieces a remnant left over would hold.
void expectWithinYard(const DiameterPlan& plan, const std::vector<Demand>& demands, const std::vector<YardStock>& yard,
                      int kerf = 0)
{
    std::map<int, long long> wanted, cut;
    for (const Demand& d : demands) wanted[d.length] += d.count;
    std::map<std::pair<int, bool>, long long> used;
    for (const CutPattern& c : plan.patterns) {
        long long content = 0;
        for (int p : c.pieces) {
            cut[p] += c.count;
            content += p * 10;
        }
        const long long cuts = static_cast<long long>(c.pieces.size()) - 1;
        ASSERT_LE(content + cuts * kerf, c.stock * 10LL);
        ASSERT_NEAR(c.offcut, std::max(0.0, c.stock - content / 10.0 - (cuts + 1) * kerf / 10.0), 1e-9);
        used[{c.stock, c.remnant}] += c.count;
    }
    for (const Demand& d : plan.shortage) cut[d.length] += d.count;
    EXPECT_EQ(cut, wanted);
    for (const auto& [kind, count] : used) {
        const auto y = std::find_if(yard.begin(), yard.end(), [&](const YardStock& s) {
            return s.length == kind.first && s.offcut == kind.second;
        });
        ASSERT_NE(y, yard.end());
        if (y->count) EXPECT_LE(count, *y->count);
    }
    for (const CutPattern& c : plan.patterns) {
        if (c.remnant) continue;
        long long content = 0;
        for (int p : c.pieces) content += p * 10;
        content += (static_cast<long long>(c.pieces.size()) - 1) * kerf;
        for (const YardStock& r : yard) {
            const long long all = r.count.value_or(0);
            if (r.offcut && r.length * 10LL >= content)
                EXPECT_GE(used[std::pair(r.length, true)], all)
                    << "a remnant of " << r.length << " left over holds the pieces of a stock bar of " << c.stock;
        }
    }
    EXPECT_LE(plan.lowerBound, plan.used);
}

// The least stock (not remnants) that cuts every piece from the yard, by trying
// every bar for every piece: for a handful of pieces.
long long leastStock(std::vector<int> pieces, const std::vector<YardStock>& yard, int kerf)
{
    std::sort(pieces.begin(), pieces.end(), std::greater<>());
    struct Bar {
        std::size_t kind;
        long long space;  // mm, with one kerf more than the bar
    };
    std::vector<Bar> bars;
    std::vector<long long> held;
    for (const YardStock& y : yard) held.push_back(y.count.value_or(static_cast<long long>(pieces.size())));
    long long best = std::numeric_limits<long long>::max();
    const auto place = [&](auto&& self, std::size_t i, long long stock) -> void {
        if (stock >= best) return;
        if (i == pieces.size()) {
            best = stock;
            return;
        }
        const long long takes = pieces[i] * 10LL + kerf;
        for (std::size_t j = 0; j < bars.size(); ++j)
            if (bars[j].space >= takes) {
                bars[j].space -= takes;
                self(self, i + 1, stock);
                bars[j].space += takes;
            }
        for (std::size_t k = 0; k < yard.size(); ++k) {
            if (held[k] == 0 || yard[k].length * 10LL + kerf < takes) continue;
            --held[k];
            bars.push_back({k, yard[k].length * 10LL + kerf - takes});
            self(self, i + 1, stock + (yard[k].offcut ? 0 : yard[k].length));
            bars.pop_back();
            ++held[k];
        }
    };
    place(place, 0, 0);
    return best;
}

}  // namespace

// The relaxation's bound under the counts is never above the least stock that
// cuts the pieces, found by trying every cut on yards small enough for that.
TEST(Yard, BoundUnderTheCountsNeverAboveTheLeastStock)
{
    // One 1200 bar held holds three of the six 400s; the rest take a 500 each. Without
    // its count the bound would be two 1200 bars.
    const DiameterPlan counted = planFromYard({{400, 6}}, {{1200, 1, false}, {500, std::nullopt, false}}, 100).value();
    EXPECT_EQ(counted.lowerBound, 2700);
    EXPECT_EQ(counted.used, 2700);

    std::mt19937 rng(5);
    int compared = 0, optimal = 0, proven = 0;
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        const int kerf = round % 2 ? 4 : 0;
        std::vector<YardStock> yard = {
            {600, std::optional<long long>(rng() % 3 + 1), false},
            {400, round % 3 ? std::nullopt : std::optional<long long>(rng() % 4 + 1), false}};
        if (round % 4)
            yard.push_back({static_cast<int>(rng() % 300 + 200), std::optional<long long>(rng() % 2 + 1), true});
        std::vector<Demand> demands;
        std::vector<int> lengths;
        for (int k = 0; k < static_cast<int>(rng() % 6 + 2); ++k) {
            lengths.push_back(static_cast<int>(rng() % 380 + 20));
            demands.push_back({lengths.back(), 1});
        }
        const DiameterPlan plan = planFromYard(demands, yard, 100, {}, kerf).value();
        expectWithinYard(plan, demands, yard, kerf);
        if (!plan.shortage.empty()) continue;
        const long long least = leastStock(lengths, yard, kerf);
        EXPECT_LE(plan.lowerBound, least);
        EXPECT_LE(least, plan.used);
        optimal += plan.used == least;
        // Said optimal only of the least stock; a bound the search raised is still no higher.
        if (plan.optimal) EXPECT_EQ(plan.lowerBound, least);
        proven += plan.optimal;
        ++compared;
    }
    EXPECT_GT(compared, 40);
    // The least stock every time, and proven so: where the relaxation's bound
    // is below it, trying every bar at every step shows that nothing less will do.
    EXPECT_EQ(optimal, compared);
    EXPECT_EQ(proven, compared);
}

TEST(Yard, RandomYardsArePlannedWithinTheirCounts)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::vector<YardStock> yard = {
            {1200, round % 3 == 0 ? std::nullopt : std::optional<long long>(rng() % 20 + 1), false},
            {600, std::optional<long long>(rng() % 10 + 1), false}};
        for (int r = 0; r < static_cast<int>(rng() % 6); ++r)
            yard.push_back({static_cast<int>(rng() % 500 + 100 + r), std::optional<long long>(rng() % 3 + 1), true});
        std::vector<Demand> demands;
        for (int k = 0; k < static_cast<int>(rng() % 8 + 1); ++k)
            demands.push_back({static_cast<int>(rng() % 1300 + 1), static_cast<long long>(rng() % 12 + 1)});
        const int kerf = round % 2 ? 3 : 0;
        const DiameterPlan plan = planFromYard(demands, yard, 100, {}, kerf).value();
        expectWithinYard(plan, demands, yard, kerf);
        // Never more short than first-fit-decreasing, nor more stock for the same pieces.
        const DiameterPlan ffd = firstFitDecreasingFromYard(demands, yard, 100, kerf);
        expectWithinYard(ffd, demands, yard, kerf);
        const auto shortLength = [](const DiameterPlan& d) {
            long long length = 0;
            for (const Demand& s : d.shortage) length += s.length * s.count;
            return length;
        };
        EXPECT_LE(shortLength(plan), shortLength(ffd));
        if (plan.shortage == ffd.shortage) EXPECT_LE(plan.used, ffd.used);
        if (kerf) continue;
        // Remnants are used whenever a piece left over fits one not used up.
        std::vector<YardStock> stockOnly;
        for (const YardStock& y : yard)
            if (!y.offcut) stockOnly.push_back(y);
        const DiameterPlan without = planFromYard(demands, stockOnly, 100).value();
        long long fromStock = 0;
        for (const StockUse& u : plan.bars)
            if (!u.remnant) fromStock += u.stock * u.count;
        if (plan.shortage.empty() && without.shortage.empty()) EXPECT_LE(fromStock, without.used + 1200);
    }
}

// A yard of stock bars in number (a few more than are cut) and remnants,
// `bars` bars of it cut into two to five pieces each: the least stock is the
// stock bars cut, and it cuts every remnant to its last centimetre.
struct CutYard {
    std::vector<Demand> demands;
    std::vector<YardStock> yard;
    long long least = 0;
};

CutYard cutYard(unsigned seed, int bars)
{
    std::mt19937 rng(seed);
    const auto between = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::map<std::pair<int, bool>, long long> cut;
    std::map<int, long long> pieces;
    CutYard out;
    for (int b = 0; b < bars; ++b) {
        const bool remnant = between(0, 4) == 0;
        const int bar = remnant ? between(150, 900) : std::vector<int>{1400, 1200, 600}[between(0, 2)];
        int left = bar;
        for (int parts = between(2, 5); parts > 1; --parts) {
            const int piece = between(1, left - parts + 1);
            ++pieces[piece];
            left -= piece;
        }
        ++pieces[left];
        ++cut[{bar, remnant}];
        if (!remnant) out.least += bar;
    }
    for (const auto& [bar, count] : cut)
        out.yard.push_back({bar.first, std::optional<long long>(count + (bar.second ? 0 : between(0, 2))), bar.second});
    for (const auto& [length, count] : pieces) out.demands.push_back({length, count});
    return out;
}

// A remnant costs a millionth of its length, and the simplex takes a reduced
// cost that small as none: pricing that took any gain at all added the same
// remnant patterns round after round, and the relaxation never finished.
TEST(Yard, RelaxationWithRemnantsFinishes)
{
    const CutYard y = cutYard(2, 30);
    const DiameterPlan plan = planFromYard(y.demands, y.yard, 100).value();
    expectWithinYard(plan, y.demands, y.yard, 0);
    EXPECT_TRUE(plan.exact);
}

// Yards cut to the last bar whose plan ended 200 cm of stock above the bound,
// the waste spread over a dozen bars in ends of 1 to 100 cm: moving pieces
// between the bars gathers the ends up, and the plan meets the bound (seeds 2
// and 3). Where the moves end with one bar a few cm overfilled (seeds 7 and
// 33), that bar, bars with room and a few others are cut anew.
TEST(Yard, CutToTheLastBarByBalancing)
{
    for (const unsigned seed : {2u, 3u, 7u, 33u}) {
        const CutYard y = cutYard(seed, 60);
        const DiameterPlan plan = planFromYard(y.demands, y.yard, 100).value();
        expectWithinYard(plan, y.demands, y.yard, 0);
        EXPECT_TRUE(plan.shortage.empty()) << seed;
        EXPECT_EQ(plan.used, y.least) << seed;
        EXPECT_TRUE(plan.optimal) << seed;
    }
}

// Two 1000 bars hold 500 + 300 + 200 and 400 + 300 + 300 exactly; first- and
// best-fit-decreasing both fill one bar to 900 and leave the 200 short. Nothing
// is short: the plan cuts the yard to the last bar.
TEST(Yard, PiecesAPerfectPackingPlacesAreNeverShort)
{
    const std::vector<Demand> demands = {{500, 1}, {400, 1}, {300, 3}, {200, 1}};
    const std::vector<YardStock> yard = {{1000, std::optional<long long>(2), false}};
    EXPECT_EQ(firstFitDecreasingFromYard(demands, yard, 100).shortage, (std::vector<Demand>{{200, 1}}));
    const DiameterPlan plan = planFromYard(demands, yard, 100).value();
    expectWithinYard(plan, demands, yard, 0);
    EXPECT_TRUE(plan.shortage.empty());
    EXPECT_EQ(plan.used, 2000);
    EXPECT_TRUE(plan.optimal);
    EXPECT_TRUE(yardShortage(demands, yard).empty());
}

TEST(Yard, RemnantsFirstShortageNamedAndPlainPlanUnchanged)
{
    const std::vector<Demand> demands = {{700, 3}, {300, 1}};
    const DiameterPlan plan = planFromYard(demands, {{1200, 1, false}, {720, 2, true}}, 100).value();
    // The two 720 remnants take two 700s; the one 1200 bar takes the third and the 300.
    ASSERT_EQ(plan.patterns.size(), 2u);
    EXPECT_TRUE(plan.shortage.empty());
    long long remnants = 0;
    for (const CutPattern& c : plan.patterns)
        if (c.remnant) remnants += c.count;
    EXPECT_EQ(remnants, 2);

    const DiameterPlan short1 =
        planFromYard({{720, 1}, {710, 2}, {300, 1}}, {{700, 1, false}, {600, std::nullopt, false}}, 100).value();
    ASSERT_EQ(short1.shortage.size(), 2u);
    EXPECT_EQ(short1.shortage[0].length, 720);
    EXPECT_EQ(short1.shortage[1].count, 2);

    // Unlimited stock without remnants: the plan is planStock's.
    const std::vector<Demand> floor = {{410, 7}, {620, 5}, {333, 4}};
    const DiameterPlan fromYard = planFromYard(floor, {{1200, std::nullopt, false}}, 100).value();
    EXPECT_EQ(fromYard.patterns, planStock(floor, {1200}, 100).value().patterns);
}

// The JSON's shortage gives each length left uncut once, with its count,
// longest first: a yard far too small for a floor left millions of numbers.
TEST(Yard, ShortageInTheJsonIsEachLengthWithItsCount)
{
    Project p;
    p.looseBars = {{"L1", 12, 40000, 180}, {"L2", 12, 3, 350}, {"L3", 12, 12, 166}, {"L4", 16, 2, 500}};
    Yard yard;
    yard.bars = {{12, 1200, 1, false}, {16, 1200, std::nullopt, false}};  // the one 1200 takes the three 350s
    Schedule s = makeSchedule(p, LongestStock(yard)).schedule.value();
    ASSERT_TRUE(planStock(s, StockSource{{}, yard, p.keepOffcut, 0}));
    const std::string text = scheduleJson(s);
    EXPECT_NE(text.find(R"("shortage": [{"diameter":12,"pieces":[{"length":180,"count":40000},)"
                        R"({"length":166,"count":12}],"length":7201992}],)"),
              std::string::npos)
        << text.substr(text.find("\"shortage\""));
}

// The log's escapes read back and never make two names alike: a tab and the
// text of its escape are kept apart.
TEST(YardTake, NamesAreKeptPlainAndApart)
{
    EXPECT_EQ(plainEscaped("floor\t3.vek"), "floor\\x093.vek");
    EXPECT_EQ(plainEscaped("floor\\x093.vek"), "floor\\\\x093.vek");
    EXPECT_EQ(plainEscaped("d\xFFir/\u00d816.vek"), "d\\xFFir/\u00d816.vek");
    EXPECT_EQ(plainEscaped("plain"), "plain");
}

// A diameter the yard holds only short remnants of has run out: its pieces
// are short, said as cut from nowhere, never told to be lapped; a diameter it
// holds stock of still laps what no bar holds.
TEST(Yard, ADiameterOfRemnantsAloneIsShortNotLapped)
{
    Project p;
    p.looseBars = {{"L1", 12, 4, 395}, {"L2", 12, 2, 120}, {"L3", 16, 2, 1500}};
    Yard yard;
    yard.bars = {{12, 150, 5, true}, {16, 1200, std::nullopt, false}};
    Schedule s = makeSchedule(p, LongestStock(yard)).schedule.value();
    ASSERT_TRUE(planStock(s, StockSource{{}, yard, p.keepOffcut, 0}));
    std::string said;
    for (const ScheduleWarning& w : s.warnings) said += w.message + "\n";
    EXPECT_NE(said.find("\u00d812: 4 pieces, 15.80 m, cannot be cut from the yard"), std::string::npos) << said;
    EXPECT_EQ(said.find("395 cm is longer"), std::string::npos) << said;
    EXPECT_NE(said.find("1500 cm is longer than the yard's longest bar of its diameter (1200 cm)"), std::string::npos)
        << said;
    ASSERT_EQ(s.leftOut.size(), 1u);
    EXPECT_EQ(s.leftOut[0].diameter, 16);
}

namespace {

std::string tempFile(const std::string& name, const std::string& text)
{
    const auto path = std::filesystem::temp_directory_path() / ("vek_yard_" + name);
    std::ofstream(path) << text;
    return path.string();
}

// Lengths per diameter of a yard, counting only kinds held in number.
std::map<int, long long> held(const Yard& y)
{
    std::map<int, long long> out;
    for (const YardBar& b : y.bars)
        if (b.count) out[b.diameter] += *b.count * b.length;
    return out;
}

}  // namespace

// Three projects in a row taken from one yard: every bar accounted for, none used twice.
TEST(Yard, TakeAccountsForEveryBar)
{
    Yard yard;
    yard.bars = {{12, 1200, 30, false}, {12, 600, 10, false}, {12, 450, 3, true}, {16, 1200, 25, false}};
    const std::string path = tempFile("take.vekyard", writeYard(yard));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Project p;
        p.keepOffcut = 100;
        p.looseBars = {{"L1", 12, 7 + round, 430}, {"L2", 12, 5, 820}, {"L3", 16, 9, 560}, {"L4", 12, 3, 150}};
        const std::string project = tempFile("take" + std::to_string(round) + ".vek", writeProject(p));
        std::ifstream in(path);
        std::stringstream before;
        before << in.rdbuf();
        const Yard start = readYard(before.str()).yard.value();

        std::ostringstream out, err;
        ASSERT_EQ(runSchedule({project, "--yard", path, "--take", "--format", "json"}, out, err), 0) << err.str();
        std::ifstream again(path);
        std::stringstream after;
        after << again.rdbuf();
        const Yard end = readYard(after.str()).yard.value();

        // bars in = bars used + bars left, lengths summed per diameter; offcuts kept come back as remnants.
        const nlohmann::json j = nlohmann::json::parse(out.str());
        std::map<int, long long> used, kept, cutLength;
        for (const auto& plan : j["stockPlan"]) {
            for (const auto& c : plan["patterns"]) {
                used[plan["diameter"]] += c["stock"].get<long long>() * c["count"].get<long long>();
                if (c["offcut"].get<int>() >= p.keepOffcut)
                    kept[plan["diameter"]] += c["offcut"].get<long long>() * c["count"].get<long long>();
            }
        }
        for (const auto& [d, length] : held(start)) EXPECT_EQ(length, used[d] - kept[d] + held(end)[d]) << d;
        EXPECT_TRUE(j["shortage"].empty() || round > 0);
    }
}

// A yard cuts the same pieces as the stock lengths: at the true length when the project cuts there.
TEST(Yard, CutsThePiecesTheStockPlanCuts)
{
    Member m;
    m.name = "B1";
    m.detail = 4;
    m.texts = BeamTexts::defaults(2);
    m.barsOf(Role::bent) = BarSet{1, 16};
    Project p;
    p.cutAt = CutAt::trueLength;
    p.members = {m};
    Schedule fromStock = makeSchedule(p).schedule.value();
    Schedule fromYard = fromStock;
    ASSERT_TRUE(planStock(fromStock, StockSource{p.stock, std::nullopt, p.keepOffcut, 0}));
    Yard yard;
    yard.bars = {{16, 1200, std::nullopt, false}};
    ASSERT_TRUE(planStock(fromYard, StockSource{{}, yard, p.keepOffcut, 0}));
    ASSERT_EQ(fromYard.stockPlan->size(), 1u);
    EXPECT_EQ(fromYard.stockPlan->front().patterns, fromStock.stockPlan->front().patterns);
    EXPECT_EQ(fromYard.stockPlan->front().patterns.front().pieces.front(),
              cutPiece(fromYard.rows.front(), CutAt::trueLength));
}

namespace {

// A schedule whose plan cuts `count` bars of `stock` cm of Ø12, each leaving `offcut`.
Schedule cutting(int stock, bool remnant, long long count, double offcut)
{
    Schedule s;
    DiameterPlan plan;
    plan.diameter = 12;
    CutPattern c;
    c.stock = stock;
    c.remnant = remnant;
    c.count = count;
    c.offcut = offcut;
    c.pieces = {static_cast<int>(stock - offcut)};
    plan.patterns = {c};
    s.stockPlan = std::vector<DiameterPlan>{plan};
    return s;
}

}  // namespace

// A take is logged with what it cut and kept, is refused before it passes a
// count the reader would refuse, and is put back whole while the yard holds
// what it added.
TEST(YardTake, LoggedRefusedAtTheLimitAndPutBack)
{
    Yard yard;
    yard.bars = {{12, 1200, 10, false}, {12, 600, std::nullopt, false}, {12, 300, 2, true}};
    const YardChange taken = takeFromYard(yard, cutting(1200, false, 10, 300), 100,
                                          {"t-1", "Block A", "a.vek", "/a.vek", "t1", {}, {}});
    ASSERT_TRUE(taken.yard) << taken.error;
    // All ten 1200s are gone; the ten 300 cm offcuts join the two remnants.
    EXPECT_EQ(taken.yard->bars, (std::vector<YardBar>{{12, 600, std::nullopt, false}, {12, 300, 12, true}}));
    ASSERT_EQ(taken.yard->takes.size(), 1u);
    EXPECT_EQ(taken.yard->takes[0].out, (std::vector<YardBar>{{12, 1200, 10, false}}));
    EXPECT_EQ(taken.yard->takes[0].in, (std::vector<YardBar>{{12, 300, 10, true}}));
    EXPECT_EQ(readYard(writeYard(*taken.yard)).yard, taken.yard);

    const YardChange undone = undoLastTake(*taken.yard);
    ASSERT_TRUE(undone.yard) << undone.error;
    EXPECT_EQ(undone.yard->bars,
              (std::vector<YardBar>{{12, 1200, 10, false}, {12, 600, std::nullopt, false}, {12, 300, 2, true}}));
    EXPECT_TRUE(undone.yard->takes.empty());

    // Once the remnants the take kept are cut in turn, it cannot be put back.
    Yard used = *taken.yard;
    used.bars[1].count = 4;
    const YardChange refused = undoLastTake(used);
    EXPECT_FALSE(refused.yard);
    EXPECT_EQ(refused.error,
              "cannot put back the take of Block A at t1: the yard no longer holds the remnants it kept "
              "(\u00d812, 300 cm remnants: 10 kept by that take, 4 held)");
    EXPECT_EQ(undoLastTake(yard).error, "the yard has no take to put back");

    // A count past the reader's limit is refused, naming the bar; so is a plan
    // that cuts more than the yard holds.
    Yard full = yard;
    full.bars[2].count = kMaxYardCount - 5;
    const YardChange over = takeFromYard(full, cutting(1200, false, 10, 300), 100, {});
    EXPECT_FALSE(over.yard);
    EXPECT_EQ(over.error,
              "\u00d812, 300 cm remnants: 999995 and 10 more would pass the yard's limit of 1000000 bars of a kind");
    EXPECT_EQ(takeFromYard(yard, cutting(1200, false, 11, 0), 100, {}).error,
              "the plan cuts more than the yard holds: \u00d812, 1200 cm: 11 cut by the plan, 10 held");
}
