// Files, records and the command lines' output are the same bytes in every
// locale: run in a decimal-comma locale (de_DE, tr_TR), as every process that
// has loaded Qt is, each writer gives what it gives in the C locale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "cli/cutlist.h"
#include "cli/schedule_cli.h"
#include "files/number_text.h"
#include "project/project.h"
#include "project/yard.h"
#include "scratch_folder.h"
#include "test_locales.h"

using namespace vek;
using vek::test::contents;
using vek::test::decimalFloor;
using vek::test::InLocale;

namespace {

struct Outcome {
    int status = 0;
    std::string out, err, file;
    bool operator==(const Outcome&) const = default;
};

// The texts of an outcome, named, to show where two differ.
std::vector<std::pair<std::string, std::string>> parts(const Outcome& r)
{
    return {{"status", std::to_string(r.status)}, {"standard output", r.out}, {"messages", r.err}, {"file", r.file}};
}
std::vector<std::pair<std::string, std::string>> parts(const std::vector<std::string>& texts)
{
    std::vector<std::pair<std::string, std::string>> named;
    for (std::size_t i = 0; i < texts.size(); ++i) named.push_back({"text " + std::to_string(i + 1), texts[i]});
    return named;
}

// Where `got` first differs from `expected`: the part, its line, and both lines.
template <class T>
std::string difference(const T& got, const T& expected)
{
    const auto a = parts(got), b = parts(expected);
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].second == b[i].second) continue;
        std::istringstream x(a[i].second), y(b[i].second);
        std::string lx, ly;
        for (int line = 1;; ++line) {
            const bool more = static_cast<bool>(std::getline(x, lx)) | static_cast<bool>(std::getline(y, ly));
            if (!more || lx != ly)
                return a[i].first + ", line " + std::to_string(line) + ":\n  " + lx + "\nwhere the C locale gives\n  " +
                       ly;
            lx.clear();
            ly.clear();
        }
    }
    return {};
}

// A call of a command line in this process; `output`, where given, is the
// file it writes, read back and removed.
Outcome call(bool schedule, const std::vector<std::string>& args, const std::filesystem::path& output = {})
{
    // The streams as std::cout is: in the C++ locale the program started with.
    std::ostringstream out, err;
    out.imbue(std::locale::classic());
    err.imbue(std::locale::classic());
    Outcome r;
    r.status = schedule ? runSchedule(args, out, err) : runCutlist(args, out, err);
    r.out = out.str();
    r.err = err.str();
    if (!output.empty()) {
        r.file = contents(output);
        std::filesystem::remove(output);
    }
    return r;
}

// `make` in the C locale and in `locale`, with the C one made again until
// both C ones fall within one second (a workbook holds its time of writing).
template <class Make>
void expectAlike(const std::string& locale, const Make& make)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t start = std::time(nullptr);
        const auto before = make();
        const auto inLocale = [&] {
            const InLocale in(locale);
            return make();
        }();
        const auto after = make();
        if (before != after && std::time(nullptr) != start) continue;
        ASSERT_EQ(before, after) << "the same call gave two outputs in the C locale";
        EXPECT_TRUE(inLocale == before) << locale << ": " << difference(inLocale, before);
        return;
    }
    ADD_FAILURE() << "no two calls within one second";
}

}  // namespace

// The one formatting of numbers gives what printf gives in the C locale, so no
// file written before changes: rounding of halves and of what a double holds,
// the sign of a zero, the largest doubles, and a sample of all.
TEST(NumberText, FixedIsPrintfInTheCLocale)
{
    const auto printed = [](double v, int decimals) {
        std::vector<char> buf(400 + static_cast<std::size_t>(decimals));
        std::snprintf(buf.data(), buf.size(), "%.*f", decimals, v);
        return std::string(buf.data());
    };
    const struct {
        double v;
        int decimals;
    } cases[] = {{8.053, 3},  {0.125, 2},  {0.375, 2},    {2.675, 2}, {-0.0001, 3}, {-0.0, 1},
                 {0.5, 0},    {1.5, 0},    {2.5, 0},      {1e22, 1},  {1e300, 2},   {-1.7976931348623157e308, 3},
                 {5e-324, 3}, {1579.0, 0}, {INFINITY, 2}, {NAN, 2}};
    for (const auto& c : cases) EXPECT_EQ(fixedText(c.v, c.decimals), printed(c.v, c.decimals)) << c.v;
    std::mt19937_64 random(41);
    std::uniform_real_distribution<double> mass(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i) {
        const double v = i % 2 ? mass(random) : std::round(mass(random) * 1000) / 1000;
        const int decimals = i % 4;
        ASSERT_EQ(fixedText(v, decimals), printed(v, decimals)) << v;
    }
}

// Every output of both command lines, and the files they read and write: the
// cutting list's table, CSV and JSON, a refusal that quotes a number; the
// schedule's table, both CSV dialects, JSON, BVBS and workbook, read from a
// project and a yard; a project refused for a decimal it holds.
TEST(SameBytesInEveryLocale, EveryOutputOfTheCommandLines)
{
    ASSERT_EQ(vek::test::CommaLocales::get().error(), "");
    const vek::test::ScratchFolder dir;
    const Project floor = decimalFloor();
    const std::string project = (dir / "floor.vek").string();
    std::ofstream(project, std::ios::binary) << writeProject(floor);
    Yard yard;
    yard.bars = {{16, 1200, 40, false}, {16, 275, 3, true}, {12, 1200, std::nullopt, false}, {8, 600, 300, false}};
    const std::string yardFile = (dir / "site.vekyard").string();
    std::ofstream(yardFile, std::ios::binary) << writeYard(yard);
    Project bad = floor;
    bad.members[0].links->endZone->spacing = 15.5;  // wider than the 12.5 cm of the bay
    const std::string badFile = (dir / "bad.vek").string();
    std::ofstream(badFile, std::ios::binary) << writeProject(bad);

    const std::vector<std::string> beam = {"--detail",   "4",        "--spans", "412.5,387.5", "--supports",
                                           "25,30.5,25", "--splice", "100",     "--depth",     "60"};
    const auto with = [&beam](std::vector<std::string> more) {
        more.insert(more.begin(), beam.begin(), beam.end());
        return more;
    };
    const std::filesystem::path output = dir / "out";
    const struct {
        std::string name;
        bool schedule;
        std::vector<std::string> args;
        bool toFile = false;
    } cases[] = {
        {"cutting list", false, beam},
        {"real lengths", false, with({"--real-length"})},
        {"cutting list csv", false, with({"--format", "csv"})},
        {"cutting list json", false, with({"--format", "json"})},
        {"a box read as a number",
         false,
         {"--detail", "1", "--spans", "400,4.5e2x", "--supports", "50,50,50", "--splice", "100", "--format", "json"}},
        {"schedule", true, {project}},
        {"csv", true, {project, "--format", "csv"}},
        {"csv, decimal commas", true, {project, "--format", "csv", "--csv-locale", "de"}},
        {"json", true, {project, "--format", "json"}},
        {"bvbs", true, {project, "--format", "bvbs", "--output", output.string()}, true},
        {"xlsx", true, {project, "--format", "xlsx", "--output", output.string()}, true},
        {"dxf", true, {project, "--format", "dxf", "--output", output.string()}, true},
        {"beam dxf", false, with({"--format", "dxf", "--output", output.string()}), true},
        {"ifc", true, {project, "--format", "ifc", "--output", output.string()}, true},
        {"from the yard", true, {project, "--yard", yardFile, "--format", "json"}},
        {"refused", true, {badFile}},
        {"a new project", true, {"--new"}},
    };
    for (const std::string& locale : vek::test::CommaLocales::get().names())
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            expectAlike(locale, [&] { return call(c.schedule, c.args, c.toFile ? output : std::filesystem::path()); });
        }
}

// The files as the window writes them, read as it reads them.
TEST(SameBytesInEveryLocale, ProjectAndYardFiles)
{
    ASSERT_EQ(vek::test::CommaLocales::get().error(), "");
    const Project floor = decimalFloor();
    Yard yard;
    yard.bars = {{16, 1200, 40, false}, {16, 275, 3, true}};
    YardTake take;
    take.id = "t-5f3a9c0d12e4";
    take.project = "Example floor";
    take.file = "floor.vek";
    take.path = "/site/floor.vek";
    take.time = "2026-12-14T14:02:11+01:00";
    take.out = {{16, 1200, 2, false}};
    yard.takes = {take};
    const auto files = [&] {
        const ProjectRead project = readProject(writeProject(floor));
        const YardRead read = readYard(writeYard(yard));
        EXPECT_TRUE(project.project) << project.error;
        EXPECT_TRUE(read.yard) << read.error;
        return std::vector<std::string>{writeProject(floor), project.project ? writeProject(*project.project) : "",
                                        writeYard(yard), read.yard ? writeYard(*read.yard) : ""};
    };
    for (const std::string& locale : vek::test::CommaLocales::get().names()) expectAlike(locale, files);
}

#ifdef VEK_SCHEDULE_EXE
// The command lines as programs in a decimal-comma locale: the PDF loads Qt,
// which sets the C library's locale from the environment; what they say after
// it (here the system's words for a folder that is not there) stays as in the
// C locale.
TEST(SameBytesInEveryLocale, TheCommandLinesAfterQtIsLoaded)
{
    ASSERT_EQ(vek::test::CommaLocales::get().error(), "");
    const vek::test::ScratchFolder dir;
    const std::string project = (dir / "floor.vek").string();
    std::ofstream(project, std::ios::binary) << writeProject(decimalFloor());
    const std::string nowhere = (dir / "no folder" / "out.pdf").string();
    const std::string calls[] = {
        "'" VEK_SCHEDULE_EXE "' '" + project + "' --format pdf --output '" + nowhere + "'",
        "'" VEK_CUTLIST_EXE
        "' --detail 4 --spans 412.5,387.5 --supports 25,30.5,25 --splice 100 --depth 60 "
        "--format pdf --output '" +
            nowhere + "'",
    };
    const auto run = [&dir](const std::string& environment, const std::string& call) {
        const std::string err = (dir / "err").string();
        const int status = std::system((environment + " " + call + " > /dev/null 2> '" + err + "'").c_str());
        return Outcome{status, "", contents(err), ""};
    };
    const std::string& path = vek::test::CommaLocales::get().path();
    for (const std::string& locale : vek::test::CommaLocales::get().names())
        for (const std::string& call : calls) {
            SCOPED_TRACE(call);
            const Outcome c = run("env LC_ALL=C", call);
            const Outcome comma = run("env LC_ALL=" + locale + (path.empty() ? "" : " LOCPATH='" + path + "'"), call);
            EXPECT_NE(c.status, 0);
            EXPECT_NE(c.err.find("No such file or directory"), std::string::npos) << c.err;
            EXPECT_TRUE(comma == c) << locale << ": " << difference(comma, c);
        }
}
#endif
