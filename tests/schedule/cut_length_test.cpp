// One length a cutter can trust: the schedule's first length column is the
// length the stock plan cuts, every output names each length it gives, every
// warning names its mark and quotes that length, and bars shorter than the
// project's least length are warned of.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "outputs/bvbs.h"
#include "outputs/schedule_columns.h"
#include "outputs/schedule_text.h"
#include "schedule/schedule.h"

using namespace vek;

namespace {

// The example floor at the true length, with a loose bar too long for the
// stock, one too short to cut without a word, and a beam whose bent bar is
// longer than the stock.
Project floorWithLongAndShortBars(CutAt cutAt)
{
    Project p = exampleProject();
    p.cutAt = cutAt;
    p.looseBars.push_back({"L2", 16, 2, 1500});
    p.looseBars.push_back({"L3", 12, 6, 10});
    Member long1 = p.members.front();
    long1.name = "B9";
    long1.texts.spans = {"1250", "1250"};
    p.members.push_back(long1);
    return p;
}

const ScheduleRow& rowOf(const Schedule& s, const std::string& mark)
{
    for (const ScheduleRow& r : s.rows)
        if (r.mark == mark) return r;
    ADD_FAILURE() << "no row " << mark;
    static const ScheduleRow none;
    return none;
}

std::vector<std::string> shownHeadings(CutAt cutAt)
{
    std::vector<std::string> headings;
    for (const RowColumn* c : shownColumns()) headings.push_back(rowHeading(*c, cutAt));
    return headings;
}

}  // namespace

TEST(CutLength, TheLengthColumnIsTheOneCutAndEachLengthIsNamed)
{
    for (const CutAt cutAt : {CutAt::trueLength, CutAt::calculator}) {
        SCOPED_TRACE(std::string(cutAtKey(cutAt)));
        const Project p = floorWithLongAndShortBars(cutAt);
        Schedule s = makeSchedule(p).schedule.value();
        ASSERT_TRUE(planStock(s, StockSource::of(p)));
        for (const ScheduleRow& r : s.rows) EXPECT_EQ(r.cutLength, cutPiece(r, cutAt)) << r.mark;
        // A bent bar's three lengths differ at the true length; the column shown first is the one cut.
        const ScheduleRow& bent = rowOf(s, "B1-03");
        EXPECT_EQ(bent.cutLength, cutAt == CutAt::trueLength ? (bent.bending.trueLength + 9) / 10 : bent.length);
        if (cutAt == CutAt::trueLength) EXPECT_NE(bent.cutLength, bent.length);

        const std::vector<std::string> headings = shownHeadings(cutAt);
        const auto at = [&](const std::string& h) { return std::find(headings.begin(), headings.end(), h); };
        ASSERT_NE(at("cut length (cm)"), headings.end());
        EXPECT_EQ(at("cut length (cm)") + 1, at("calculator length (cm)"));
        EXPECT_EQ(at("calculator length (cm)") + 1, at("true length (mm)"));
        EXPECT_EQ(at("length (cm)"), headings.end()) << "no length without its name";
        EXPECT_EQ(headings.back(),
                  cutAt == CutAt::trueLength ? "mass at true length (kg)" : "mass at calculator length (kg)");
        // The mass weighs what it weighed: the true length in mm, or the calculator's.
        EXPECT_DOUBLE_EQ(bent.mass, cutMetres(bent, cutAt) * bent.massPerMetre);

        // The table shows the cut length under its heading; CSV and JSON carry it after `length`.
        const std::string table = scheduleTable(s);
        EXPECT_NE(table.find("cut length (cm)  calculator length (cm)  true length (mm)"), std::string::npos);
        EXPECT_NE(scheduleCsv(s, CsvDialect::point).find(",total,length,cutLength,shape,"), std::string::npos);
        const auto json = nlohmann::ordered_json::parse(scheduleJson(s));
        const auto& row = json["rows"][2];
        EXPECT_EQ(row["mark"], "B1-03");
        EXPECT_EQ(row["cutLength"], bent.cutLength);
        auto key = row.begin();
        while (key.key() != "length") ++key;
        EXPECT_EQ((++key).key(), "cutLength");

        // Every warning of a row names its mark and quotes the length its row is cut to.
        int leftOut = 0;
        for (const ScheduleWarning& w : s.warnings) {
            if (!w.mark || w.message.find("left out of the stock plan") == std::string::npos) continue;
            ++leftOut;
            const ScheduleRow& r = rowOf(s, *w.mark);
            const std::string where = (w.member ? *w.member + " \u00b7 " : std::string()) + *w.mark + ": ";
            EXPECT_EQ(warningText(w).rfind(where + std::to_string(r.cutLength) + " cm is longer", 0), 0u)
                << warningText(w);
            EXPECT_NE(table.find("  " + warningText(w) + "\n"), std::string::npos);
        }
        EXPECT_GE(leftOut, 2) << "the long loose bar and the long bent bar";

        // The bending machine's record says which length it holds: the outside legs, as its tag does.
        const std::vector<std::string> records = bvbsRecords(p, s);
        ASSERT_EQ(records.size(), s.rows.size());
        EXPECT_NE(records[2].find("@l" + std::to_string(bvbsLength(bent)) + "@"), std::string::npos);
        int legs = 0;
        for (int leg : bent.bending.bar.legs) legs += leg;
        EXPECT_EQ(bvbsLength(bent), legs);
    }
}

// Bars shorter than the project's least length are scheduled, each warned of
// by its mark with its cut length; 0 warns of none.
TEST(CutLength, BarsShorterThanTheLeastLengthAreWarnedOfByMark)
{
    Project p = floorWithLongAndShortBars(CutAt::trueLength);
    EXPECT_EQ(p.leastLength, 30) << "the default";
    const auto shortWarnings = [](const Schedule& s) {
        std::vector<std::string> out;
        for (const ScheduleWarning& w : s.warnings)
            if (w.message.find("shorter than the project's least length") != std::string::npos)
                out.push_back(warningText(w));
        return out;
    };
    Schedule s = makeSchedule(p).schedule.value();
    EXPECT_EQ(shortWarnings(s),
              (std::vector<std::string>{"L3: 10 cm is shorter than the project's least length (30 cm): check the bar "
                                        "before it is cut"}));
    EXPECT_EQ(rowOf(s, "L3").total, 6) << "still scheduled";
    EXPECT_NE(scheduleTable(s).find("  L3: 10 cm is shorter"), std::string::npos);

    p.leastLength = 200;  // the example's 180 cm loose bar and its short straight bars too
    s = makeSchedule(p).schedule.value();
    std::size_t below = 0;
    for (const ScheduleRow& r : s.rows) below += r.cutLength < 200;
    EXPECT_EQ(shortWarnings(s).size(), below);
    EXPECT_GE(below, 2u);
    for (const std::string& w : shortWarnings(s))
        EXPECT_NE(w.find(" cm is shorter than the project's least length (200 cm)"), std::string::npos);

    p.leastLength = 0;
    EXPECT_TRUE(shortWarnings(makeSchedule(p).schedule.value()).empty());
}

// The plan's totals are in metres, and its summary says what it was cut with.
TEST(CutLength, ThePlanSaysItsTotalsInMetresAndWhatItWasCutWith)
{
    Project p = exampleProject();
    p.kerf = 3;
    Schedule s = makeSchedule(p).schedule.value();
    StockSource source = StockSource::of(p);
    ASSERT_TRUE(planStock(s, source));
    const DiameterPlan& d = s.stockPlan->front();
    EXPECT_NE(planSummary(d).find("cm = " + metresText(static_cast<double>(d.used)) + " of stock"), std::string::npos)
        << planSummary(d);
    EXPECT_EQ(metresText(17427600), "174276.00 m");
    EXPECT_EQ(planTermsText(s),
              "From the stock lengths, cut at the true length (each piece up to the whole cm), a kerf "
              "of 3 mm a cut; offcuts of 100 cm and more kept");
    EXPECT_NE(scheduleTable(s).find(planTermsText(s)), std::string::npos);

    Yard yard;
    yard.bars = {{8, 1200, std::nullopt, false}, {12, 1200, std::nullopt, false}, {16, 1200, std::nullopt, false}};
    source.yard = yard;
    source.yardName = "north yard.vekyard";
    p.cutAt = CutAt::calculator;
    p.kerf = 0;
    s = makeSchedule(p, LongestStock(source)).schedule.value();
    source.kerf = 0;
    ASSERT_TRUE(planStock(s, source));
    EXPECT_EQ(planTermsText(s),
              "From the yard north yard.vekyard, cut at the calculator's length, no kerf (sheared: 0 "
              "mm a cut); offcuts of 100 cm and more kept");
}
