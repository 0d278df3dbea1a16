// Speed of the DXF drawings: a seven-span beam, and the whole drawing of a
// floor of 200 and of 2,000 seven-span members (sheet, elevations, shapes),
// the file's size beside the time.
#include <benchmark/benchmark.h>

#include "details/solution.h"
#include "outputs/dxf.h"
#include "random_floor.h"

using namespace vek;

namespace {

void dxfOfSevenSpans(benchmark::State& state)
{
    const SolveResult r = solveBeam(BeamTexts::defaults(7), 6, false);
    std::size_t bytes = 0;
    for (auto _ : state) bytes = beamDxf(*r.solution).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(dxfOfSevenSpans)->Unit(benchmark::kMillisecond);

void dxfOfAFloor(benchmark::State& state)
{
    const Project p = test::regularFloor(static_cast<int>(state.range(0)), 9);
    ScheduleResult r = makeSchedule(p);
    planStock(*r.schedule, StockSource::of(p));
    std::size_t bytes = 0;
    for (auto _ : state) bytes = scheduleDxf(p, *r.schedule).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(dxfOfAFloor)->Arg(200)->Arg(2000)->ArgName("members")->Unit(benchmark::kMillisecond);

}  // namespace
