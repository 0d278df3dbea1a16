// The DXF drawings read back by readers none of us wrote: every file these
// tests write is opened by ezdxf's strict reader and audited, drawn by
// LibreCAD, and compared entity by entity with what Vek drew
// (tests/outputs/check_dxf.py, beside this file). The expected entities are
// worked out here from the display lists by the rule of docs/dxf.md.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/random_beams.h"
#include "engine/random_floor.h"
#include "files/scratch_folder.h"
#include "outputs/dxf.h"
#include "outputs/dxf_file.h"
#include "outputs/output_formats.h"
#include "outputs/write_output.h"
#include "outputs/schedule_columns.h"
#include "schedule/link_rows.h"
#include "schedule/member_picture.h"

using namespace vek;
using nlohmann::json;
using vek::test::ScratchFolder;

namespace {

// A display list's point in the DXF's millimetres.
json at(double S, double x, double y) { return json::array({10 * x, 10 * (S / 2 - y)}); }

json lineOf(double S, const Primitive& p, const std::string& layer = "")
{
    return {{"from", at(S, p.x1, p.y1)}, {"to", at(S, p.x2, p.y2)}, {"layer", layer}};
}

json textOf(double S, const Primitive& p, const std::string& layer = "")
{
    return {
        {"text", p.text}, {"at", at(S, p.x1, p.y1)}, {"height", 0.7 * p.size * 20 * S / 14350 * 10}, {"layer", layer}};
}

void save(const std::filesystem::path& path, const json& j) { std::ofstream(path) << j.dump(1); }
void save(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The checking script over every file in `dir`; its findings on failure.
void check(const ScratchFolder& dir)
{
    const std::string call = std::string("/usr/bin/python3 ") + VEK_CHECK_DXF + " " + (dir / "").string();
    EXPECT_EQ(std::system(call.c_str()), 0) << call;
}

bool inAny(const std::vector<BentPath>& paths, const Primitive& p)
{
    for (const BentPath& b : paths)
        for (const Primitive& l : b.lines)
            if (l == p) return true;
    return false;
}

}  // namespace

// Random beams of every detail and span count: each line one LINE at its end
// points, each text one TEXT at its corner and height, in the drawing's order,
// nothing added; the supports, bent bars, lengths and captions on their layers.
TEST(Dxf, RandomBeamsReadBackLineForLineAndTextForText)
{
    ScratchFolder dir;
    test::RandomBeams beams(4521);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; seen.size() < 42 && i < 2000; ++i) {
        const test::RandomBeam b = beams.next();
        const SolveResult r = solveBeam(b.texts, b.detail, i % 2 == 1);
        if (!r.ok() || !seen.insert({b.detail, r.solution->spanCount}).second) continue;
        const Solution& s = *r.solution;
        const double S = s.elevationScale;
        json expected = {{"model", json::array()}};
        for (const Primitive& p : s.drawing) {
            std::string layer = p.op == Primitive::Op::text        ? (p.size == kBayCaptionSize ? "BAYS" : "LENGTHS")
                                : p.colour == Colour::supportGreen ? "SUPPORTS"
                                : inAny(s.bentPaths, p)            ? "BENT_BARS"
                                                                   : "BOTTOM_BARS|TOP_BARS";
            expected["model"].push_back(p.op == Primitive::Op::line ? lineOf(S, p, layer) : textOf(S, p, layer));
        }
        const std::string name = "beam-d" + std::to_string(b.detail) + "-n" + std::to_string(s.spanCount);
        save(dir / (name + ".dxf"), beamDxf(s));
        save(dir / (name + ".expect.json"), expected);
    }
    EXPECT_EQ(seen.size(), 42u) << "every detail and span count";
    check(dir);
}

// A floor of random members, among them names a block cannot hold and names
// that become the same block name: each member's elevation a block of its
// own, named validly and uniquely, its real name in its attribute, holding
// the schedule's picture of the member; the sheet holding every cell of the
// PDF's columns; each bent mark's shape a block with a line for each leg.
TEST(Dxf, RandomFloorReadsBackBlockForBlock)
{
    test::FloorShape shape;
    shape.seed = 77;
    shape.members = 14;
    Project project = test::randomFloor(shape);
    project.name = "Floor \u00e9tage 2 \u00d8";
    project.members[0].name = "B1 left<x>/\u00e9";
    project.members[1].name = "B1 left<x>/e";
    project.members[2].name = "b1 LEFT:x*/\u4e2d";
    project.members[3].name = "B1_left_x___";
    project.members[4].name = std::string(300, 'L');
    project.members[5].name = std::string(300, 'L') + "2";
    for (std::size_t i : {6, 7, 8}) project.members[i].links = Links{};
    project.members[8].links->legs = 4;
    project.members[8].links->innerWidth = 14;
    ScheduleResult made = makeSchedule(project);
    ASSERT_TRUE(made.schedule) << made.error;
    const Schedule& schedule = *made.schedule;

    json expected = {{"blocks", json::array()}, {"sheet", json::array()}, {"units", 4}};
    const auto byMember = rowsByMember(schedule.rows);
    for (std::size_t i = 0; i < project.members.size(); ++i) {
        const Member& m = project.members[i];
        const SolveResult& r = (*schedule.solved)[i];
        if (!r.ok()) continue;
        const MemberPicture pic = memberPicture(m, *r.solution, byMember.at(m.name));
        const double S = elevationScale(pic.totalLength);
        const Drawing ticks = linkTicks(m, *r.solution);
        std::map<std::string, RowRole> roles;
        for (const ScheduleRow* row : byMember.at(m.name)) roles.emplace(row->mark, row->role);
        json lines = json::array(), texts = json::array();
        for (const Primitive& p : pic.fixed)
            lines.push_back(lineOf(S, p,
                                   p.colour == Colour::supportGreen                          ? "SUPPORTS"
                                   : std::find(ticks.begin(), ticks.end(), p) != ticks.end() ? "LINKS"
                                                                                             : "TOP_BARS"));
        for (const Primitive& p : pic.texts)
            texts.push_back(textOf(S, p, p.size == kBayCaptionSize ? "BAYS" : "LINKS"));
        json labels = json::array();
        for (const PictureBar& b : pic.bars) {
            const RowRole role = roles.count(b.mark) ? roles.at(b.mark) : RowRole::spanTopBar;
            const std::string layer = role == RowRole::bottomBar ? "BOTTOM_BARS"
                                      : role == RowRole::bentBar ? "BENT_BARS"
                                                                 : "TOP_BARS";
            for (const Primitive& p : b.lines) lines.push_back(lineOf(S, p, layer));
            if (!b.label.empty()) labels.push_back(b.label);
        }
        EXPECT_EQ(!ticks.empty(), m.links.has_value()) << m.name;
        expected["blocks"].push_back({{"name", m.name}, {"lines", lines}, {"texts", texts}, {"labels", labels}});
    }
    for (const ScheduleRow& r : schedule.rows) {
        for (const RowColumn* c : shownColumns())
            if (!c->text(r).empty()) expected["sheet"].push_back(c->text(r));
        if (r.bent && r.bending.bar.legs.size() > 1) {
            std::string dims;
            for (const auto& [letter, mm] : r.bending.dims)
                dims += (dims.empty() ? "" : "  ") + std::string(1, letter) + " " + std::to_string(mm);
            expected["blocks"].push_back({{"name", r.mark}, {"legs", r.bending.bar.legs.size()}, {"dims", dims}});
        }
    }
    ScratchFolder dir;
    save(dir / "floor.dxf", scheduleDxf(project, schedule));
    save(dir / "floor.expect.json", expected);
    check(dir);
}

// The rows of the table of formats write the DXF through the one dispatch:
// the example floor with its stock plan and loose bars, and a beam, both as
// the readers take them.
TEST(Dxf, TheTablesRowsWriteItThroughTheDispatch)
{
    ScratchFolder dir;
    const Project project = exampleProject();
    ScheduleResult made = makeSchedule(project);
    ASSERT_TRUE(made.schedule);
    ASSERT_TRUE(planStock(*made.schedule, StockSource::of(project)));
    const ScheduleFormat* f = findFormat(kScheduleFormats, "dxf");
    ASSERT_TRUE(f && f->toFile && !f->needsQt && f->menu.submenu);
    const Written w = writeSchedule(*f, {project, *made.schedule}, {}, (dir / "example.dxf").string());
    EXPECT_TRUE(w.ok()) << w.refused << w.failed;
    EXPECT_EQ(test::contents(dir / "example.dxf"), scheduleDxf(project, *made.schedule));

    const BeamTexts texts{{"300", "500", "450"}, {"30", "40", "40", "30"}, "80", "70"};
    const Solution s = *solveBeam(texts, 5, false).solution;
    const std::vector<Reading> readings;
    const Output beam = cutlistOutput(*findFormat(kCutlistFormats, "dxf"), {s, readings}, {});
    EXPECT_TRUE(beam.refused.empty());
    EXPECT_EQ(beam.bytes, beamDxf(s));
    save(dir / "beam.dxf", beam.bytes);
    check(dir);
}

// The extents hold every entity whole as ezdxf measures it (the script checks
// every file): a beam whose last support's label ends at the right of the
// drawing; texts of every anchor, wide and full-width characters among them;
// a block inserted with a long real name in its attribute.
TEST(Dxf, TheExtentsHoldEveryTextWhole)
{
    ScratchFolder dir;
    const BeamTexts seven{std::vector<std::string>(7, "900"), std::vector<std::string>(8, "40"), "100", "60"};
    const SolveResult r = solveBeam(seven, 5, false);
    ASSERT_TRUE(r.ok());
    save(dir / "seven.dxf", beamDxf(*r.solution));

    dxf::Document d;
    d.addLayer({"T", 7});
    const std::string block = d.beginBlock("Member " + std::string(120, 'W'));
    d.line("T", {0, 0}, {100, 0});
    d.text("T", {{100, 0}, "WWWW", 40, false, dxf::Anchor::middleLeft});
    d.endBlock();
    d.insert("T", block, {-500, -300});
    double x = 0;
    for (dxf::Anchor a : {dxf::Anchor::topLeft, dxf::Anchor::baselineLeft, dxf::Anchor::middleLeft,
                          dxf::Anchor::middleCentre, dxf::Anchor::middleRight}) {
        d.text("T", {{x, 0}, "MW%\u00c9g", 50, true, a});
        d.text("T", {{x, -200}, "\u4e2d\u6587", 50, false, a});
        x += 1000;
    }
    save(dir / "anchors.dxf", d.bytes());
    check(dir);
}

// What a block name may hold, its length and its case; the texts' escapes.
TEST(Dxf, NamesAndTextsAsTheFormatHoldsThem)
{
    EXPECT_EQ(dxf::blockName("B1 left<x>/\u00e9"), "B1_left_x___");
    EXPECT_EQ(dxf::blockName(""), "_");
    EXPECT_EQ(dxf::blockName(std::string(400, 'a')).size(), dxf::kNameLength);
    EXPECT_EQ(dxf::blockName("\xff\xfe"), "__");
    EXPECT_EQ(dxf::encodedText("2\u00d816 \u00b7 100% \u4e2d"), "2%%c16 \\U+00B7 100%%% \\U+4E2D");
    EXPECT_EQ(dxf::encodedText("a\nb\r\tc"), "a b  c");
    EXPECT_EQ(dxf::encodedText("\xf0\x9f\x98\x80"), "\\U+D83D\\U+DE00");
    EXPECT_EQ(dxf::encodedText("x\xc3"), "x\\U+FFFD");
    EXPECT_LE(dxf::encodedText(std::string(3000, 'a')).size(), dxf::kTextLength);
    EXPECT_GE(dxf::encodedText(std::string(3000, 'a')).size(), dxf::kTextLength - 14);

    dxf::Document d;
    EXPECT_EQ(d.beginBlock("A/B"), "A_B");
    d.endBlock();
    EXPECT_EQ(d.beginBlock("a_b"), "a_b~2");
    d.endBlock();
    EXPECT_EQ(d.beginBlock("A?B"), "A_B~3");
    d.endBlock();
}

// The palette's colours as the nearest colour index: the index's own colour
// is nearest itself, and each of the palette's is its nearest of all.
TEST(Dxf, ColoursAsTheNearestIndex)
{
    for (int i : {1, 5, 10, 94, 174, 232, 140, 250, 255}) {
        const dxf::Rgb8 c = dxf::colourOfIndex(i);
        EXPECT_EQ(dxf::colourOfIndex(dxf::nearestColourIndex(c.r, c.g, c.b)).r, c.r) << i;
    }
    EXPECT_EQ(dxf::nearestColourIndex(0, 128, 0), 94);
    EXPECT_EQ(dxf::nearestColourIndex(0, 0, 128), 174);
    EXPECT_EQ(dxf::nearestColourIndex(0, 0, 255), 5);
    EXPECT_EQ(dxf::nearestColourIndex(255, 0, 255), 6);
}
