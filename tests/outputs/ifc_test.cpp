// The IFC file read back by web-ifc (tests/outputs/ifc_reader, run by node):
// its types, bars, values, meshes, property sets and GlobalIds against the
// schedule it was written from, on random floors; and the writer's own rules
// (ids stable for the same project, STEP strings, refusals) without the reader.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <set>

#include "files/scratch_folder.h"
#include "outputs/ifc.h"
#include "outputs/ifc_geometry.h"
#include "engine/random_floor.h"
#include "schedule/schedule.h"

using namespace vek;
using vek::test::ScratchFolder;

namespace {

// What web-ifc read from the file at `path`, or a failure naming why not.
nlohmann::json readBack(const std::filesystem::path& path, const std::string& more = {})
{
    const std::string said = path.string() + ".said";
    const std::string command = std::string("'") + VEK_NODE + "' '" + VEK_IFC_READER + "/read_ifc.mjs' '" +
                                path.string() + "' " + more + " 2>'" + said + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << test::contents(said).substr(0, 2000);
    // The reader's own messages come first on the standard output; its answer is the last line.
    const std::size_t last = out.rfind('\n', out.size() >= 2 ? out.size() - 2 : 0);
    const nlohmann::json read = nlohmann::json::parse(last == std::string::npos ? out : out.substr(last + 1), nullptr,
                                                      false);
    EXPECT_TRUE(read.is_object()) << out.substr(0, 2000) << test::contents(said).substr(0, 2000);
    return read.is_object() ? read : nlohmann::json::object();
}

std::filesystem::path written(const ScratchFolder& dir, const Project& p, const Schedule& s,
                              const std::string& name = "floor.ifc")
{
    const IfcMade made = ifcFile(p, s, "2027-01-04T12:00:00");
    EXPECT_EQ(made.refused, "");
    const auto path = dir / name;
    std::ofstream(path, std::ios::binary) << made.bytes;
    return path;
}

// A random floor with links on most members (two or four legs, some in end
// zones, hooks of both kinds) and loose bars.
Project linkedFloor(unsigned seed, int members)
{
    Project p = test::randomFloor({.seed = seed, .members = members, .mostCount = 3});
    p.name = "Floor " + std::to_string(seed);
    std::mt19937 rng(seed);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (Member& m : p.members) {
        if (pick(0, 3) == 0) continue;
        Links l;
        l.width = pick(25, 40);
        l.hook = pick(0, 1) ? 135 : 90;
        l.spacing = pick(15, 30);
        if (pick(0, 2) == 0) {
            l.legs = 4;
            l.innerWidth = l.width / 2;
        }
        if (pick(0, 1)) l.endZone = LinkZone{60, 10};
        m.links = l;
    }
    p.looseBars = {{"L1", 12, 3, 450}, {"L2", 20, 1, 1300}};
    return p;
}

struct Scheduled {
    Project project;
    Schedule schedule;
};

Scheduled scheduled(Project p)
{
    ScheduleResult r = makeSchedule(p);
    EXPECT_TRUE(r.schedule) << r.error;
    return {std::move(p), r.schedule ? std::move(*r.schedule) : Schedule{}};
}

// Every value the reader gives of the file against the schedule.
void expectAsScheduled(const nlohmann::json& read, const Project& p, const Schedule& s)
{
    EXPECT_EQ(read["schema"], "IFC4");
    EXPECT_EQ(read["units"][0], "LENGTHUNIT MILLIMETRE");
    for (const char* spatial : {"project", "sites", "buildings", "storeys"})
        EXPECT_EQ(read[spatial], nlohmann::json::array({p.name})) << spatial;
    EXPECT_EQ(read["documents"], nlohmann::json::array({std::string(kShapeCodeStandard)}));

    std::map<std::string, nlohmann::json> types;
    for (const auto& t : read["types"]) types[t["name"].get<std::string>()] = t;
    ASSERT_EQ(types.size(), s.rows.size()) << "a type per mark";
    long long bars = 0;
    for (const ScheduleRow& row : s.rows) {
        SCOPED_TRACE(row.mark);
        ASSERT_TRUE(types.count(row.mark));
        const nlohmann::json& t = types[row.mark];
        bars += row.total;
        EXPECT_EQ(t["bars"], row.total);
        EXPECT_EQ(t["diameter"], row.diameter);
        EXPECT_DOUBLE_EQ(t["radius"].get<double>(), row.diameter / 2.0);
        EXPECT_EQ(t["barLength"], row.bending.trueLength);
        EXPECT_EQ(t["shapeCode"], row.bending.code);
        std::vector<double> dims;
        for (const auto& d : row.bending.dims) dims.push_back(d.second);
        EXPECT_EQ(t["parameters"].get<std::vector<double>>(), dims);
        EXPECT_EQ(t["predefined"], row.role == RowRole::link ? "LIGATURE" : "MAIN");
        EXPECT_NEAR(t["area"].get<double>(), 3.14159265 * row.diameter * row.diameter / 4, 1e-3);
        EXPECT_NEAR(t["centreLine"].get<double>(), row.bending.trueLength, 0.01 * row.bending.trueLength);
    }
    EXPECT_EQ(read["bars"], bars);
    EXPECT_EQ(read["untyped"], 0);
    EXPECT_EQ(read["referenceWrong"], 0) << "Pset_ReinforcingBarCommon Reference = the mark";
    EXPECT_EQ(read["predefinedWrong"], 0);
    EXPECT_EQ(read["unmeshed"], 0) << read["firstUnmeshed"];
    EXPECT_EQ(read["beamsUnmeshed"], 0);

    // An assembly per copy of each member scheduled, then the loose bars.
    std::set<std::string> scheduledMembers;
    for (const ScheduleRow& row : s.rows)
        if (row.member) scheduledMembers.insert(*row.member);
    std::vector<std::string> names;
    long long beams = 0;
    for (const Member& m : p.members) {
        if (!scheduledMembers.count(m.name)) continue;
        for (int c = 0; c < m.count; ++c) names.push_back(m.name);
        if (m.links) beams += m.count;
    }
    if (!p.looseBars.empty()) names.push_back("loose bars");
    std::vector<std::string> read_names;
    for (const auto& a : read["assemblies"]) read_names.push_back(a["name"]);
    EXPECT_EQ(read_names, names);
    EXPECT_EQ(read["beams"], beams) << "a beam where both depth and width are known";
    // Every bar of a beam within its section (along it, a bar lies where the
    // calculator puts it: past the beam's end where a short span sends it).
    EXPECT_LE(read["outOfBeams"]["across"].get<double>(), 0.5);
    if (beams > 0) EXPECT_GT(read["barsInBeams"].get<long long>(), 0);

    const nlohmann::json& ids = read["globalIds"];
    EXPECT_EQ(ids["distinct"], ids["count"]);
    EXPECT_EQ(ids["wellFormed"], ids["count"]);
}

}  // namespace

// The reader's counts and values equal the schedule's on random floors.
TEST(IfcReadBack, RandomFloorsAsScheduled)
{
    ScratchFolder dir;
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Scheduled f = scheduled(linkedFloor(seed, 10));
        bool lapped = false, bent = false, links = false;
        for (const ScheduleRow& row : f.schedule.rows) {
            lapped = lapped || row.lap;
            bent = bent || row.role == RowRole::bentBar;
            links = links || row.role == RowRole::link;
        }
        EXPECT_TRUE(bent && links) << "the floor holds every kind of bar";
        expectAsScheduled(readBack(written(dir, f.project, f.schedule)), f.project, f.schedule);
    }
}

// The example floor of a new project, and names that STEP must escape: the
// reader gives them back as they were, and every bar lies in its beam.
TEST(IfcReadBack, NamesReadBackAsTyped)
{
    Project p = exampleProject();
    p.name =
        "O'Brien \\ Stra\xC3\x9F"
        "e \xE2\x88\x91 \xF0\x9F\x8F\x97";  // O'Brien \ Straße ∑ 🏗
    p.members.front().name = "Tr\xC3\xA4ger 'A'";
    const Scheduled f = scheduled(p);
    ScratchFolder dir;
    const nlohmann::json read = readBack(written(dir, f.project, f.schedule));
    expectAsScheduled(read, f.project, f.schedule);
    EXPECT_EQ(read["assemblies"][0]["name"], "Tr\xC3\xA4ger 'A'");
    // Its beams' bars lie within the concrete along it too, up to the 5 cm a cut length is rounded up by.
    EXPECT_LE(read["outOfBeams"]["along"].get<double>(), 50);
}

// A file whose geometry the reader cannot mesh is found out, though it opens.
TEST(IfcReadBack, ABarTheReaderCannotMeshIsFoundOut)
{
    const Scheduled f = scheduled(exampleProject());
    ScratchFolder dir;
    const auto path = written(dir, f.project, f.schedule);
    std::string bytes = test::contents(path);
    // The first swept disk along a point instead of a curve.
    bytes = std::regex_replace(bytes, std::regex("IFCSWEPTDISKSOLID\\(#[0-9]+,"), "IFCSWEPTDISKSOLID(#1,",
                               std::regex_constants::format_first_only);
    std::ofstream(path, std::ios::binary) << bytes;
    const nlohmann::json read = readBack(path);
    EXPECT_GT(read["unmeshed"].get<long long>(), 0);
}

// Pictures of the meshes, for a person to look at: with VEK_IFC_PICTURES naming
// a folder, the 200-member floor is written there and drawn whole, its first
// beams close and from the side.
TEST(IfcReadBack, PicturesOfTheMeshesWhenAsked)
{
    const char* folder = std::getenv("VEK_IFC_PICTURES");
    if (!folder) GTEST_SKIP() << "VEK_IFC_PICTURES names no folder";
    const Scheduled f = scheduled(linkedFloor(7, 200));
    const std::filesystem::path out(folder);
    const auto path = out / "floor200.ifc";
    std::ofstream(path, std::ios::binary) << ifcFile(f.project, f.schedule, "2027-01-04T12:00:00").bytes;
    expectAsScheduled(readBack(path, "--png '" + (out / "floor200.png").string() + "'"), f.project, f.schedule);
    readBack(path, "--png '" + (out / "floor200-first.png").string() + "' --assemblies 4 --up-to 9");
    readBack(path, "--png '" + (out / "floor200-side.png").string() + "' --assemblies 1 --up-to 9 --from-side");
}

// The same project gives the same file (the header's time apart), a changed
// one other GlobalIds; each id is 22 characters of IFC's alphabet, each its own.
TEST(Ifc, GlobalIdsStableForTheSameProject)
{
    const Scheduled f = scheduled(linkedFloor(4, 6));
    const auto data = [](const std::string& file) { return file.substr(file.find("DATA;")); };
    const std::string once = ifcFile(f.project, f.schedule, "2027-01-04T12:00:00").bytes;
    const Scheduled again = scheduled(linkedFloor(4, 6));
    EXPECT_EQ(data(ifcFile(again.project, again.schedule, "2027-01-05T08:00:00").bytes), data(once));

    const std::regex id(
        "=IFC(?:PROJECT|SITE|BUILDING|BUILDINGSTOREY|ELEMENTASSEMBLY|BEAM|REINFORCINGBAR|"
        "REINFORCINGBARTYPE|PROPERTYSET|REL[A-Z]+)\\('([^']*)'");
    std::set<std::string> ids;
    std::size_t rooted = 0;
    for (auto it = std::sregex_iterator(once.begin(), once.end(), id); it != std::sregex_iterator(); ++it) {
        const std::string g = (*it)[1];
        ++rooted;
        ids.insert(g);
        EXPECT_TRUE(std::regex_match(g, std::regex("[0-3][0-9A-Za-z_$]{21}"))) << g;
    }
    EXPECT_GT(rooted, 100u);
    EXPECT_EQ(ids.size(), rooted) << "no id twice";

    Project changed = f.project;
    changed.members.front().count += 1;
    EXPECT_NE(ifcGlobalId(ifcProjectKey(changed), "project"), ifcGlobalId(ifcProjectKey(f.project), "project"));
    EXPECT_EQ(ifcGlobalId(ifcProjectKey(f.project), "project"), ifcGlobalId(ifcProjectKey(f.project), "project"));
}

TEST(Ifc, StepStringsEscapeWhatTheyMust)
{
    const struct {
        std::string text, step;
    } cases[] = {
        {"B1-01", "B1-01"},
        {"O'Brien", "O''Brien"},
        {"a\\b", "a\\\\b"},
        {"Stra\xC3\x9F"
         "e",
         "Stra\\X2\\00DF\\X0\\e"},
        {"\xC3\x84\xC3\x96", "\\X2\\00C400D6\\X0\\"},  // one run for letters side by side
        {"\xF0\x9F\x8F\x97", "\\X4\\0001F3D7\\X0\\"},  // beyond the Basic Multilingual Plane
        {"x\xC4y", "x\\X2\\FFFD\\X0\\y"},              // not UTF-8
        {"\xED\xA0\x80", "\\X2\\FFFDFFFDFFFD\\X0\\"},  // a surrogate is no character
        {"tab\there", "tab\\X2\\0009\\X0\\here"},
    };
    for (const auto& c : cases) EXPECT_EQ(stepString(c.text), c.step) << c.text;
}

// Two bars under one mark would be one type; a floor past the limit is not
// written at all. Both say why and give no bytes.
TEST(Ifc, RefusalsSayWhy)
{
    Project clash = exampleProject();
    clash.looseBars.push_back({"B1-01", 12, 2, 300});
    ScheduleResult r = makeSchedule(clash, LongestStock(clash.stock), MarkClashes::warn);
    ASSERT_TRUE(r.schedule);
    IfcMade made = ifcFile(clash, *r.schedule, "");
    EXPECT_EQ(made.refused, markClashText(*r.schedule));
    EXPECT_TRUE(made.bytes.empty());

    Project huge;
    huge.name = "huge";
    for (int i = 0; i < 31; ++i) huge.looseBars.push_back({"L" + std::to_string(i), 12, kMaxLooseCount, 100});
    const Scheduled f = scheduled(huge);
    made = ifcFile(f.project, f.schedule, "");
    EXPECT_EQ(made.refused, "the floor has 3099969 bars; an IFC file of it holds at most 3000000");
    EXPECT_TRUE(made.bytes.empty());
}

// Every kind of bar's centre line is its true length, up to the 5 mm it is rounded up to.
TEST(Ifc, CentreLinesAreTheTrueLength)
{
    const std::vector<std::pair<BarShape, int>> shapes = {
        {straightShape(defaultStandard(), 16, 480), 16},
        {bentShape(defaultStandard(), 16, {120, 75, 300, 75, 140}, 45, false, false, 50), 16},
        {bentShape(defaultStandard(), 25, {50, 120, 85, 300, 85, 140, 50}, 60, true, true, 70), 25},
        {linkShape(defaultStandard(), 8, 540, 240, 135, std::nullopt), 8},
        {linkShape(defaultStandard(), 10, 700, 300, 90, 150), 10},
    };
    for (const auto& [shape, d] : shapes) {
        const CentreLine line = centreLine(shape, d);
        EXPECT_LE(line.length, shape.trueLength + 1e-6) << shape.code;
        EXPECT_GT(line.length, shape.trueLength - 5) << shape.code;
    }
}
