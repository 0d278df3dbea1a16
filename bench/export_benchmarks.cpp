// Speed of the exports: a seven-span drawing as SVG and PDF, and the printed
// schedule of a hundred members.
#include <benchmark/benchmark.h>

#include "details/solution.h"
#include "render/drawing_export.h"
#include "render/schedule_document.h"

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
    planStock(*r.schedule, p.stock, p.keepOffcut);
    for (auto _ : state) benchmark::DoNotOptimize(render::schedulePdf(p, *r.schedule, QDate(2026, 12, 13)));
}
BENCHMARK(schedulePdfOfAHundredMembers)->Unit(benchmark::kMillisecond);

}  // namespace
