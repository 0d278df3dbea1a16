/*
 * Checks the closed links of a beam from the project file to the outputs: reading and refusing
 * them, counting and placing them in each bay, bending them, and listing them as schedule rows,
 * stock pieces, BVBS records and ticks over the elevation. Small cases carry worked numbers, while
 * random floors compare the schedule with countByHand, a second way of counting that finds the
 * spaces by trial. Many tests build their input with memberWithLinks, whose line breaks matter
 * because placeAfter works out the line and column an error must name. Link settings are in cm,
 * apart from the diameter and hook length in mm; shapes are in mm.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>

#include <nlohmann/json.hpp>

#include "bvbs_reader.h"
#include "details/solution.h"
#include "random_beams.h"
#include "outputs/bvbs.h"
#include "project/links.h"
#include "schedule/link_rows.h"
#include "schedule/schedule.h"
#include "outputs/schedule_text.h"

using namespace vek;

namespace {

// Only the layout along the bay is set; the other settings keep their defaults, which the counting
// tests here do not look at.
Links zoned(double spacing, std::optional<LinkZone> zone, double firstAt = 5)
{
    Links l;
    l.spacing = spacing;
    l.endZone = zone;
    l.firstAt = firstAt;
    return l;
}

// The links of a bay counted another way: the zones link by link from each
// end, then the fewest equal spaces no wider than the spacing, found by trying.
long long countByHand(double clearSpan, const Links& l)
{
    // The first and last link stand equally far from their faces, so the links share the stretch
    // from 5 to 495 in a bay of 500 with firstAt 5.
    const double from = l.firstAt, to = clearSpan - l.firstAt;
    // A bay of 9.5 with firstAt 5 would put the last link at 4.5, before the first, so it holds
    // none. At exactly 10 both fall on 5 and count as one link.
    if (to < from - 1e-9) return 0;
    if (to - from < 1e-9) return 1;
    // Tries 1, 2, 3 and so on until a space is no wider than allowed: 290 at 20 gives 14 spaces of
    // 20.7, too wide, then 15 of 19.3. The 1e-9 stops an exact fit from taking one space more.
    const auto fewest = [](double length, double spacing) {
        long long n = 1;
        while (length / static_cast<double>(n) > spacing + 1e-9) ++n;
        return n;
    };
    // There is one link more than there are spaces: 490 at 15 takes 33 spaces, so 34 links.
    if (!l.endZone) return 1 + fewest(to - from, l.spacing);
    // Whole zone spaces until the zone's length is covered, so a zone of 95 at 10 takes ten spaces
    // and reaches 100.
    long long zone = 0;
    while (static_cast<double>(zone) * l.endZone->spacing < l.endZone->length - 1e-9) ++zone;
    const double left = from + static_cast<double>(zone) * l.endZone->spacing;
    const double right = to - static_cast<double>(zone) * l.endZone->spacing;
    // Zones that touch or overlap leave no middle part. In a bay of 200 with zones of 100 the left
    // one ends at 105 and the right one at 95, so the whole 190 is spaced at 10: 19 spaces, 20
    // links.
    if (left >= right - 1e-9) return 1 + fewest(to - from, l.endZone->spacing);
    // Ten spaces in each zone and 15 between them make 35 spaces, so 36 links.
    return 1 + 2 * zone + fewest(right - left, l.spacing);
}

// Member B1 of two 500 cm bays with links, as the file holds it.
std::string memberWithLinks(const std::string& links,
                            const std::string& detailAndDepth = R"("detail": 4, "depth": "50")")
{
    // The raw string's line breaks are part of the tests: the links begin on the fourth line, and
    // refused values are reported by line and column. Depth, spans and supports are strings
    // because the file holds them as typed texts.
    return R"({"format": "vek-project", "version": 1, "members": [
      {"name": "B1", )" +
           detailAndDepth + R"(, "spans": ["500", "500"], "supports": ["30", "30", "30"],
       "splice": "100", "bars": {"bottom": {"count": 2, "diameter": 16}},
       "links": )" +
           links + "}]}";
}

// "line 4, column 69": where the value after the last `after` in `text` begins.
std::string placeAfter(const std::string& text, const std::string& after)
{
    // The last occurrence is taken because a key such as diameter also stands earlier, in the
    // member's bars. The index then points at the first character of the value.
    const std::size_t at = text.rfind(after) + after.size();
    const std::size_t lineStart = text.rfind('\n', at);
    const long long line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    // Columns count from 1. On the first line there is no newline before the value, so the line
    // starts at index 0.
    return "line " + std::to_string(line) + ", column " +
           std::to_string(at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1);
}

Schedule scheduled(const Project& p)
{
    ScheduleResult r = makeSchedule(p);
    EXPECT_TRUE(r.schedule) << r.error;
    return r.schedule ? *r.schedule : Schedule{};
}

}  // namespace

TEST(Links, CountedFromTheFirstLinkWithSpacesRoundedUp)
{
    // In the text form the first number is the first link's distance from the face, and n@s means
    // n spaces of s. In the first case ten spaces of 10 lead from 5 to 105, the middle 290 is
    // split into 15 spaces of 19.3, and the second zone mirrors the first.
    const struct {
        double clearSpan;
        Links links;
        long long count;
        const char* positions;
    } cases[] = {
        // The worked cases: zones of 100 at 10, the rest at most 20; uniform 15.
        {500, zoned(20, LinkZone{100, 10}), 36, "5 + 10@10 + 15@19.3 + 10@10"},
        {500, zoned(15, std::nullopt), 34, "5 + 33@14.8"},
        // The zones meet: the whole bay at the zone's spacing, equal spaces.
        {200, zoned(20, LinkZone{100, 10}), 20, "5 + 19@10"},
        {210, zoned(20, LinkZone{100, 10}), 21, "5 + 20@10"},
        // A zone not a multiple of its spacing takes one space more.
        {500, zoned(20, LinkZone{95, 10}), 36, "5 + 10@10 + 15@19.3 + 10@10"},
        // Just room for one link, then none.
        {10, zoned(20, std::nullopt), 1, "5"},
        {9.5, zoned(20, std::nullopt), 0, "none"},
        // First link at the face.
        {400, zoned(20, std::nullopt, 0), 21, "0 + 20@20"},
    };
    for (const auto& c : cases) {
        const BayLinks bay = linksInBay(c.clearSpan, c.links);
        EXPECT_EQ(bay.count, c.count) << c.positions;
        EXPECT_EQ(positionsText(bay), c.positions);
        const std::vector<double> at = bay.positions();
        ASSERT_EQ(static_cast<long long>(at.size()), c.count);
        // A bay too short for a link has no first or last position to look at.
        if (at.empty()) continue;
        EXPECT_DOUBLE_EQ(at.front(), c.links.firstAt);
        EXPECT_NEAR(at.back(), c.clearSpan - c.links.firstAt, 1e-9) << "the last link as far from its face";
        // Zone links stand closer than this, so one upper bound serves for the whole bay.
        for (std::size_t i = 1; i < at.size(); ++i) EXPECT_LE(at[i] - at[i - 1], c.links.spacing + 1e-9);
    }
    // The worked case's zones are spaced at exactly 10.
    const std::vector<double> at = linksInBay(500, zoned(20, LinkZone{100, 10})).positions();
    // Index 10 is the link after ten zone spaces, 5 + 100; index 25 comes 15 middle spaces later,
    // 105 + 290.
    EXPECT_DOUBLE_EQ(at[10], 105);
    EXPECT_DOUBLE_EQ(at[25], 395);
}

TEST(Links, ClosedLinkShapeDimsAndTrueLength)
{
    // The worked case: width 300, depth 500, cover 30 mm, Ø8, 135° hooks.
    Links l;
    l.width = 30;
    l.cover = 3;
    // Depth and width less twice the cover, turned into mm: (50 - 6) x 10 = 440 and (30 - 6) x 10
    // = 240.
    const std::vector<LinkSize> sizes = linkSizes(l, 50);
    ASSERT_EQ(sizes.size(), 1u);
    const BarShape s = linkShape(defaultStandard(), 8, sizes[0].a, sizes[0].b, 135, std::nullopt);
    EXPECT_EQ(s.code, "99");
    // A and B are the sides, C the hook leg measured to the outside of the bend: a straight end of
    // 50, plus the inside radius of 16 and the bar's 8, gives 74.
    EXPECT_EQ(s.dims, (std::vector<std::pair<char, int>>{{'A', 440}, {'B', 240}, {'C', 74}}));
    EXPECT_EQ(s.mandrel, 32);
    EXPECT_EQ(s.bar.legs, (std::vector<int>{74, 440, 240, 440, 240, 74}));
    EXPECT_EQ(s.bar.turns, (std::vector<int>{135, 90, 90, 90, 135}));
    // The legs add up to 1508. Three right angles take off 16.58 each and the two hooks 0.88 each,
    // which leaves 1456.5, rounded up to 1460.
    EXPECT_EQ(s.trueLength, 1460);
    // 135°: the hook leg measured as e + r + d, Δ135 = 2 (r + d) − (3π/4)(r + d/2).
    EXPECT_NEAR(bendDeduction(135, 16, 8), 48 - 0.75 * std::numbers::pi * 20, 1e-12);

    // 90° ends overlapping at a corner: shape code 51, the end max(10φ, 70).
    const BarShape right = linkShape(defaultStandard(), 8, 440, 240, 90, std::nullopt);
    EXPECT_EQ(right.code, "51");
    EXPECT_EQ(right.dims.back(), (std::pair<char, int>{'C', 80 + 16 + 8}));
    EXPECT_EQ(right.trueLength, 1490);  // 1568 less five times Δ90 = 16.58
    // A longer hook end when the designer asks; never shorter than the least.
    EXPECT_EQ(linkShape(defaultStandard(), 8, 440, 240, 135, 100).dims.back().second, 124);
    // The 20 mm asked for is below the least end of 50 mm, so the leg stays 50 + 16 + 8 = 74; the
    // 100 mm above is used as given and makes 124.
    EXPECT_EQ(linkShape(defaultStandard(), 8, 440, 240, 135, 20).dims.back().second, 74);
    EXPECT_EQ(linkShape(defaultStandard(), 12, 440, 240, 135, std::nullopt).dims.back().second, 60 + 24 + 12);
    EXPECT_EQ(leastLinkEnd(defaultStandard(), 12, 90), 120);

    // Rounded down to whole mm; four legs add the inner link at its typed width.
    l.cover = 3.15;
    // Twice the cover is 63 mm, so the sides are 500 - 63 = 437 and 300.5 - 63 = 237.5, cut down
    // to 237. Rounding up instead would eat into the cover.
    l.width = 30.05;
    l.legs = 4;
    l.innerWidth = 12.5;
    const std::vector<LinkSize> four = linkSizes(l, 50);
    ASSERT_EQ(four.size(), 2u);
    EXPECT_EQ(four[0].a, 437);
    EXPECT_EQ(four[0].b, 237);
    // The inner link has the outer one's height; only its width differs, and that is taken as
    // typed, without deducting cover.
    EXPECT_EQ(four[1].a, 437);
    EXPECT_EQ(four[1].b, 125);
}

TEST(Links, RefusedWithThePlaceNamed)
{
    // Each case changes or adds to a link that otherwise fits, and the message is compared whole,
    // numbers included. A side needs 2 x (16 + 8) = 48 mm for its bends, the inner link has 240 -
    // 2 x 8 = 224 mm to fit in, and a spacing of 0.04 over 490 cm makes 12250 spaces, so 12251
    // links.
    const std::string base = R"("diameter": 8, "width": 30, "cover": 3)";
    const struct {
        std::string file;
        const char* error;
        std::string after = {};  // a value refused as it is read names its place: the value after this
    } cases[] = {
        {memberWithLinks("{" + base + R"(, "spacing": 0})"),
         "members[0].links.spacing: 0: a spacing must be more than 0 cm", R"("spacing": )"},
        {memberWithLinks("{" + base + R"(, "spacing": -5})"),
         "members[0].links.spacing: -5: a spacing must be more than 0 cm", R"("spacing": )"},
        {memberWithLinks("{" + base + R"(, "spacing": 20, "endZone": {"length": 100, "spacing": 25}})"),
         "members[0].links.endZone.spacing: 25 cm is more than the spacing (20 cm): the end zones hold the closer "
         "links"},
        {memberWithLinks(R"({"diameter": 9, "width": 30, "cover": 3, "spacing": 20})"),
         "members[0].links.diameter: 9 is not a bar diameter", R"("diameter": )"},
        {memberWithLinks(R"({"diameter": 8, "width": 8, "cover": 3, "spacing": 20})"),
         "members[0].links: the link does not fit inside the section: depth 50 and width 8 cm less twice the cover of "
         "3 cm leave 440 × 20 mm, and each side of a link of Ø8 needs 48 mm for its two bends"},
        {memberWithLinks("{" + base + R"(, "spacing": 0.04})"),
         "members[0].links.spacing: gives 12251 links in bay 1; a bay holds at most 10000"},
        {memberWithLinks("{" + base + R"(, "spacing": 20, "endZone": {"length": 500, "spacing": 0.04}})"),
         "members[0].links.endZone.spacing: gives 12251 links in bay 1; a bay holds at most 10000"},
        {memberWithLinks("{" + base + R"(, "spacing": 20})", R"("detail": 1)"),
         "members[0].depth: must be given: the links are bent to the section's depth"},
        {memberWithLinks("{" + base + R"(, "spacing": 20})", R"("detail": 2, "depth": "1e300")"),
         "members[0].depth: '1e300' is read as 1e+300: the links need a depth above 0 up to 1000 cm"},
        {memberWithLinks("{" + base + R"(, "spacing": 20, "stirrup": 1})"),
         "members[0].links.stirrup: is not a key of this format"},
        {memberWithLinks("{" + base + R"(, "spacing": 20, "hook": 180})"),
         "members[0].links.hook: must be 135 or 90 (degrees), not 180", R"("hook": )"},
        {memberWithLinks("{" + base + R"(, "spacing": 20, "legs": 4})"),
         "members[0].links.innerWidth: is missing: four legs need the inner link's outside width in cm"},
        {memberWithLinks("{" + base + R"(, "spacing": 20, "legs": 4, "innerWidth": 23})"),
         "members[0].links.innerWidth: 23 cm: the inner link must fit inside the outer one (224 mm at most) and each "
         "side needs 48 mm for its two bends"},
        {memberWithLinks("{" + base + R"(, "spacing": 20, "innerWidth": 12})"),
         "members[0].links.innerWidth: is for four legs only: the links have 2"},
        {memberWithLinks("{" + base + R"(, "spacing": 20, "hookLength": 300})"),
         "members[0].links.hookLength: the hook legs of 324 mm are longer than the link's side of 240 mm"},
        {memberWithLinks("{" + base + R"(, "spacing": "20"})"),
         "members[0].links.spacing: must be a number of cm above 0 up to 1000, not \"20\"", R"("spacing": )"},
        {memberWithLinks(R"({"diameter": 8, "width": 30, "spacing": 20})"), "members[0].links.cover: is missing"},
    };
    for (const auto& c : cases) {
        const ProjectRead r = readProject(c.file);
        EXPECT_FALSE(r.project) << c.error;
        // Only cases that give a text to search for expect a line and column at the end of the
        // message; the others must end without one.
        EXPECT_EQ(r.error, c.after.empty() ? c.error : c.error + (" (" + placeAfter(c.file, c.after) + ")"));
    }
}

// Links held outside a value's range are refused by the rules and by the
// reader in one sentence: what the window keeps it can save and open again.
TEST(Links, AValueOutOfItsRangeIsRefusedInTheSameWordsHeldAndRead)
{
    // Each setter puts a bad value straight into the struct, past the reader, as an editor holding
    // the project in memory could. They capture nothing, so they fit a plain function pointer.
    const struct {
        const char* key;
        void (*set)(Links&);
        const char* why;
    } cases[] = {
        {"diameter", [](Links& l) { l.diameter = 9; }, "9 is not a bar diameter"},
        {"width", [](Links& l) { l.width = 0; }, "0: must be a number of cm above 0 up to 1000"},
        {"cover", [](Links& l) { l.cover = -1; }, "-1: must be a number of cm from 0 to 1000"},
        {"hook", [](Links& l) { l.hook = 180; }, "must be 135 or 90 (degrees), not 180"},
        {"legs", [](Links& l) { l.legs = 3; }, "must be 2 (one closed link) or 4 (two), not 3"},
        {"innerWidth",
         [](Links& l) {
             // Four legs are set first because an inner width on a two-legged link is refused for
             // a different reason.
             l.legs = 4;
             l.innerWidth = 0;
         },
         "0: must be a number of cm above 0 up to 1000"},
        {"spacing", [](Links& l) { l.spacing = -5; }, "-5: a spacing must be more than 0 cm"},
        {"endZone.length",
         [](Links& l) {
             l.endZone = LinkZone{0, 10};
         },
         "0: must be a number of cm above 0 up to 1000"},
        {"endZone.spacing",
         [](Links& l) {
             l.endZone = LinkZone{100, 0};
         },
         "0: a spacing must be more than 0 cm"},
        {"firstAt", [](Links& l) { l.firstAt = 1000.5; }, "1000.5: must be a number of cm from 0 to 1000"},
        {"hookLength", [](Links& l) { l.hookLength = 1001; },
         "1001 is out of range: must be a whole number of mm from 1 to 1000"},
    };
    const ProjectRead fine = readProject(memberWithLinks(R"({"diameter": 8, "width": 30, "cover": 3, "spacing": 20})"));
    ASSERT_TRUE(fine.project) << fine.error;
    for (const auto& c : cases) {
        // A fresh copy of the good project for each case, so one bad value does not carry over
        // into the next.
        Project p = *fine.project;
        c.set(*p.members[0].links);
        const std::optional<LinkFault> held = linkFault(p.members[0], defaultStandard());
        ASSERT_TRUE(held) << c.key;
        EXPECT_EQ(held->where, std::string("links.") + c.key);
        EXPECT_EQ(held->what, c.why);
        // The writer puts the bad value into the file as it is; it is the reader that has to turn
        // it down.
        const std::string text = writeProject(p);
        const ProjectRead read = readProject(text);
        EXPECT_FALSE(read.project) << c.key;
        // Drops the part before the dot, so endZone.length becomes length. For a key without a
        // dot, find gives npos, and npos + 1 wraps round to 0, which keeps the whole key.
        const std::string key = std::string(c.key).substr(std::string(c.key).find('.') + 1);
        // placeAfter takes the last match, so for endZone.spacing this also depends on the writer
        // putting the zone after the links' own spacing.
        EXPECT_EQ(read.error, std::string("members[0].links.") + c.key + ": " + c.why + " (" +
                                  placeAfter(text, "\"" + key + "\": ") + ")");
    }
    // Ties the table to the library's list of fields: a field added there fails here until it has
    // a case.
    for (const LinkField& f : linkFields())
        EXPECT_TRUE(
            std::any_of(std::begin(cases), std::end(cases), [&](const auto& c) { return c.key == std::string(f.key); }))
            << f.key << " has no case";
}

TEST(Links, WrittenAndReadBackTheSame)
{
    Project p = exampleProject();
    ASSERT_TRUE(p.members[0].links) << "the example shows links";
    Member m = p.members[0];
    m.name = "B9";
    m.links->legs = 4;
    m.links->innerWidth = 12.5;
    m.links->cover = 2.5;
    m.links->hook = 90;
    m.links->firstAt = 7.5;
    m.links->hookLength = 100;
    // The copied member has no end zone while the first one keeps its own, so one file covers both
    // the written and the omitted key.
    m.links->endZone.reset();
    p.members.push_back(m);
    const std::string text = writeProject(p);
    const ProjectRead back = readProject(text);
    ASSERT_TRUE(back.project) << back.error;
    EXPECT_EQ(*back.project, p);
    // Writing what was read must give the same text, so opening and saving a project does not
    // alter its file.
    EXPECT_EQ(writeProject(*back.project), text);
    EXPECT_NE(text.find(R"("endZone": {"length": 100, "spacing": 10})"), std::string::npos) << text;
    // Every key in the file's order; four legs write the inner width, a hook end only when given.
    EXPECT_NE(text.find(R"("links": {"diameter": 8, "width": 30, "cover": 2.5, "hook": 90, "legs": 4, )"
                        R"("innerWidth": 12.5, "spacing": 20, "firstAt": 7.5, "hookLength": 100})"),
              std::string::npos)
        << text;
}

TEST(Links, ScheduledAsMarksOfTheirOwn)
{
    // Two bays of 500 cm, zones of 100 at 10, the rest at most 20: 36 links a bay;
    // four legs: an outer and an inner link, each its own mark.
    const ProjectRead read = readProject(memberWithLinks(
        R"({"diameter": 8, "width": 30, "cover": 3, "legs": 4, "innerWidth": 12, "spacing": 20,
            "endZone": {"length": 100, "spacing": 10}})"));
    ASSERT_TRUE(read.project) << read.error;
    Project p = *read.project;
    // Three equal members: 2 bays x 36 links = 72 of a mark in each member, 216 in total.
    p.members[0].count = 3;
    p.cutAt = CutAt::trueLength;
    const Schedule s = scheduled(p);
    // Points into the rows of s, which is const and outlives the vector, so the pointers stay
    // valid.
    std::vector<const ScheduleRow*> links;
    for (const ScheduleRow& r : s.rows)
        if (r.role == RowRole::link) links.push_back(&r);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(s.rows.back().mark, links[1]->mark) << "links after the longitudinal bars";
    EXPECT_NE(links[0]->mark, links[1]->mark);
    for (const ScheduleRow* r : links) {
        EXPECT_EQ(r->barsEach, 72);
        EXPECT_EQ(r->total, 216);
        EXPECT_EQ(r->at, (std::vector<int>{1, 2}));
        ASSERT_TRUE(r->links);
        EXPECT_EQ(r->links->perBay, (std::vector<long long>{36, 36}));
        EXPECT_EQ(r->links->positions[0], "5 + 10@10 + 15@19.3 + 10@10");
        // 216 links x 1.46 m x 0.395 kg/m for the outer link, about 124.6 kg; the inner one
        // differs only in its true length.
        EXPECT_NEAR(r->mass, 216 * r->bending.trueLength / 1000.0 * 0.395, 1e-9);
    }
    EXPECT_EQ(links[0]->bending.dims[1], (std::pair<char, int>{'B', 240}));
    EXPECT_EQ(links[1]->bending.dims[1], (std::pair<char, int>{'B', 120}));
    EXPECT_EQ(links[0]->bending.trueLength, 1460);

    // Every output form says what it is.
    const auto json = nlohmann::json::parse(scheduleJson(s));
    // The two link rows come last, so the second from the end is the outer link.
    const auto& row = json["rows"][s.rows.size() - 2];
    EXPECT_EQ(row["role"], "link");
    EXPECT_EQ(row["shape"], "link");
    EXPECT_EQ(row["perBay"], nlohmann::json::array({36, 36}));
    EXPECT_EQ(row["positions"][1], "5 + 10@10 + 15@19.3 + 10@10");
    // A braced list of pairs that each start with a string becomes a JSON object, so this compares
    // by key and not by order.
    EXPECT_EQ(row["dims"], nlohmann::json({{"A", 440}, {"B", 240}, {"C", 74}}));
    EXPECT_EQ(json["rows"][0].count("perBay"), 0u) << "bars have no links";
    // The 151 is the legs' 1508 mm taken up to whole cm, and the 146 is the cut length from the
    // true length of 1460 mm.
    EXPECT_NE(
        scheduleCsv(s, CsvDialect::point).find(",link,1 2,8,72,3,216,151,146,link,,135,99,A440 B240 C74,32,1460,"),
        std::string::npos)
        << scheduleCsv(s, CsvDialect::point);
    EXPECT_NE(scheduleTable(s).find("link 135: 44 × 24"), std::string::npos);

    // The links are cut with the other Ø8 bars, at their true length.
    p.looseBars = {{"L1", 8, 5, 300}};
    // Scheduled again because the loose bar was added after s was made.
    Schedule planned = scheduled(p);
    ASSERT_TRUE(planStock(planned, StockSource{p.stock, std::nullopt, p.keepOffcut, 0}));
    ASSERT_EQ(planned.stockPlan->size(), 2u);
    const DiameterPlan& d8 = planned.stockPlan->front();
    EXPECT_EQ(d8.diameter, 8);
    std::map<int, long long> pieces;
    // A pattern is repeated count times, so each piece in it counts that often. The inner link has
    // its own shorter length, which leaves the outer link alone under 146.
    for (const CutPattern& c : d8.patterns)
        for (int piece : c.pieces) pieces[piece] += c.count;
    EXPECT_EQ(pieces[146], 216);
    EXPECT_EQ(pieces[300], 5);
}

TEST(Links, PositionsPerBayGroupEqualBays)
{
    // Only neighbouring bays are joined: bay 4 is spaced like bays 1 and 2 but stands apart,
    // because bay 3 lies between them.
    const LinkSpread spread{{26, 26, 31, 26}, {"5 + 25@19.6", "5 + 25@19.6", "5 + 30@19.7", "5 + 25@19.6"}};
    EXPECT_EQ(spreadLines(spread),
              (std::vector<std::string>{"bays 1–2: 5 + 25@19.6", "bay 3: 5 + 30@19.7", "bay 4: 5 + 25@19.6"}));
}

TEST(Links, BvbsRecordReadsBackWithItsChecksum)
{
    const ProjectRead read = readProject(memberWithLinks(R"({"diameter": 8, "width": 30, "cover": 3, "spacing": 20})"));
    ASSERT_TRUE(read.project) << read.error;
    Project p = *read.project;
    p.name = "Links";
    const Schedule s = scheduled(p);
    const auto lines = test::bvbsLines(bvbsFile(p, s));
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), s.rows.size());
    const auto record = test::readBvbsRecord(lines->back());
    ASSERT_TRUE(record) << lines->back();
    EXPECT_TRUE(record->checksumHolds) << lines->back();
    EXPECT_EQ(record->header.at('p'), s.rows.back().mark);
    // The outside legs, 2 x (74 + 440 + 240), not the shorter true length.
    EXPECT_EQ(record->header.at('l'), "1508");
    EXPECT_EQ(record->header.at('d'), "8");
    EXPECT_EQ(record->header.at('s'), "32");
    EXPECT_EQ(record->header.at('n'), std::to_string(2 * 26));  // two bays of 25 spaces of 19.6
    EXPECT_EQ(record->legs, (std::vector<int>{74, 440, 240, 440, 240, 74}));
    EXPECT_EQ(record->angles, (std::vector<int>{135, 90, 90, 90, 135, 0}));
}

TEST(Links, RandomFloorMassesAddUpAndCountsAgree)
{
    // Both generators are made once, before the loop, so the second cut length is tried on a
    // different floor from the first.
    test::RandomBeams beams(29);
    std::mt19937 rng(29);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (CutAt cutAt : {CutAt::calculator, CutAt::trueLength}) {
        Project p;
        p.cutAt = cutAt;
        for (int i = 0; i < 80; ++i) {
            const test::RandomBeam b = beams.next();
            Member m;
            m.name = "M" + std::to_string(i);
            m.count = pick(1, 4);
            m.detail = b.detail;
            m.texts = b.texts;
            m.barsOf(Role::bottom) = BarSet{pick(1, 4), 16};
            Links l;
            // Drawn from the first four bar diameters in the list.
            l.diameter = kBarDiameters[static_cast<std::size_t>(pick(0, 3))];
            l.width = pick(25, 50);
            l.cover = pick(20, 40) / 10.0;
            l.hook = pick(0, 1) ? 135 : 90;
            l.spacing = pick(100, 300) / 10.0;
            // The factor 1.0 makes the length a double, as a braced list does not allow narrowing
            // from int. The zone's spacing is at most 10 cm and the links' at least 10, so the
            // zone is never the wider one.
            if (pick(0, 1)) l.endZone = LinkZone{pick(20, 150) * 1.0, pick(50, 100) / 10.0};
            l.firstAt = pick(0, 10);
            m.links = l;
            // A random section can be too small for its links; such a member is left out, and the
            // check after the loop makes sure that enough remain.
            if (linkFault(m, defaultStandard())) continue;
            p.members.push_back(m);
        }
        ASSERT_GT(p.members.size(), 40u);
        const Schedule s = scheduled(p);
        std::map<int, double> massByDiameter;
        std::map<std::string, long long> linksByMember;
        for (const ScheduleRow& r : s.rows) {
            massByDiameter[r.diameter] += r.mass;
            // The row's mass is built again from its whole cut length in metres and the standard's
            // mass per metre.
            EXPECT_NEAR(r.mass, cutMetres(r, cutAt) * massPerMetre(defaultStandard(), r.diameter), 1e-9);
            if (r.role == RowRole::link) {
                // These links have two legs, so a member has one link mark and the count can be
                // assigned instead of added up.
                linksByMember[*r.member] = r.barsEach;
                EXPECT_EQ(r.total, static_cast<long long>(r.barsEach) * r.members);
            }
        }
        double whole = 0;
        for (const DiameterTotal& t : s.totals) {
            EXPECT_NEAR(t.mass, massByDiameter[t.diameter], 1e-6) << t.diameter;
            whole += t.mass;
        }
        EXPECT_NEAR(s.mass, whole, 1e-6);
        for (const Member& m : p.members) {
            const BeamInput beam = readBeamInput(m.texts, isBentDetail(m.detail) ? Family::bent : Family::straight);
            long long byHand = 0;
            // Bays are numbered from 1, and the count by hand uses the clear span read from the
            // same texts that the schedule is given.
            for (int bay = 1; bay <= beam.spanCount; ++bay) byHand += countByHand(beam.L(bay), *m.links);
            const auto it = linksByMember.find(m.name);
            // A member whose bays have no room for a link has no link row, so a missing entry
            // stands for zero.
            EXPECT_EQ(it == linksByMember.end() ? 0 : it->second, byHand) << m.name;
        }
    }
}

TEST(Links, FileWithoutLinksSchedulesAsBefore)
{
    // No link row, no link key written, and the JSON of the rows as they were.
    Project p = exampleProject();
    for (Member& m : p.members) m.links.reset();
    // Goes through the file rather than straight to the schedule, so the reader is also shown to
    // accept a member without the key.
    const std::string text = writeProject(p);
    EXPECT_EQ(text.find("links"), std::string::npos);
    const Schedule s = scheduled(*readProject(text).project);
    for (const ScheduleRow& r : s.rows) EXPECT_NE(r.role, RowRole::link);
    EXPECT_EQ(scheduleJson(s).find("perBay"), std::string::npos);
}

TEST(Links, TicksStandAtTheLinksOverTheElevation)
{
    const ProjectRead read = readProject(memberWithLinks(
        R"({"diameter": 8, "width": 30, "cover": 3, "spacing": 20, "endZone": {"length": 100, "spacing": 10}})"));
    ASSERT_TRUE(read.project) << read.error;
    const Member& m = read.project->members[0];
    const SolveResult solved = solveBeam(m.texts, m.detail, false);
    ASSERT_TRUE(solved.ok());
    const Drawing ticks = linkTicks(m, *solved.solution);
    std::vector<double> zone, field;
    std::vector<std::string> texts;
    // Sorts the drawing into labels, zone ticks and other ticks; the zone's ticks are told apart
    // only by their crimson colour.
    for (const Primitive& p : ticks) {
        if (p.op == Primitive::Op::text)
            texts.push_back(p.text);
        else
            (p.colour == Colour::crimson ? zone : field).push_back(p.x1);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"36 Ø8", "36 Ø8"}));
    EXPECT_EQ(zone.size(), 2u * 22);  // 11 links at each end of each bay
    // The 36 links of a bay less the 22 in its zones.
    EXPECT_EQ(field.size(), 2u * 14);
    // Bay 2 starts at the face 30 + 500 + 30 cm from the beam's end.
    const double scale = elevationScale(solved.solution->totalLength);
    // Ticks come bay by bay, so index 22 is the first zone tick of bay 2 and index 14 of the
    // others its first middle tick, one space of 290 / 15 past the zone's end at 105.
    EXPECT_DOUBLE_EQ(zone[22], canvasX(scale, 560 + 5));
    EXPECT_NEAR(field[14], canvasX(scale, 560 + 105 + 290.0 / 15), 1e-9);
    Member none = m;
    none.links.reset();
    EXPECT_TRUE(linkTicks(none, *solved.solution).empty());
    // The ticks stand over the beam the elevation was solved from, not over
    // spans retyped since: a first span of 900 cm would count 46 links there.
    Member retyped = m;
    retyped.texts.spans[0] = "900";
    EXPECT_EQ(linkTicks(retyped, *solved.solution), ticks);
    // A third span needs a fourth support. The ticks must still cover the two bays that were
    // solved, not the three now typed.
    retyped.texts.spans.push_back("500");
    retyped.texts.supports.push_back("30");
    EXPECT_EQ(linkTicks(retyped, *solved.solution), ticks);
}
