// The standards' tables against the rules they cite, each number worked out
// again here from its rule, and floors scheduled in each standard with every
// mark's mandrel and true length recomputed without the program's own code.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "bending/bar_shape.h"
#include "bending/standard.h"
#include "outputs/dxf.h"
#include "outputs/ifc.h"
#include "outputs/schedule_text.h"
#include "project/member_rules.h"
#include "project/project.h"
#include "random_floor.h"
#include "schedule/schedule.h"

using namespace vek;

namespace {

const Standard& bs() { return *findStandard("EN1992-BS8666"); }
const Standard& de() { return *findStandard("EN1992-DE"); }

// The least mandrels as the cited pages word them, written out again.
// EN 1992-1-1 (BS 8666): 4 d up to Ø16, 7 d above, for every bend.
// DIN EN 1992-1-1/NA Table 8.1DE: hooks, loops and links 4 d below Ø20 and 7 d
// from Ø20; bent-up bars 10 d with the cover > 100 mm and > 7 d, 15 d with it
// > 50 mm and > 3 d, 20 d otherwise or when it is not known.
int mandrelByRule(const Standard& s, int d, bool bentUp, std::optional<int> cover)
{
    if (&s == &bs()) return (d <= 16 ? 4 : 7) * d;
    const int hook = (d < 20 ? 4 : 7) * d;
    if (!bentUp) return hook;
    int times = 20;
    if (cover && *cover > 100 && *cover > 7 * d)
        times = 10;
    else if (cover && *cover > 50 && *cover > 3 * d)
        times = 15;
    return std::max(hook, times * d);
}

// A bend's deduction from its two outside legs, the geometry written out again:
// up to 90 degrees the legs meet at their outer faces' intersection, past it
// each is measured to the other's outer face.
double deduction(double degrees, double r, double d)
{
    const double t = std::abs(degrees) * std::numbers::pi / 180;
    return (std::abs(degrees) > 90 ? 2 * (r + d) : 2 * (r + d) * std::tan(t / 2)) - t * (r + d / 2);
}

int centreLine(const BentLegs& bar, int d, int mandrel)
{
    double length = 0;
    for (int leg : bar.legs) length += leg;
    for (int turn : bar.turns) length -= deduction(turn, mandrel / 2.0, d);
    return static_cast<int>(std::ceil(length / 5 - 1e-9)) * 5;
}

Schedule scheduled(const Project& p)
{
    ScheduleResult r = makeSchedule(p);
    EXPECT_TRUE(r.schedule) << r.error;
    return r.schedule ? *r.schedule : Schedule{};
}

// A random floor in `standard`, each bar at the standard's nearest size, and
// links on the bent-bar members (which have a depth to bend them to).
Project floorIn(const Standard& standard, unsigned seed, std::optional<int> bendCover)
{
    Project p = test::randomFloor({.seed = seed, .members = 40, .diameters = 14});  // up to Ø40
    p.standard = standard.name;
    p.bendCover = bendCover;
    p.looseBars = {{"L1", 12, 30, 340}};
    p = withNearestSizes(p, sizesLacked(p, standard));
    for (std::size_t i = 0; i < p.members.size(); ++i) {
        Member& m = p.members[i];
        if (m.texts.depth.empty()) continue;
        Links l;
        l.diameter = i % 2 ? 8 : 10;
        l.hook = i % 3 ? 135 : 90;
        l.width = 40;
        m.links = l;
        if (linkFault(m, standard)) m.links.reset();
    }
    return p;
}

}  // namespace

TEST(Standards, EachSizesSectionAndMassFromItsDiameter)
{
    for (const Standard* s : standards()) {
        SCOPED_TRACE(std::string(s->name));
        ASSERT_FALSE(s->sizes.empty());
        int last = 0;
        for (const BarSize& b : s->sizes) {
            SCOPED_TRACE(b.diameter);
            EXPECT_GT(b.diameter, last);  // ascending
            last = b.diameter;
            const double area = std::numbers::pi * b.diameter * b.diameter / 4;
            EXPECT_NEAR(b.area, area, 0.05);  // to 0.1 mm²
            // π d²/4 × 7850 kg/m³, to the standard's decimals; the bar tables
            // round their own way in the last of them (BS 8666's Ø25, Ø40).
            const double mass = area * 1e-6 * s->density;
            EXPECT_NEAR(b.massPerMetre, mass, 1.1 * std::pow(10.0, -s->massDecimals));
            EXPECT_DOUBLE_EQ(b.massPerMetre * std::pow(10.0, s->massDecimals),
                             std::round(b.massPerMetre * std::pow(10.0, s->massDecimals)));
            EXPECT_EQ(massPerMetre(*s, b.diameter), b.massPerMetre);
            EXPECT_FALSE(b.designation.empty());
        }
        EXPECT_EQ(s->density, 7850);
    }
    // The sizes the standards name: BS 8666 with the UK's other sizes (all a
    // project has ever held), DIN 488's eleven.
    EXPECT_EQ(sizeList(bs()), "6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 32, 36, 40, 50");
    EXPECT_EQ(sizeList(de()), "6, 8, 10, 12, 14, 16, 20, 25, 28, 32, 40");
    EXPECT_EQ(&defaultStandard(), &bs());
    EXPECT_EQ(findStandard("EN1992"), nullptr);
    EXPECT_EQ(massPerMetre(de(), 18), 0);
}

TEST(Standards, MandrelsAndLinkEndsFromTheirRules)
{
    for (const Standard* s : standards())
        for (const BarSize& b : s->sizes) {
            const int d = b.diameter;
            SCOPED_TRACE(std::string(s->name) + " Ø" + std::to_string(d));
            EXPECT_EQ(leastMandrel(*s, d, BendUse::hook), mandrelByRule(*s, d, false, std::nullopt));
            for (const std::optional<int> cover :
                 {std::optional<int>(), std::optional<int>(20), std::optional<int>(50), std::optional<int>(51),
                  std::optional<int>(100), std::optional<int>(101), std::optional<int>(150), std::optional<int>(400)})
                EXPECT_EQ(leastMandrel(*s, d, BendUse::bentUp, cover), mandrelByRule(*s, d, true, cover));
            // EN 1992-1-1 Figure 8.5, in both: 5 d and 50 mm after 135°, 10 d and 70 mm after 90°.
            EXPECT_EQ(leastLinkEnd(*s, d, 135), std::max(5 * d, 50));
            EXPECT_EQ(leastLinkEnd(*s, d, 90), std::max(10 * d, 70));
        }
    // The steps of Table 8.1DE where they turn: Ø16 at 112 mm (7 d) and Ø25 at 75 mm (3 d).
    const struct {
        int d;
        std::optional<int> cover;
        int mandrel;
    } cases[] = {{16, 113, 160}, {16, 112, 240}, {16, 101, 240}, {16, 60, 240}, {16, 50, 320},
                 {25, 180, 250}, {25, 76, 375},  {25, 75, 500},  {25, {}, 500}, {20, 200, 200},
                 {40, 300, 400}, {8, 101, 80},   {8, 100, 120},  {8, 25, 160}};
    for (const auto& c : cases)
        EXPECT_EQ(leastMandrel(de(), c.d, BendUse::bentUp, c.cover), c.mandrel)
            << "Ø" << c.d << " cover " << c.cover.value_or(-1);
    // Ø16 and Ø20 are where the two standards' hooks part: 7 d from Ø17 in one, from Ø20 in the other.
    EXPECT_EQ(leastMandrel(bs(), 20, BendUse::hook), 140);
    EXPECT_EQ(leastMandrel(de(), 16, BendUse::hook), 64);
    EXPECT_EQ(leastMandrel(de(), 20, BendUse::hook), 140);
}

TEST(Standards, NearestSizeOfNoSmallerSection)
{
    EXPECT_EQ(nearestSize(de(), 18), 20);
    EXPECT_EQ(nearestSize(de(), 22), 25);
    EXPECT_EQ(nearestSize(de(), 36), 40);
    EXPECT_EQ(nearestSize(de(), 16), 16);
    EXPECT_EQ(nearestSize(de(), 50), std::nullopt);

    Project p = exampleProject();
    p.members[0].barsOf(Role::bottom)->diameter = 18;
    p.members[0].links->diameter = 22;
    p.members[1].barsOf(Role::spanTop)->diameter = 50;
    p.looseBars[0].diameter = 36;
    const std::vector<SizeLacked> lacked = sizesLacked(p, de());
    ASSERT_EQ(lacked.size(), 4u);
    EXPECT_EQ(lacked[0].where, "members[0].bars.bottom.diameter");
    EXPECT_EQ(lacked[0].what, "B1's bottom bars");
    EXPECT_EQ(lacked[1].where, "members[0].links.diameter");
    EXPECT_EQ(lacked[2].what, "B2's span top bars");
    EXPECT_EQ(lacked[2].nearest, std::nullopt);
    EXPECT_EQ(lacked[3].what, "the loose bar L1");
    const Project mapped = withNearestSizes(p, lacked);
    EXPECT_EQ(mapped.members[0].barsOf(Role::bottom)->diameter, 20);
    EXPECT_EQ(mapped.members[0].links->diameter, 25);
    EXPECT_EQ(mapped.members[1].barsOf(Role::spanTop)->diameter, 50);  // none as large: left for the user
    EXPECT_EQ(mapped.looseBars[0].diameter, 40);
    EXPECT_TRUE(sizesLacked(p, bs()).empty());
}

// The example's beam B1 (two bays, 60 deep, a bent-up bar with a hook at each
// end, closed Ø8 links with 135° hooks in a 30 × 60 section, cover 3 cm), in
// each standard: the bent bar's and the link's true length from the mandrel,
// the hook legs and the link's legs.
TEST(Standards, WorkedBeamWithBentUpBarsAndLinksInEachStandard)
{
    const struct {
        const Standard* standard;
        std::optional<int> cover;
        int bentMandrel;
        const char* bentCode;
        const char* linkCode;
    } cases[] = {
        {&bs(), std::nullopt, 64, "99", "99"},
        {&de(), std::nullopt, 320, "99", "99"},  // 20 d with no cover given
        {&de(), 60, 240, "99", "99"},            // > 50 and > 3 d: 15 d
        {&de(), 120, 160, "99", "99"},           // > 100 and > 7 d: 10 d
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.standard->name) + " cover " + std::to_string(c.cover.value_or(0)));
        Project p = exampleProject(c.standard->name);
        p.bendCover = c.cover;
        const Schedule s = scheduled(p);
        EXPECT_TRUE(s.warnings.empty());
        EXPECT_EQ(s.standard, c.standard);
        const ScheduleRow* bent = nullptr;
        const ScheduleRow* link = nullptr;
        for (const ScheduleRow& r : s.rows) {
            if (r.member == "B1" && r.role == RowRole::bentBar) bent = &r;
            if (r.member == "B1" && r.role == RowRole::link) link = &r;
        }
        ASSERT_TRUE(bent && link);
        // The bent bar: [hook 50,] 70, 78, 235, 78, 230[, hook] cm, hooks turned 90° down.
        EXPECT_EQ(bent->bending.mandrel, c.bentMandrel);
        EXPECT_EQ(bent->bending.code, c.bentCode);
        const double r = c.bentMandrel / 2.0, d = 16;
        double centre = bent->length * 10.0;
        const int hooks = static_cast<int>(bent->segments.size()) - 5;
        EXPECT_EQ(hooks, 1);  // two bays: one hook on each bar
        centre -= hooks * (2 * (r + d) - std::numbers::pi / 2 * (r + d / 2));
        centre -= 4 * (2 * (r + d) * std::tan(std::numbers::pi / 8) - std::numbers::pi / 4 * (r + d / 2));
        EXPECT_EQ(bent->bending.trueLength, static_cast<int>(std::ceil(centre / 5 - 1e-9)) * 5);

        // The link: sides 540 × 240 mm outside (60 and 30 less twice 3 cm), the
        // hook legs 5 d but at least 50 mm, plus the bend's radius and the bar.
        const int ld = 8, lm = leastMandrel(*c.standard, ld, BendUse::hook);
        EXPECT_EQ(lm, 32);
        EXPECT_EQ(link->bending.code, c.linkCode);
        const int leg = std::max(5 * ld, 50) + lm / 2 + ld;
        EXPECT_EQ(link->bending.bar.legs, (std::vector<int>{leg, 540, 240, 540, 240, leg}));
        const double lr = lm / 2.0;
        const double closed = 2 * leg + 2 * 540 + 2 * 240 -
                              3 * (2 * (lr + ld) - std::numbers::pi / 2 * (lr + ld / 2.0)) -
                              2 * (2 * (lr + ld) - 0.75 * std::numbers::pi * (lr + ld / 2.0));
        EXPECT_EQ(link->bending.trueLength, static_cast<int>(std::ceil(closed / 5 - 1e-9)) * 5);
        EXPECT_EQ(link->massPerMetre, 0.395);
    }
}

// A random floor in each standard (and in the German one with a cover at the
// bends and without): every mark's mandrel and true length recomputed here,
// its code and its mass, and the stock plan cutting every piece.
TEST(Standards, RandomFloorScheduledInEachStandard)
{
    const struct {
        const Standard* standard;
        std::optional<int> cover;
    } cases[] = {{&bs(), std::nullopt}, {&de(), std::nullopt}, {&de(), 45}, {&de(), 140}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.standard->name) + " cover " + std::to_string(c.cover.value_or(0)));
        const Project p = floorIn(*c.standard, 33, c.cover);
        Schedule s = scheduled(p);
        int bent = 0, links = 0;
        for (const ScheduleRow& r : s.rows) {
            SCOPED_TRACE(r.mark);
            ASSERT_TRUE(barSize(*c.standard, r.diameter));
            const bool bentUp = r.role == RowRole::bentBar;
            const int mandrel = mandrelByRule(*c.standard, r.diameter, bentUp, c.cover);
            EXPECT_EQ(r.bending.mandrel, mandrel);
            EXPECT_EQ(r.bending.trueLength, centreLine(r.bending.bar, r.diameter, mandrel));
            EXPECT_NEAR(r.massPerMetre, std::numbers::pi * r.diameter * r.diameter / 4 * 7.85e-3, 0.0011);
            EXPECT_NEAR(r.mass, cutMetres(r, p.cutAt) * r.massPerMetre, 1e-9 * (1 + r.mass));
            if (r.role == RowRole::link) {
                ++links;
                const int end = r.bending.bar.legs.front() - mandrel / 2 - r.diameter;
                EXPECT_GE(end, std::max((*r.angle == 90 ? 10 : 5) * r.diameter, *r.angle == 90 ? 70 : 50));
                EXPECT_EQ(r.bending.code, &*c.standard == &bs() && *r.angle == 90 ? "51" : "99");
            } else if (!r.bent) {
                EXPECT_EQ(r.bending.code, "00");
            } else {
                ++bent;
                const bool crank = r.segments.size() == 5 && r.angle == 45;
                EXPECT_EQ(r.bending.code, crank && c.standard == &bs() ? "46" : "99");
            }
        }
        EXPECT_GT(bent, 5);
        EXPECT_GT(links, 5);
        planStock(s, StockSource{{1200, 600}, std::nullopt, 100, 0});
        ASSERT_TRUE(s.stockPlan);
        long long planned = 0, pieces = 0;
        for (const ScheduleRow& r : s.rows)
            if (cutPiece(r, p.cutAt) <= 1200) planned += r.total;
        for (const DiameterPlan& d : *s.stockPlan)
            for (const CutPattern& cut : d.patterns) pieces += static_cast<long long>(cut.pieces.size()) * cut.count;
        EXPECT_EQ(pieces, planned);
    }
}

TEST(Standards, TheProjectFileKeepsItsStandard)
{
    // The default, named or not: no key written, the text as it always was.
    const std::string plain = writeProject(exampleProject());
    EXPECT_EQ(plain.find("standard"), std::string::npos);
    EXPECT_EQ(plain.find("bendCover"), std::string::npos);
    std::string named = plain;
    named.insert(named.find("  \"members\""), "  \"standard\": \"EN1992-BS8666\",\n");
    const ProjectRead back = readProject(named);
    ASSERT_TRUE(back.project) << back.error;
    EXPECT_EQ(writeProject(*back.project), plain);

    Project p = exampleProject("EN1992-DE");
    p.bendCover = 45;
    const std::string text = writeProject(p);
    EXPECT_NE(text.find("  \"standard\": \"EN1992-DE\",\n  \"bendCover\": 4.5,\n"), std::string::npos);
    const ProjectRead de = readProject(text);
    ASSERT_TRUE(de.project) << de.error;
    EXPECT_EQ(*de.project, p);

    // Refused by name: a size the standard lacks, a standard Vek has not, a cover off the millimetre.
    const auto refusal = [](std::string t, const std::string& from, const std::string& to) {
        t.replace(t.find(from), from.size(), to);
        return readProject(t).error;
    };
    EXPECT_EQ(
        refusal(text, "\"spanTop\": {\"count\": 2, \"diameter\": 12}", "\"spanTop\": {\"count\": 2, \"diameter\": 18}"),
        "members[0].bars.spanTop.diameter: 18 is not a bar size of EN1992-DE (6, 8, 10, 12, 14, 16, 20, 25, 28, "
        "32, 40)");
    EXPECT_EQ(
        refusal(text, "\"diameter\": 8,", "\"diameter\": 22,"),
        "members[0].links.diameter: 22 is not a bar size of EN1992-DE (6, 8, 10, 12, 14, 16, 20, 25, 28, 32, 40)");
    EXPECT_EQ(refusal(text, "{\"mark\": \"L1\", \"diameter\": 8", "{\"mark\": \"L1\", \"diameter\": 36"),
              "looseBars[0].diameter: 36 is not a bar size of EN1992-DE (6, 8, 10, 12, 14, 16, 20, 25, 28, 32, 40)");
    EXPECT_EQ(refusal(text, "\"EN1992-DE\"", "\"DIN\""),
              "standard: \"DIN\" is not a standard of Vek (\"EN1992-BS8666\" or \"EN1992-DE\")");
    EXPECT_NE(refusal(text, "4.5", "4.55").find("bendCover: 4.55 must be a cover in cm above 0 up to 100"),
              std::string::npos);
    EXPECT_NE(refusal(text, "4.5", "0").find("bendCover: 0 must be"), std::string::npos);
    // In the default standard an 18 is a bar as ever.
    std::string eighteen = plain;
    eighteen.replace(eighteen.find("\"diameter\": 12}"), 15, "\"diameter\": 18}");
    EXPECT_EQ(readProject(eighteen).error, "");
}

TEST(Standards, AnotherStandardIsNamedInTheJsonTheTableTheDxfAndTheIfc)
{
    const Schedule plain = scheduled(exampleProject());
    EXPECT_EQ(scheduleDxf(exampleProject(), plain).find("Standard:"), std::string::npos);
    EXPECT_NE(ifcFile(exampleProject(), plain, "").bytes.find("IFCDOCUMENTREFERENCE($,'BS 8666:2005',"),
              std::string::npos);
    EXPECT_EQ(scheduleJson(plain).find("\"standard\""), std::string::npos);
    EXPECT_EQ(scheduleTable(plain).find("Standard:"), std::string::npos);

    const Schedule de = scheduled(exampleProject("EN1992-DE"));
    // The IFC model refers to the standard its shape codes are numbered by.
    EXPECT_NE(ifcFile(exampleProject("EN1992-DE"), de, "").bytes.find("IFCDOCUMENTREFERENCE($,'EN ISO 3766',"),
              std::string::npos);
    EXPECT_NE(scheduleDxf(exampleProject("EN1992-DE"), de).find("Standard: EN1992-DE (DIN EN 1992-1-1"),
              std::string::npos);
    const std::string json = scheduleJson(de);
    EXPECT_EQ(json.rfind("{\n  \"project\": \"Example floor\",\n  \"standard\": \"EN1992-DE\",\n  \"rows\": [", 0), 0u);
    EXPECT_EQ(json.find("\"standard\"", 40), std::string::npos);  // once
    EXPECT_EQ(scheduleTable(de).rfind("Example floor: bar schedule\nStandard: EN1992-DE (DIN EN 1992-1-1 with DIN EN "
                                      "1992-1-1/NA and DIN 488)\n\n",
                                      0),
              0u);
}

TEST(Standards, BendCoverTypedInCentimetres)
{
    const struct {
        const char* typed;
        std::optional<int> mm;
        bool read;
    } cases[] = {{"", {}, true},       {" 4.5 ", 45, true}, {"4,5", 45, true},   {"12", 120, true},
                 {"100", 1000, true},  {"0", {}, false},    {"4.55", {}, false}, {"-3", {}, false},
                 {"100.1", {}, false}, {"4.", {}, false},   {"abc", {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const BendCoverRead r = readBendCover(c.typed);
        EXPECT_EQ(r.why.empty(), c.read);
        EXPECT_EQ(r.mm, c.mm);
        if (c.read) {
            EXPECT_EQ(readBendCover(bendCoverText(r.mm)).mm, r.mm);
        }
    }
    EXPECT_EQ(bendCoverText(45), "4.5");
    EXPECT_EQ(bendCoverText(120), "12");
}

// A loose bar's size typed in the window follows the project's standard.
TEST(Standards, ALooseBarTypedTakesTheStandardsSizes)
{
    const Project de = exampleProject("EN1992-DE");
    EXPECT_EQ(editLooseBar(de, 0, LooseField::diameter, "18").why,
              "18 is not a bar size of EN1992-DE (6, 8, 10, 12, 14, 16, 20, 25, 28, 32, 40).");
    EXPECT_EQ(editLooseBar(de, 0, LooseField::diameter, "\u00d820").bar->diameter, 20);
    EXPECT_EQ(editLooseBar(de, 0, LooseField::diameter, "15").why, "15 is not a bar diameter.");
    EXPECT_EQ(editLooseBar(exampleProject(), 0, LooseField::diameter, "18").bar->diameter, 18);
}
