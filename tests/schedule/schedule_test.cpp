#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "details/solution.h"
#include "random_floor.h"
#include "schedule/laps.h"
#include "schedule/schedule.h"
#include "outputs/schedule_columns.h"
#include "details/bent/length_query.h"

using namespace vek;

namespace {

Member member(const std::string& name, int detail, std::vector<std::string> spans, int count = 1)
{
    Member m;
    m.name = name;
    m.detail = detail;
    m.count = count;
    m.texts = BeamTexts::defaults(static_cast<int>(spans.size()));
    m.texts.spans = std::move(spans);
    return m;
}

Schedule scheduled(const Project& p)
{
    const ScheduleResult r = makeSchedule(p);
    EXPECT_TRUE(r.schedule) << r.error;
    return r.schedule ? *r.schedule : Schedule{};
}

}  // namespace

TEST(Schedule, MarksMergeIdenticalBarsOfAMemberAndCarryTheWindowsLengths)
{
    Member b1 = member("B1", 4, {"400", "400"}, 2);
    b1.barsOf(Role::bottom) = BarSet{2, 16};
    b1.barsOf(Role::spanTop) = BarSet{2, 12};
    b1.barsOf(Role::bent) = BarSet{1, 16};
    Project p;
    p.members = {b1};
    p.looseBars = {{"L1", 12, 30, 340}};
    const Schedule s = scheduled(p);

    ASSERT_EQ(s.rows.size(), 4u);
    const struct {
        const char* mark;
        RowRole role;
        std::vector<int> at;
        int diameter, barsEach, total, length;
        std::vector<int> segments;
    } expected[] = {
        {"B1-01", RowRole::bottomBar, {1, 2}, 16, 4, 8, 510, {510}},
        {"B1-02", RowRole::spanTopBar, {1, 2}, 12, 4, 8, 395, {395}},
        // Bay 2's bent bar is bay 1's turned round.
        {"B1-03", RowRole::bentBar, {1, 2}, 16, 2, 4, 741, {50, 70, 78, 235, 78, 230}},
        {"L1", RowRole::loose, {}, 12, 30, 30, 340, {340}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const ScheduleRow& r = s.rows[i];
        const auto& e = expected[i];
        SCOPED_TRACE(e.mark);
        EXPECT_EQ(r.mark, e.mark);
        EXPECT_EQ(r.role, e.role);
        EXPECT_EQ(r.at, e.at);
        EXPECT_EQ(r.diameter, e.diameter);
        EXPECT_EQ(r.barsEach, e.barsEach);
        EXPECT_EQ(r.total, e.total);
        EXPECT_EQ(r.length, e.length);
        EXPECT_EQ(r.segments, e.segments);
        EXPECT_EQ(r.members, i < 3 ? 2 : 1);
        EXPECT_EQ(r.member, i < 3 ? std::optional<std::string>("B1") : std::nullopt);
    }
    EXPECT_EQ(s.rows[2].angle, 45);
    EXPECT_DOUBLE_EQ(s.rows[0].mass, 8 * 5.10 * 1.579);
    EXPECT_DOUBLE_EQ(s.rows[3].mass, 30 * 3.40 * 0.888);
    ASSERT_EQ(s.totals.size(), 2u);
    EXPECT_EQ(s.totals[0].diameter, 12);
    EXPECT_EQ(s.totals[0].count, 38);
    EXPECT_DOUBLE_EQ(s.totals[0].metres, 8 * 3.95 + 30 * 3.40);
    EXPECT_DOUBLE_EQ(s.mass, s.totals[0].mass + s.totals[1].mass);
    EXPECT_TRUE(s.warnings.empty());
    EXPECT_FALSE(s.stockPlan);  // planned on request
}

TEST(Schedule, MassPerMetreFollowsTheNominalSection)
{
    const double tables[][2] = {{6, 0.222},  {8, 0.395},  {10, 0.617}, {12, 0.888}, {16, 1.579},
                                {20, 2.466}, {25, 3.854}, {32, 6.313}, {40, 9.864}, {50, 15.413},
                                {14, 1.208}, {18, 1.998}, {22, 2.984}, {28, 4.834}, {36, 7.990}};
    for (const auto& [d, kg] : tables) EXPECT_EQ(massPerMetre(defaultStandard(), static_cast<int>(d)), kg) << d;
    // The tables round their own way in the last decimal (Ø25, Ø40); never further off.
    for (int d : kBarDiameters)
        EXPECT_NEAR(massPerMetre(defaultStandard(), d), M_PI * d * d / 4 * 0.00785, 0.0011) << d;
    EXPECT_EQ(massPerMetre(defaultStandard(), 15), 0);
}

TEST(Schedule, BarsThatCannotBeCutOrBentAreWarnedNotScheduled)
{
    // Bay 2 of 60 cm: its bent bar's bottom run is -105 cm; detail 2's span of
    // 100 cm next to 1000 gives a negative span top bar.
    Member bent = member("B7", 4, {"400", "60"});
    bent.barsOf(Role::bent) = BarSet{1, 16};
    bent.barsOf(Role::bottom) = BarSet{0, 16};  // a role of 0 bars is not scheduled at all
    Member straight = member("B8", 2, {"100", "1000"});
    straight.barsOf(Role::spanTop) = BarSet{2, 12};
    Project p;
    p.members = {bent, straight};
    const Schedule s = scheduled(p);

    ASSERT_EQ(s.warnings.size(), 2u);
    EXPECT_EQ(s.warnings[0].member, "B7");
    EXPECT_EQ(s.warnings[0].message, "bent bar of bay 2: bottom run -105 cm cannot be bent; not scheduled");
    EXPECT_EQ(s.warnings[1].member, "B8");
    EXPECT_EQ(s.warnings[1].message.rfind("span top bar of bay 1: length -", 0), 0u) << s.warnings[1].message;
    for (const ScheduleRow& r : s.rows) EXPECT_GT(r.length, 0);
    ASSERT_FALSE(s.rows.empty());
    EXPECT_EQ(s.rows[0].mark, "B7-01");
    EXPECT_EQ(s.rows[0].at, std::vector<int>{1});
}

TEST(Schedule, DeepBeamsBendAtSixtyDegrees)
{
    Member m = member("B1", 5, {"600"});
    m.texts.depth = "80";
    m.barsOf(Role::bent) = BarSet{2, 20};
    Project p;
    p.members = {m};
    const Schedule s = scheduled(p);
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(s.rows[0].angle, 60);
    EXPECT_EQ(s.rows[0].segments.front(), 70);  // the hooks: depth - 10
    EXPECT_EQ(s.rows[0].segments.back(), 70);
}

TEST(Schedule, AMemberTheEngineRefusesNamesTheMember)
{
    Member ok = member("B1", 1, {"400"});
    Member empty = member("B2", 4, {"400", ""});
    Member zero = member("B3", 1, {"0"});
    zero.texts.supports = {"0", "0"};
    for (const auto& [bad, message] :
         {std::pair{empty, "member \"B2\": please input all data"},
          std::pair{zero, "member \"B3\": the total length of the beam must be more than 0 cm"}}) {
        Project p;
        p.members = {ok, bad};
        const ScheduleResult r = makeSchedule(p);
        EXPECT_FALSE(r.schedule);
        EXPECT_EQ(r.error, message);
    }
}

// A loose bar marked as a member's bar is marked (a lapped bar's piece too)
// would put two bars under one mark: the schedule is refused naming both, or,
// asked to warn, made whole with a warning on each such loose bar naming both.
// A mark alike only in part is its own.
TEST(Schedule, ALooseBarMarkedAsAMembersBarIsRefusedOrWarnedNamingBoth)
{
    const auto clash = [](const std::string& mark, const std::string& bar, const std::string& member) {
        return "the loose bar \"" + mark + "\" has the mark of " + bar + " of member \"" + member + "\"";
    };
    const std::string what = ": two bars would share one mark; rename the loose bar or the member";
    const struct {
        std::vector<std::string> marks;
        std::vector<int> stock;
        std::vector<std::string> clashes;
    } cases[] = {
        {{"L1", "B1-1", "b1-01", "B1-01 ", "B1", "B2-06"}, {1200}, {}},
        {{"B1-01"}, {1200}, {clash("B1-01", "a bottom bar", "B1")}},
        {{"L1", "B2-03", "B1-04"}, {1200}, {clash("B2-03", "a support bar", "B2"), clash("B1-04", "a link", "B1")}},
        // Against stock of 400 cm B2's span top bars are lapped, each piece a mark.
        {{"B2-04b", "B2-04"}, {400}, {clash("B2-04b", "a span top bar", "B2")}},
        {{"B1-01", "B1-02", "B1-03", "B2-01", "B2-02"},
         {1200},
         {clash("B1-01", "a bottom bar", "B1"), clash("B1-02", "a span top bar", "B1"),
          clash("B1-03", "a bent bar", "B1"), clash("B2-01", "a bottom bar", "B2"),
          clash("B2-02", "a bottom bar", "B2")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marks.front());
        Project p = exampleProject();
        p.stock = c.stock;
        p.looseBars.clear();
        for (const std::string& m : c.marks) p.looseBars.push_back({m, 12, 2, 300});
        const ScheduleResult refused = makeSchedule(p, LongestStock(p.stock));
        std::string error;
        for (std::size_t i = 0; i < std::min<std::size_t>(3, c.clashes.size()); ++i)
            error += (i ? "; " : "") + c.clashes[i];
        if (c.clashes.size() > 3) error += "; and " + std::to_string(c.clashes.size() - 3) + " more";
        EXPECT_EQ(refused.error, c.clashes.empty() ? "" : error + what);
        EXPECT_EQ(refused.schedule.has_value(), c.clashes.empty());
        EXPECT_EQ(makeSchedule(p).error, refused.error);

        const ScheduleResult warned = makeSchedule(p, LongestStock(p.stock), MarkClashes::warn);
        ASSERT_TRUE(warned.schedule) << warned.error;
        Project members = p;
        members.looseBars.clear();
        EXPECT_EQ(warned.schedule->rows.size(), scheduled(members).rows.size() + p.looseBars.size())
            << "every bar is scheduled";
        std::vector<std::string> said;
        for (const ScheduleWarning& w : warned.schedule->warnings) {
            if (w.message.find("the loose bar") != 0) continue;
            EXPECT_FALSE(w.member);  // the loose bar's row is chosen from the warning
            EXPECT_EQ(w.message.find("\"" + w.mark.value_or("?") + "\" has the mark"), 14u) << w.message;
            said.push_back(w.message.substr(0, w.message.find(": two bars under one mark")));
            EXPECT_NE(w.message.find("the BVBS file and the bar tags are refused until one is renamed"),
                      std::string::npos);
        }
        EXPECT_EQ(said, c.clashes);
    }
}

TEST(Properties, RandomProjectsScheduleConsistently)
{
    std::mt19937 rng(3);
    for (int round = 0; round < 40; ++round) {
        Project p = test::randomFloor({.seed = 99u + static_cast<unsigned>(round), .members = 25, .leastBars = 0});
        p.looseBars = {{"L1", 12, static_cast<int>(rng() % 50 + 1), static_cast<int>(rng() % 1500 + 1)}};
        const Schedule s = scheduled(p);

        std::map<int, std::pair<long long, double>> byDiameter;
        for (const ScheduleRow& r : s.rows) {
            SCOPED_TRACE(r.mark);
            ASSERT_TRUE(std::isfinite(r.mass));
            EXPECT_EQ(r.total, static_cast<long long>(r.barsEach) * r.members);
            EXPECT_DOUBLE_EQ(r.mass, static_cast<double>(r.total) * r.length / 100 * r.massPerMetre);
            EXPECT_EQ(std::accumulate(r.segments.begin(), r.segments.end(), 0), r.length);
            for (int segment : r.segments) EXPECT_GT(segment, 0);
            byDiameter[r.diameter].first += r.total;
            byDiameter[r.diameter].second += r.mass;
            if (!r.member) continue;

            // Every length is the engine's own cut length (or bent total) of each bar it covers.
            const Member& m = *std::find_if(p.members.begin(), p.members.end(),
                                            [&](const Member& x) { return x.name == *r.member; });
            const Solution sol = *solveBeam(m.texts, m.detail, false).solution;
            for (int at : r.at) {
                if (r.role == RowRole::bentBar) {
                    EXPECT_EQ(bentBarTotal(*sol.bent, at, false), r.length);
                    continue;
                }
                const BarKind kind = r.role == RowRole::bottomBar    ? BarKind::bottomBar
                                     : r.role == RowRole::supportBar ? BarKind::supportBar
                                                                     : BarKind::spanTopBar;
                const auto bar = std::find_if(sol.bars.begin(), sol.bars.end(),
                                              [&](const Bar& b) { return b.kind == kind && b.index == at; });
                ASSERT_NE(bar, sol.bars.end());
                if (!r.lap) {
                    EXPECT_EQ(bar->cut, r.length);
                } else if (r.lap->piece == r.lap->of) {
                    EXPECT_EQ(bar->cut, r.lap->to);  // the last piece reaches the bar's right end
                } else {
                    EXPECT_LT(r.lap->to, bar->cut);
                }
            }
        }
        ASSERT_EQ(s.totals.size(), byDiameter.size());
        double whole = 0;
        for (const DiameterTotal& t : s.totals) {
            EXPECT_EQ(t.count, byDiameter[t.diameter].first);
            EXPECT_NEAR(t.mass, byDiameter[t.diameter].second, 1e-9);
            whole += t.mass;
        }
        EXPECT_NEAR(s.mass, whole, 1e-9);
    }
}

namespace {

using Pieces = std::vector<LapSplit::Piece>;

// The laps between consecutive pieces, [start, end] along the bar.
Pieces lapsOf(const Pieces& pieces)
{
    Pieces laps;
    for (std::size_t j = 0; j + 1 < pieces.size(); ++j) laps.push_back({pieces[j + 1].from, pieces[j].to});
    return laps;
}

}  // namespace

TEST(Laps, LongBarsSplitIntoTheFewestPiecesEqualInFiveCentimetres)
{
    const struct {
        int length, lap, longest;
        bool staggered;
        Pieces pieces, other;                     // no pieces: no split
        std::optional<NoLap> why = std::nullopt;  // and why not
    } cases[] = {
        // Two pieces of 660 lapped at 560-660; every other bar at 430-530, 30 cm clear.
        {1220, 100, 1200, false, {{0, 660}, {560, 1220}}, {}},
        {1220, 100, 1200, true, {{0, 660}, {560, 1220}}, {{0, 530}, {430, 1220}}},
        // Two would be 1300 each: three.
        {2500, 100, 1200, false, {{0, 900}, {800, 1700}, {1600, 2500}}, {}},
        {2500, 100, 1200, true, {{0, 900}, {800, 1700}, {1600, 2500}}, {{0, 770}, {670, 1570}, {1470, 2500}}},
        // 1401 / 2 rounds up to 705; the last piece takes the rest.
        {1301, 100, 1200, false, {{0, 705}, {605, 1301}}, {}},
        // Two pieces of 1195 fit, but moved by 130 the staggered one does not: both take three.
        {2290, 100, 1200, false, {{0, 1195}, {1095, 2290}}, {}},
        {2290, 100, 1200, true, {{0, 830}, {730, 1560}, {1460, 2290}}, {{0, 700}, {600, 1430}, {1330, 2290}}},
        // A lap of 73 moves the other bar by 94.9, up to 95.
        {1500, 73, 1000, true, {{0, 790}, {717, 1500}}, {{0, 695}, {622, 1500}}},
        // Long laps: six pieces keep them apart, but staggered laps cannot clear each other.
        {5000, 400, 1200, false, {{0, 1170}, {770, 1940}, {1540, 2710}, {2310, 3480}, {3080, 4250}, {3850, 5000}}, {}},
        {5000, 400, 1200, true, {}, {}, NoLap::lapsTooClose},
        // Nothing to lap, or no lap to join with.
        {1200, 100, 1200, false, {}, {}},
        {1300, 0, 1200, false, {}, {}, NoLap::noSplice},
        {1300, 1200, 1200, false, {}, {}, NoLap::spliceTooLong},
        // Stock too short for any bar of 5 cm pieces, or for a bar of fewer than 100 pieces.
        {2'000'000'000, 1, 4, false, {}, {}, NoLap::tooManyPieces},
        {100'000, 10, 1000, false, {}, {}, NoLap::tooManyPieces},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " lap " + std::to_string(c.lap) + (c.staggered ? " staggered" : ""));
        NoLap why{};
        const std::optional<LapSplit> split = splitForLaps(c.length, c.lap, c.longest, c.staggered, &why);
        ASSERT_EQ(split.has_value(), !c.pieces.empty());
        if (c.why) EXPECT_EQ(why, *c.why);
        if (!split) continue;
        EXPECT_EQ(split->pieces, c.pieces);
        EXPECT_EQ(split->staggered, c.other);
        for (const Pieces* bar : {&split->pieces, &split->staggered}) {
            if (bar->empty()) continue;
            const int n = static_cast<int>(bar->size());
            int sum = 0;
            for (const LapSplit::Piece& p : *bar) {
                EXPECT_LE(p.to - p.from, c.longest);
                sum += p.to - p.from;
            }
            EXPECT_EQ(sum, c.length + (n - 1) * c.lap);
            EXPECT_EQ(bar->front().from, 0);
            EXPECT_EQ(bar->back().to, c.length);
            for (const LapSplit::Piece& lap : lapsOf(*bar)) EXPECT_EQ(lap.to - lap.from, c.lap);
        }
        // Neighbouring bars never lap in the same section.
        for (const LapSplit::Piece& a : lapsOf(split->pieces))
            for (const LapSplit::Piece& b : lapsOf(split->staggered)) EXPECT_TRUE(a.to <= b.from || b.to <= a.from);
        // Fewest: one piece less would be longer than the stock (unstaggered).
        const int n = static_cast<int>(split->pieces.size());
        if (!c.staggered) EXPECT_GT((c.length + (n - 2) * c.lap + n - 2) / (n - 1), c.longest);
    }
}

namespace {

// B22: bay 1's two bottom bars side by side are 1220 cm, bay 2's 470 cm.
Project longBay(int members, const std::string& splice = "100")
{
    Member m = member("B22", 1, {"1150", "400"}, members);
    m.texts.supports = {"30", "30", "30"};
    m.texts.splice = splice;
    m.barsOf(Role::bottom) = BarSet{2, 16};
    Project p;
    p.members = {m};
    return p;
}

const ScheduleWarning* warningOf(const Schedule& s, const std::string& mark)
{
    for (const ScheduleWarning& w : s.warnings)
        if (w.mark == mark) return &w;
    return nullptr;
}

}  // namespace

// Against a yard, a long bar is lapped against bars the yard holds enough of:
// one 14 m bar among 6 m bars held without count leaves the laps as they were
// (it once made every 12.2 m bar wait for it, all but one left short), and
// enough 14 m bars save the laps.
TEST(Laps, ABarAddedToAYardNeverLeavesALapShort)
{
    const Project p = longBay(5);  // ten bars of 1220
    const struct {
        std::vector<YardBar> bars;
        bool lapped;
    } cases[] = {
        {{{16, 600, std::nullopt, false}}, true},
        {{{16, 600, std::nullopt, false}, {16, 1400, 1, false}}, true},
        {{{16, 600, std::nullopt, false}, {16, 1400, 3, false}, {16, 1300, 2, false}}, true},
        {{{16, 600, std::nullopt, false}, {16, 1400, 20, false}}, false},
        {{{16, 600, std::nullopt, false}, {16, 1400, 5, false}, {16, 1300, 5, false}, {16, 1220, 2, true}}, false},
        // Held in number only: the longest that leaves nothing short.
        {{{16, 1400, 1, false}, {16, 1200, 40, false}}, true},
    };
    for (const auto& c : cases) {
        Yard yard;
        yard.bars = c.bars;
        SCOPED_TRACE(writeYard(yard));
        Schedule s = makeSchedule(p, LongestStock(yard)).schedule.value();
        ASSERT_TRUE(planStock(s, StockSource{{}, yard, p.keepOffcut, 0}));
        const bool lapped = std::any_of(s.rows.begin(), s.rows.end(),
                                        [](const ScheduleRow& r) { return r.lap.has_value(); });
        EXPECT_EQ(lapped, c.lapped);
        for (const DiameterPlan& plan : *s.stockPlan) EXPECT_TRUE(plan.shortage.empty()) << shortageText(plan);
    }
}

// A bar that no lap can join is left whole, and its warning says why.
TEST(Laps, ALapNotMadeSaysWhy)
{
    const struct {
        std::string splice;
        int stock;
        std::string why;
    } cases[] = {
        {"1300", 1200, "its splice (1300 cm) is not shorter than the stock bar"},
        {"1", 10, "it would take more than 99 pieces"},
        {"700", 1200,
         "its laps of 700 cm and those of the bar beside it cannot lie apart in pieces of at most 1200 cm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Project p = longBay(1, c.splice);
        Schedule s = makeSchedule(p, LongestStock(std::vector<int>{c.stock})).schedule.value();
        ASSERT_TRUE(planStock(s, StockSource{{c.stock}, std::nullopt, p.keepOffcut, 0}));
        const ScheduleWarning* w = warningOf(s, "B22-01");
        ASSERT_TRUE(w);
        EXPECT_EQ(w->message, "1220 cm is longer than the longest stock bar (" + std::to_string(c.stock) +
                                  " cm): it needs a lap, but " + c.why + "; left out of the stock plan");
    }
    // From a yard the bar is cut whole where a bar holds it (here a remnant), and the warning says why it is whole.
    const Project p = longBay(1, "1300");
    Yard yard;
    yard.bars = {{16, 1200, std::nullopt, false}, {16, 1250, 2, true}};
    Schedule s = makeSchedule(p, LongestStock(yard)).schedule.value();
    ASSERT_TRUE(planStock(s, StockSource{{}, yard, p.keepOffcut, 0}));
    const ScheduleWarning* w = warningOf(s, "B22-01");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->message,
              "1220 cm needs a lap to be cut from the yard's 1200 cm bars, but its splice (1300 cm) is not "
              "shorter than the stock bar");
    EXPECT_TRUE(s.stockPlan->front().shortage.empty());
}

// What a plan leaves out is summed per diameter and kind, and said; against a
// yard, a piece longer than every bar of its diameter is left out for its
// laps, not counted short, while a diameter the yard holds nothing of is short.
TEST(LeftOut, SummedPerDiameterAndNoYardShortage)
{
    Project p;
    p.looseBars = {{"L1", 16, 3, 1500}, {"L2", 16, 2, 1300}, {"L3", 12, 1, 500}, {"L4", 20, 4, 1250}};
    Schedule s = makeSchedule(p).schedule.value();
    ASSERT_TRUE(planStock(s, StockSource{std::vector<int>{1200}, std::nullopt, p.keepOffcut, 0}));
    ASSERT_EQ(s.leftOut.size(), 2u);
    EXPECT_EQ(s.leftOut[0], (LeftOut{16, LeftOut::Kind::loose, 5, 7100, 1200, false, ""}));
    EXPECT_EQ(leftOutText({s.leftOut[0]}),
              "\u00d816: not in this plan: 5 loose bars, 71 m: longer than the stock, they need laps");
    EXPECT_EQ(leftOutText({s.leftOut[1]}),
              "\u00d820: not in this plan: 4 loose bars, 50 m: longer than the stock, they need laps");
    // The plan's lines: each diameter's left-out line under its summary, or alone.
    const std::vector<PlanLine> lines = planLines(*s.stockPlan, s.leftOut);
    std::vector<std::string> notes;
    for (const PlanLine& l : lines)
        if (!l.note.empty()) notes.push_back(l.note);
    EXPECT_EQ(notes, (std::vector<std::string>{leftOutText({s.leftOut[0]}), leftOutText({s.leftOut[1]})}));

    Yard yard;
    yard.bars = {{16, 1200, std::nullopt, false}, {12, 600, std::nullopt, false}};  // no Ø20 at all
    Schedule fromYard = makeSchedule(p, LongestStock(yard)).schedule.value();
    ASSERT_TRUE(planStock(fromYard, StockSource{{}, yard, p.keepOffcut, 0}));
    ASSERT_EQ(fromYard.leftOut.size(), 1u);
    EXPECT_EQ(
        leftOutText(fromYard.leftOut),
        "\u00d816: not in this plan: 5 loose bars, 71 m: longer than the yard's longest bar (1200 cm), they need laps");
    for (const DiameterPlan& d : *fromYard.stockPlan)
        EXPECT_EQ(d.shortage.empty(), d.diameter != 20) << shortageText(d);
}
