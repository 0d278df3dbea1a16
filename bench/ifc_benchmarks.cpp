// The IFC model of the benchmarks' regular floor with links on every member:
// 200 and 2,000 seven-span members. Counters: the file's size (MB), its bars,
// and the process's peak resident memory (MB) once it is made.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "outputs/ifc.h"
#include "random_floor.h"

using namespace vek;

namespace {

void ifcOfAFloor(benchmark::State& state)
{
    Project p = test::regularFloor(static_cast<int>(state.range(0)));
    for (Member& m : p.members) m.links = Links{};  // 8 mm, 30 cm wide, 20 cm apart
    const ScheduleResult r = makeSchedule(p);
    if (!r.schedule) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    long long bars = 0;
    for (const ScheduleRow& row : r.schedule->rows) bars += row.total;
    std::size_t size = 0;
    for (auto _ : state) {
        const IfcMade made = ifcFile(p, *r.schedule, "2027-01-04T12:00:00");
        size = made.bytes.size();
        benchmark::DoNotOptimize(made.bytes.data());
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["MB"] = static_cast<double>(size) / 1e6;
    state.counters["bars"] = static_cast<double>(bars);
    state.counters["peakMB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(ifcOfAFloor)->Arg(200)->Arg(2000)->ArgName("members")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
