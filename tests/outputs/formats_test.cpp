// Every row of the table of formats, written through the one dispatch with and
// without the documents seam: a row that needs Qt says so where there is none
// and writes nothing; every other output is a whole file of its kind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

#include "files/scratch_folder.h"
#include "outputs/output_formats.h"
#include "outputs/write_output.h"
#include "project/project.h"
#ifdef VEK_WITH_RENDER
#include "cli/headless_writers.h"
#endif

using namespace vek;
using vek::test::contents;
using vek::test::ScratchFolder;

namespace {

bool startsWith(const std::string& s, std::string_view head) { return s.compare(0, head.size(), head) == 0; }
bool endsWith(const std::string& s, std::string_view tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Why `bytes` are not a whole file of the kind `ending` names (empty: printed text); empty when they are.
std::string notWhole(std::string_view ending, const std::string& bytes)
{
    if (bytes.empty()) return "empty";
    if (ending.empty() || ending == "csv") return endsWith(bytes, "\n") ? "" : "a line cut short";
    if (ending == "json") return nlohmann::json::accept(bytes) ? "" : "not one JSON value";
    if (ending == "abs") {
        if (!startsWith(bytes, "BF2D@")) return "no BVBS record first";
        for (std::size_t at = 0; (at = bytes.find('\n', at)) != std::string::npos; ++at)
            if (at == 0 || bytes[at - 1] != '\r') return "a record not ending CR LF";
        return endsWith(bytes, "@\r\n") ? "" : "the last record cut short";
    }
    if (ending == "ifc")
        return startsWith(bytes, "ISO-10303-21;\n") && endsWith(bytes, "ENDSEC;\nEND-ISO-10303-21;\n")
                   ? ""
                   : "no whole STEP file";
    if (ending == "pdf") {
        const std::size_t eof = bytes.rfind("%%EOF");
        return startsWith(bytes, "%PDF-") && eof != std::string::npos && eof + 7 >= bytes.size() ? "" : "no whole PDF";
    }
    // A zip's end-of-central-directory record: 22 bytes at the end when it has no comment.
    if (ending == "xlsx")
        return startsWith(bytes, "PK\x03\x04") && bytes.rfind("PK\x05\x06") == bytes.size() - 22 ? "" : "no whole zip";
    if (ending == "svg") return bytes.find("<svg") != std::string::npos && endsWith(bytes, "</svg>\n") ? "" : "no SVG";
    if (ending == "png")
        return startsWith(bytes, "\x89PNG\r\n\x1a\n") && endsWith(bytes, "IEND\xae\x42\x60\x82") ? "" : "no whole PNG";
    if (ending == "dxf")
        return startsWith(bytes, "0\nSECTION\n") && endsWith(bytes, "\n0\nEOF\n") ? "" : "no whole DXF";
    return "a kind this test does not know";
}

struct Floor {
    Project project = exampleProject();
    Schedule schedule;
    Floor()
    {
        ScheduleResult r = makeSchedule(project);
        schedule = std::move(*r.schedule);
        planStock(schedule, StockSource::of(project));
    }
};

struct Beam {
    BeamTexts texts{{"300", "500", "450"}, {"30", "40", "40", "30"}, "80", "70"};
    std::vector<Reading> readings = unplainReadings(texts, Family::bent);
    Solution solution = *solveBeam(texts, 5, false).solution;
};

// Each schedule row written at floor.<ending> (a printed row too: a window may
// write any output to a file) through `documents`; each beam row made.
void writeEveryRow(const DocumentWriter& documents, bool withQt)
{
    const Floor floor;
    ScratchFolder dir;
    for (const ScheduleFormat& f : kScheduleFormats) {
        SCOPED_TRACE(std::string(f.name));
        const auto path = dir / ("floor." + std::string(f.ending.empty() ? "txt" : f.ending));
        const Written written = writeSchedule(f, {floor.project, floor.schedule}, documents, path.string());
        if (f.needsQt && !withQt) {
            EXPECT_EQ(written.refused, "this build cannot write documents");
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        ASSERT_TRUE(written.ok()) << written.refused << written.failed;
        EXPECT_EQ(notWhole(f.ending, contents(path)), "");
        std::filesystem::remove(path);
    }
    EXPECT_TRUE(dir.names().empty()) << "no temporary file left";

    const Beam beam;
    for (const CutlistFormat& f : kCutlistFormats) {
        SCOPED_TRACE(std::string(f.name));
        const Output made = cutlistOutput(f, {beam.solution, beam.readings}, documents);
        if (f.needsQt && !withQt) {
            EXPECT_EQ(made.refused, "this build cannot write drawings");
            EXPECT_TRUE(made.bytes.empty());
            continue;
        }
        ASSERT_EQ(made.refused, "");
        EXPECT_EQ(notWhole(f.ending, made.bytes), "");
    }
}

}  // namespace

// What the dispatch and the window rely on of each row.
TEST(Formats, EveryRowSaysHowItIsMadeAndWhereItGoes)
{
    std::set<std::pair<bool, int>> places;
    for (const ScheduleFormat& f : kScheduleFormats) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_EQ(findFormat(kScheduleFormats, f.name), &f) << "one row a name";
        // Exactly one way of making it: its bytes, its file, or Qt's renderer.
        EXPECT_EQ((f.writer.bytes != nullptr) + (f.writer.file != nullptr) + f.needsQt, 1);
        EXPECT_TRUE(f.toFile || f.writer.bytes) << "printed: made in memory";
        EXPECT_TRUE((!f.toFile && f.menu.text.empty()) || !(f.ending.empty() || f.filter.empty()));
        if (f.menu.text.empty()) continue;
        EXPECT_FALSE(f.menu.caption.empty() || f.menu.what.empty());
        EXPECT_TRUE(places.insert({f.menu.submenu, f.menu.place}).second) << "a place of its own in the menu";
        // Written on the window's thread only when made in memory by plain C++.
        EXPECT_TRUE(f.menu.away || f.writer.bytes);
    }
    for (const CutlistFormat& f : kCutlistFormats) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_EQ(findFormat(kCutlistFormats, f.name), &f);
        EXPECT_NE(f.bytes != nullptr, f.needsQt);
        EXPECT_TRUE(!f.toFile || !(f.ending.empty() || f.filter.empty()));
    }
}

TEST(Formats, WithoutTheDocumentWriterEveryPlainRowIsWrittenAndEveryQtRowSaysSo) { writeEveryRow({}, false); }

#ifdef VEK_WITH_RENDER
TEST(Formats, WithTheDocumentWriterEveryRowIsAWholeFileOfItsKind)
{
    HeadlessWriters writers;
    writeEveryRow(writers.documents(), true);
}
#endif

// A plain row's refusal writes nothing, and a file that cannot be written is
// said as such, the old file kept.
TEST(Formats, ARefusalOrAFailedWriteLeavesTheFileAsItWas)
{
    Floor floor;
    floor.project.looseBars = {{"\xC3\x9C"
                                "1",
                                12, 2, 300},
                               {"\xC3\x96"
                                "1",
                                12, 2, 300}};  // Ü1, Ö1: both "1"
    ScheduleResult r = makeSchedule(floor.project);
    ASSERT_TRUE(r.schedule);
    ScratchFolder dir;
    const auto path = dir / "floor.abs";
    std::ofstream(path) << "kept";
    const ScheduleFormat& bvbs = *findFormat(kScheduleFormats, "bvbs");
    const Written refused = writeSchedule(bvbs, {floor.project, *r.schedule}, {}, path.string());
    EXPECT_NE(refused.refused.find("are all '1'"), std::string::npos) << refused.refused;
    EXPECT_EQ(contents(path), "kept");

    for (const char* name : {"csv", "xlsx"}) {
        SCOPED_TRACE(name);
        const Written failed = writeSchedule(*findFormat(kScheduleFormats, name), {floor.project, floor.schedule}, {},
                                             (dir / "no folder" / "floor").string());
        EXPECT_EQ(failed.refused, "");
        EXPECT_NE(failed.failed, "");
    }
}
