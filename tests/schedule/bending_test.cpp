/*
 * Checks how a bent bar's dimensions, bend deductions and true length are worked out, and how they
 * reach the masses, the stock plan and the BVBS records. Expected true lengths of random floors
 * come from delta and bsMandrel, written here apart from the library, so a mistake in its formula
 * is not repeated in the expectation. Floors pass through randomFloor and scheduled, and the
 * resulting rows are then handed to planStock or bvbsFile. Units change on the way: row segments
 * and lengths are in cm, bending dimensions and true lengths in mm.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <numbers>
#include <random>

#include "bvbs_reader.h"
#include "details/bent/bent_solver.h"
#include "random_floor.h"
#include "bending/bar_shape.h"
#include "outputs/bvbs.h"
#include "schedule/schedule.h"

using namespace vek;

namespace {

// A floor of random members of every detail, at the given cut length.
Project randomFloor(unsigned seed, CutAt cutAt)
{
    Project p = test::randomFloor({.seed = seed});
    // The @ and the Ø are there to be dropped: a record uses @ as its separator and holds
    // printable ASCII only. The spaces on both sides of each stay, which is why the file test
    // expects double spaces.
    p.name = "Floor @ level 2, Ø mixed";
    p.drawing = "S-101";
    p.revision = "b";
    p.cutAt = cutAt;
    // In order: mark, diameter in mm, number of bars, length in cm.
    p.looseBars = {{"L1", 12, 30, 340}};
    return p;
}

Schedule scheduled(const Project& p)
{
    // A failure is recorded without stopping the caller, which gets an empty Schedule in place of
    // a dereferenced empty optional; loops over its rows then run zero times.
    ScheduleResult r = makeSchedule(p);
    EXPECT_TRUE(r.schedule) << r.error;
    return r.schedule ? *r.schedule : Schedule{};
}

// The formula, written out again: 2 (r + d) tan(theta / 2) - theta (r + d / 2).
// The mandrel of every bend of EN 1992-1-1 with BS 8666: 4 d up to 16 mm, 7 d above.
int bsMandrel(int d) { return (d <= 16 ? 4 : 7) * d; }

// The length in mm that one bend takes off the sum of the outside legs. For 90 degrees and 16 mm:
// r = 32, so 2 x 48 x 1 - 1.5708 x 40 = 33.17.
double delta(double degrees, int d)
{
    // Half the mandrel; dividing by 2.0 keeps the half millimetre of odd products, as 7 x 25 / 2 =
    // 87.5.
    const double r = (d <= 16 ? 4 : 7) * d / 2.0;
    const double t = degrees * std::numbers::pi / 180;
    return 2 * (r + d) * std::tan(t / 2) - t * (r + d / 2.0);
}

}  // namespace

TEST(Bending, MandrelAndInsideRadiusFollowTheBarDiameter)
{
    // Inside radius: half the mandrel, as the bar tables give it.
    const struct {
        int d;
        double radius;
    } cases[] = {{8, 16}, {10, 20}, {12, 24}, {16, 32}, {20, 70}, {25, 87.5}, {32, 112}, {40, 140}};
    // Pins the helper to written-out radii, since later tests take their expected mandrels from
    // it.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(bsMandrel(c.d) / 2.0, c.radius) << c.d;
}

TEST(Bending, DeductionOfARightAngleIsTheStandardsRule)
{
    // With tan 45° = 1 the formula becomes (2 - π/2) r + (2 - π/4) d, which gives the two
    // coefficients. The tolerance grows with r + d because the coefficients are rounded to four
    // decimals.
    for (const double r : {16.0, 32.0, 87.5, 140.0})
        for (const double d : {8.0, 16.0, 25.0, 40.0})
            EXPECT_NEAR(bendDeduction(90, r, d), 0.4292 * r + 1.2146 * d, 1e-3 * (r + d));
    EXPECT_NEAR(bendDeduction(45, 32, 16), 8.3486, 1e-4);
    EXPECT_NEAR(bendDeduction(0, 32, 16), 0, 1e-12);
}

TEST(Bending, ShapesCodesAndTrueLengths)
{
    // Segments go in as cm and come out as dims in mm. Under code 46 the fourth dimension is the
    // rise passed last (55 cm, so 550), not the fourth leg of 780; under code 99 the dims are the
    // legs in order. A hook adds a turn of -90 at its own end.
    const struct {
        const char* what;
        BarShape shape;
        std::string code;
        std::vector<std::pair<char, int>> dims;
        std::vector<int> turns;
        int trueLength;
    } cases[] = {
        {"straight", straightShape(defaultStandard(), 12, 340), "00", {{'A', 3400}}, {}, 3400},
        // 6910 - 4 x 8.3486 = 6876.6, up to 6880.
        {"cranked at 45 without hooks",
         bentShape(defaultStandard(), 16, {70, 78, 235, 78, 230}, 45, false, false, 55),
         "46",
         {{'A', 700}, {'B', 780}, {'C', 2350}, {'D', 550}, {'E', 2300}},
         {-45, 45, 45, -45},
         6880},
        // 7410 - (0.4292 x 32 + 1.2146 x 16) - 4 x 8.3486 = 7343.4, up to 7345.
        {"hook at the first end",
         bentShape(defaultStandard(), 16, {50, 70, 78, 235, 78, 230}, 45, true, false, 55),
         "99",
         {{'A', 500}, {'B', 700}, {'C', 780}, {'D', 2350}, {'E', 780}, {'F', 2300}},
         {-90, -45, 45, 45, -45},
         7345},
        {"hook at the last end",
         bentShape(defaultStandard(), 16, {230, 78, 235, 78, 70, 50}, 45, false, true, 55),
         "99",
         {{'A', 2300}, {'B', 780}, {'C', 2350}, {'D', 780}, {'E', 700}, {'F', 500}},
         {-45, 45, 45, -45, -90},
         7345},
        {"at 60 degrees",
         bentShape(defaultStandard(), 20, {60, 55, 75, 250, 75, 55, 60}, 60, true, true, 65),
         "99",
         {{'A', 600}, {'B', 550}, {'C', 750}, {'D', 2500}, {'E', 750}, {'F', 550}, {'G', 600}},
         {-90, -60, 60, 60, -60, -90},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.shape.code, c.code);
        EXPECT_EQ(c.shape.dims, c.dims);
        EXPECT_EQ(c.shape.bar.turns, c.turns);
        // A trueLength of 0 in the table means that no exact value is given; such a case is still
        // held to the 5 mm step below.
        if (c.trueLength) {
            EXPECT_EQ(c.shape.trueLength, c.trueLength);
        }
        EXPECT_EQ(c.shape.trueLength % 5, 0);
    }
}

// Every bent mark of a random floor: its code, dimensions and true length from
// the formula; the masses and the plan use the length the project cuts at.
TEST(Bending, RandomFloorsTrueLengthsFromTheFormula)
{
    for (const CutAt cutAt : {CutAt::calculator, CutAt::trueLength}) {
        const Project p = randomFloor(21, cutAt);
        Schedule s = scheduled(p);
        // Counts the bent rows so that the test cannot pass on a floor that happens to have hardly
        // any.
        int bent = 0;
        for (const ScheduleRow& r : s.rows) {
            SCOPED_TRACE(r.mark);
            EXPECT_EQ(r.bending.mandrel, bsMandrel(r.diameter));
            std::vector<int> legs;
            for (int cm : r.segments) legs.push_back(cm * 10);
            EXPECT_EQ(r.bending.bar.legs, legs);
            // Both branches give metres: the true length is held in mm, the calculator's length in
            // cm.
            const double metres = (cutAt == CutAt::trueLength ? r.bending.trueLength / 1000.0 : r.length / 100.0);
            EXPECT_NEAR(r.mass, static_cast<double>(r.total) * metres * r.massPerMetre, 1e-9 * (1 + r.mass));
            // With no bends nothing is deducted, so the true length is just the cm length in mm.
            if (!r.bent) {
                EXPECT_EQ(r.bending.code, "00");
                EXPECT_EQ(r.bending.trueLength, r.length * 10);
                continue;
            }
            ++bent;
            // A cranked bar without hooks has five segments and each hook adds one, so six
            // segments mean one hook and seven mean two.
            const int hooks = static_cast<int>(r.segments.size()) - 5;
            // Outside length less one right-angle deduction per hook and four deductions at the
            // crank angle.
            double centre = r.length * 10 - hooks * delta(90, r.diameter) - 4 * delta(*r.angle, r.diameter);
            // Rounds up to 5 mm: 6876.6 / 5 = 1375.3, up to 1376, gives 6880. The 1e-9 keeps a
            // length that is already a multiple of 5 from being pushed a step higher by
            // floating-point noise.
            EXPECT_EQ(r.bending.trueLength, static_cast<int>(std::ceil(centre / 5 - 1e-9)) * 5);
            EXPECT_LT(r.bending.trueLength, r.length * 10);
            if (hooks == 0 && r.angle == 45) {
                // Fatal, because the lines below index five dimensions, which a bar of another
                // code need not have.
                ASSERT_EQ(r.bending.code, "46");
                const auto& d = r.bending.dims;
                // Index 3 is left out here: it holds the rise, which is checked on its own below.
                EXPECT_EQ((std::vector<int>{d[0].second, d[1].second, d[2].second, d[4].second}),
                          (std::vector<int>{legs[0], legs[1], legs[2], legs[4]}));
                // The rise: a 45 degree leg climbs as far as it runs.
                EXPECT_NEAR(d[3].second, legs[1] / std::sqrt(2.0), 10);
            } else {
                EXPECT_EQ(r.bending.code, "99");
                ASSERT_EQ(r.bending.dims.size(), legs.size());
                for (std::size_t i = 0; i < legs.size(); ++i)
                    EXPECT_EQ(r.bending.dims[i], std::make_pair(static_cast<char>('A' + i), legs[i]));
            }
        }
        EXPECT_GT(bent, 20);

        // Stock bars of 1200 and 600 cm, no yard, and offcuts kept from 100 cm.
        planStock(s, StockSource{{1200, 600}, std::nullopt, 100, 0});
        // Only lengths are compared, not how many of each: every piece in the plan must be a
        // length that some row is cut to. Rows longer than the 1200 cm bar are left out, as no
        // stock bar can supply them.
        std::multiset<int> planned, pieces;
        for (const ScheduleRow& r : s.rows)
            if (cutPiece(r, cutAt) <= 1200) planned.insert(cutPiece(r, cutAt));
        for (const DiameterPlan& d : *s.stockPlan)
            for (const CutPattern& c : d.patterns) pieces.insert(c.pieces.begin(), c.pieces.end());
        for (int piece : pieces) EXPECT_TRUE(planned.count(piece)) << piece;
    }
}

TEST(Bending, CutAtTrueLengthWeighsLessBentSteelOnly)
{
    // The same seed is used twice so that the two schedules differ only in the length they cut at;
    // the rows are then compared index by index.
    const Schedule calculator = scheduled(randomFloor(4, CutAt::calculator));
    const Schedule trueLength = scheduled(randomFloor(4, CutAt::trueLength));
    ASSERT_EQ(calculator.rows.size(), trueLength.rows.size());
    for (std::size_t i = 0; i < calculator.rows.size(); ++i) {
        const ScheduleRow &a = calculator.rows[i], &b = trueLength.rows[i];
        EXPECT_EQ(a.length, b.length);  // the calculator's length stays in the row
        // Bend deductions shorten bent bars only, so a straight row must weigh the same either
        // way.
        if (a.bent)
            EXPECT_LT(b.mass, a.mass);
        else
            EXPECT_DOUBLE_EQ(b.mass, a.mass);
    }
    EXPECT_LT(trueLength.mass, calculator.mass);
}

TEST(Bvbs, ChecksumAndTheGuidelinesExample)
{
    // The character codes add up to 626, and 626 mod 32 = 18; the checksum is 96 - 18 = 78.
    EXPECT_EQ(bvbsChecksum("abcde@C"), 78);
    BvbsRecord r;
    r.project = "TestPDF";
    r.drawing = "417";
    r.revision = "a";
    r.mark = "1";
    // The sum of the outside legs, 400 + 600, with no bend deduction.
    r.length = 1000;
    r.pieces = 10;
    r.pieceMass = 0.888;
    r.diameter = 12;
    r.grade = "B500A";
    r.mandrel = 48;
    // Two legs have one turn between them; the record still writes an angle after the last leg, as
    // w0.
    r.bar = {{400, 600}, {90}};
    EXPECT_EQ(bvbsRecord(r), "BF2D@HjTestPDF@r417@ia@p1@l1000@n10@e0.888@d12@gB500A@s48@v@Gl400@w90@l600@w0@C72@");

    // Text fields carry printable ASCII only, and never the separator.
    r.project = "Block @ A, Ø16";
    // Left in, this @ would end the mark's field early and the rest would be read as another
    // field.
    r.mark = "B1@-01";
    const auto back = test::readBvbsRecord(bvbsRecord(r));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->checksumHolds);
    EXPECT_EQ(back->header.at('j'), "Block  A, 16");
    EXPECT_EQ(back->header.at('p'), "B1-01");
}

TEST(Bvbs, FileOfARandomFloorReadsBackToTheSchedule)
{
    const Project p = randomFloor(8, CutAt::trueLength);
    const Schedule s = scheduled(p);
    const std::string file = bvbsFile(p, s);
    const auto lines = test::bvbsLines(file);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), s.rows.size());
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const ScheduleRow& row = s.rows[i];
        SCOPED_TRACE((*lines)[i]);
        for (char c : (*lines)[i]) ASSERT_TRUE(c >= 0x20 && c < 0x7f);
        const auto r = test::readBvbsRecord((*lines)[i]);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->checksumHolds);
        // The reader keeps the header in a map sorted by letter, so the order written cannot be
        // seen here and only the number of letters is compared. The reader itself refuses a
        // repeated letter.
        const std::string order = "jripnledgsv";
        std::string letters;
        for (const auto& [letter, value] : r->header) letters += letter;
        EXPECT_EQ(letters.size(), order.size());
        EXPECT_EQ(r->header.at('j'), "Floor  level 2,  mixed");
        EXPECT_EQ(r->header.at('r'), "S-101");
        EXPECT_EQ(r->header.at('i'), "b");
        EXPECT_EQ(r->header.at('p'), row.mark);
        EXPECT_EQ(std::stoll(r->header.at('n')), row.total);
        EXPECT_EQ(std::stoi(r->header.at('d')), row.diameter);
        EXPECT_EQ(r->header.at('g'), "B500B");
        EXPECT_EQ(std::stoi(r->header.at('s')), bsMandrel(row.diameter));
        // The record holds the mass of one piece to three decimals, so it may be off by half of
        // 0.001.
        EXPECT_NEAR(std::stod(r->header.at('e')), row.mass / static_cast<double>(row.total), 0.0005 + 1e-9);
        EXPECT_EQ(r->legs, row.bending.bar.legs);
        int sum = 0;
        // The record's l is the sum of the outside legs even though this project cuts at the true
        // length.
        for (int leg : r->legs) sum += leg;
        EXPECT_EQ(std::stoi(r->header.at('l')), sum);
        ASSERT_EQ(r->angles.size(), r->legs.size());
        EXPECT_EQ(r->angles.back(), 0);
        // All angles but the closing 0 must equal the row's turns, signs included.
        EXPECT_EQ(std::vector<int>(r->angles.begin(), r->angles.end() - 1), row.bending.bar.turns);
    }
}

// Marks that would be alike once left with printable ASCII, or left with
// nothing, refuse the records, naming them: a bending machine would take one
// bar for another. Marks that stay apart are written.
TEST(Bvbs, MarksAlikeInAsciiRefuseTheRecordsNamingThem)
{
    const auto loose = [](std::vector<std::string> marks) {
        Project p;
        p.name = "Marks";
        for (const std::string& m : marks) p.looseBars.push_back({m, 12, 2, 300});
        return p;
    };
    // The member's bottom bar is marked B-01 by the schedule, the same as the loose bar: a clash
    // that exists before any character is dropped.
    Project memberAndLoose = loose({"B-01"});
    Member b;
    b.name = "B";
    b.texts = BeamTexts::defaults(1);
    b.barsOf(Role::bottom) = BarSet{2, 12};
    memberAndLoose.members.push_back(b);
    // The literals are split after a hex escape because the escape would otherwise take the
    // following 1 as another hex digit.
    const struct {
        Project project;
        std::string why;  // empty: written
    } cases[] = {
        {loose({"\xC3\x9C"
                "1",
                "\xC3\x96"
                "1"}),  // Ü1, Ö1
         "marks would be alike in a bending machine's records, which hold printable ASCII only: '\xC3\x9C"
         "1' and '"
         "\xC3\x96"
         "1' are all '1'; rename members or marks so that they differ"},
        {loose({"A@1", "A1",
                "A\xC2\xA0"
                "1",
                "X"}),
         "marks would be alike in a bending machine's records, which hold printable ASCII only: 'A@1', 'A1' and 'A"
         "\xC2\xA0"
         "1' are all 'A1'; rename members or marks so that they differ"},
        {memberAndLoose,
         "marks would be alike in a bending machine's records, which hold printable ASCII only: 'B-01' and 'B-01' are "
         "all 'B-01'; rename members or marks so that they differ"},
        {loose({"L1", "\xC3\x98\xC3\x98"}),
         "the mark '\xC3\x98\xC3\x98' has no printable ASCII character, all a bending machine's record holds: rename "
         "it"},
        {loose({"\xC3\x98"
                "12",
                "\xC3\x98"
                "16",
                "Tr\xC3\xA4ger 1", "Trager 1"}),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Scheduled as the window schedules, which keeps a loose bar marked as a member's bar.
        const ScheduleResult r = makeSchedule(c.project, LongestStock(c.project.stock), MarkClashes::warn);
        ASSERT_TRUE(r.schedule) << r.error;
        const Schedule& s = *r.schedule;
        std::string why;
        const std::string file = bvbsFile(c.project, s, &why);
        EXPECT_EQ(why, c.why);
        if (!c.why.empty()) {
            // A refusal gives no file at all, not one that lacks the clashing marks.
            EXPECT_EQ(file, "");
            continue;
        }
        const auto lines = test::bvbsLines(file);
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), s.rows.size());
        std::set<std::string> marks;
        for (const std::string& line : *lines) marks.insert(test::readBvbsRecord(line)->header.at('p'));
        // Träger 1 loses its ä and becomes Trger 1, which still differs from Trager 1, so all four
        // marks may be written.
        EXPECT_EQ(marks, (std::set<std::string>{"12", "16", "Trger 1", "Trager 1"}));
    }
}

// A record longer than a tag's symbol holds has its project and drawing cut to
// the guideline's 30 characters; a mark is never cut, and a record short
// enough keeps its texts whole.
TEST(Bvbs, ALongRecordHasItsProjectAndDrawingCut)
{
    Project p;
    p.looseBars = {{"L1", 12, 2, 300}};
    // Captures p by reference, so each call schedules the project as it stands after the latest
    // change.
    const auto record = [&p] {
        const Schedule s = scheduled(p);
        const std::vector<std::string> records = bvbsRecords(p, s);
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? std::string() : records[0];
    };
    p.name = std::string(400, 'P');
    p.drawing = std::string(400, 'D');
    EXPECT_LE(record().size(), kBvbsSymbolCharacters);
    auto read = test::readBvbsRecord(record());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->checksumHolds);
    EXPECT_EQ(read->header.at('j'), std::string(30, 'P'));
    EXPECT_EQ(read->header.at('r'), std::string(30, 'D'));

    p.name = std::string(200, 'P');
    p.drawing = std::string(200, 'D');
    read = test::readBvbsRecord(record());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->header.at('j'), std::string(200, 'P'));  // 200 + 200 fit: nothing cut
    EXPECT_EQ(read->header.at('r'), std::string(200, 'D'));

    // The 800-character mark alone forces the cut of the name, and since the mark stays whole the
    // record remains too long.
    p.name = std::string(300, 'P');
    p.looseBars[0].mark = std::string(800, 'M');
    read = test::readBvbsRecord(record());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->header.at('p'), std::string(800, 'M'));
    EXPECT_EQ(read->header.at('j'), std::string(30, 'P'));
    EXPECT_GT(record().size(), kBvbsSymbolCharacters);  // the tag says why it has no symbol
}
