// Speed of the exports: a seven-span drawing as SVG and PDF, the printed
// schedule of a hundred members, the bar tags, PDF and workbook of a floor
// of 2,000 members, and the PDF beside the JSON from 2,000 to 20,000 members.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>

#include "details/solution.h"
#include "render/drawing_export.h"
#include "render/bar_tags.h"
#include "render/schedule_document.h"
#include "outputs/schedule_text.h"
#include "outputs/schedule_workbook.h"
#include "random_floor.h"

using namespace vek;

namespace {

void exportSevenSpans(benchmark::State& state)
{
    const SolveResult r = solveBeam(BeamTexts::defaults(7), 6, false);
    const render::Elevation e{r.solution->drawing, r.solution->totalLength, "seven spans"};
    const auto kind = static_cast<render::FileKind>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(render::fileOf(e, kind));
}
BENCHMARK(exportSevenSpans)
    ->Arg(static_cast<int>(render::FileKind::svg))
    ->Arg(static_cast<int>(render::FileKind::pdf))
    ->Arg(static_cast<int>(render::FileKind::png))
    ->ArgName("svg0_pdf1_png2")
    ->Unit(benchmark::kMillisecond);

void schedulePdfOfAHundredMembers(benchmark::State& state)
{
    Project p = exampleProject();
    const std::vector<Member> kinds = p.members;
    p.members.clear();
    for (int i = 0; i < 100; ++i) {
        Member m = kinds[static_cast<std::size_t>(i) % kinds.size()];
        m.name = "M" + std::to_string(i + 1);
        p.members.push_back(m);
    }
    ScheduleResult r = makeSchedule(p);
    planStock(*r.schedule, StockSource{p.stock, std::nullopt, p.keepOffcut, 0});
    for (auto _ : state) benchmark::DoNotOptimize(render::schedulePdf(p, *r.schedule, QDate(2026, 12, 13)));
}
BENCHMARK(schedulePdfOfAHundredMembers)->Unit(benchmark::kMillisecond);

}  // namespace

// The documents of a floor of 2,000 seven-span members in nine diameters, as
// the schedule window writes them: bar tags, the PDF and the workbook.
namespace floor2000 {

struct Planned {
    Project project;
    Schedule schedule;
};

const Planned& planned()
{
    static const Planned p = [] {
        Planned out{test::regularFloor(2000, 9), {}};
        ScheduleResult r = makeSchedule(out.project);
        planStock(*r.schedule, StockSource{out.project.stock, std::nullopt, out.project.keepOffcut, 0});
        out.schedule = std::move(*r.schedule);
        return out;
    }();
    return p;
}

void barTagsOfTwoThousandMembers(benchmark::State& state)
{
    const Planned& p = planned();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = render::barTagsPdf(p.project, p.schedule);
        bytes = static_cast<std::size_t>(pdf.size());
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["tags"] = static_cast<double>(p.schedule.rows.size());
}
BENCHMARK(barTagsOfTwoThousandMembers)->Unit(benchmark::kSecond)->Iterations(1);

void schedulePdfOfTwoThousandMembers(benchmark::State& state)
{
    const Planned& p = planned();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = render::schedulePdf(p.project, p.schedule, QDate(2026, 12, 14));
        bytes = static_cast<std::size_t>(pdf.size());
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(schedulePdfOfTwoThousandMembers)->Unit(benchmark::kSecond)->Iterations(1);

void workbookOfTwoThousandMembers(benchmark::State& state)
{
    const Planned& p = planned();
    const QString path = QDir::temp().filePath("vek-bench-floor.xlsx");
    for (auto _ : state)
        benchmark::DoNotOptimize(writeScheduleWorkbook(p.schedule, QFile::encodeName(path).toStdString(), &p.project));
    state.counters["MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
    QFile::remove(path);
}
BENCHMARK(workbookOfTwoThousandMembers)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace floor2000

// The JSON and the PDF document of a planned floor of seven-span members in
// nine diameters, 2,000 to 20,000 of them: the PDF's time grows with the floor
// as the JSON's does.
namespace floorScale {

struct Planned {
    Project project;
    Schedule schedule;
};

const Planned& planned(int members)
{
    static std::map<int, std::unique_ptr<Planned>> floors;
    std::unique_ptr<Planned>& p = floors[members];
    if (!p) {
        p = std::make_unique<Planned>(Planned{test::regularFloor(members, 9), {}});
        ScheduleResult r = makeSchedule(p->project);
        planStock(*r.schedule, StockSource{p->project.stock, std::nullopt, p->project.keepOffcut, 0});
        p->schedule = std::move(*r.schedule);
    }
    return *p;
}

void floorDocument(benchmark::State& state)
{
    const Planned& p = planned(static_cast<int>(state.range(0)));
    const bool pdf = state.range(1) == 1;
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (pdf) {
            const QByteArray document = render::schedulePdf(p.project, p.schedule, QDate(2027, 1, 4));
            bytes = static_cast<std::size_t>(document.size());
            benchmark::DoNotOptimize(document.data());
        } else {
            const std::string document = scheduleJson(p.schedule);
            bytes = document.size();
            benchmark::DoNotOptimize(document.data());
        }
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["rows"] = static_cast<double>(p.schedule.rows.size());
}
BENCHMARK(floorDocument)
    ->ArgsProduct({{2000, 6000, 20000}, {0, 1}})
    ->ArgNames({"members", "json0_pdf1"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace floorScale
