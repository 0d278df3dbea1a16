// A yard of 100,000 kinds read and taken from on a PostgreSQL server, beside
// the same yard as a file. Run under pg_virtualenv (PGHOST, PGPORT and the
// rest set); without a server the server's cases say so and stop.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/whole_file.h"
#include "project/yard.h"
#include "schedule/yard_take.h"
#include "yardserver/module.h"

namespace {

using namespace vek;

// 100,000 kinds: every diameter, lengths 1 cm apart, stock and remnants.
Yard bigYard()
{
    static const int diameters[] = {6, 8, 10, 12, 14, 16, 18, 20, 22, 25};
    Yard y;
    for (const int d : diameters)
        for (int i = 0; i < 10'000; ++i) y.bars.push_back({d, 100 + i / 2, 1000, i % 2 == 1});
    return y;
}

// The yard after a take that changed every count.
Yard everyCountChanged(Yard y)
{
    for (YardBar& b : y.bars) b.count = *b.count - 1;
    y.takes.push_back({"t-bench" + std::to_string(std::rand()),
                       "bench",
                       "bench.vek",
                       "/bench.vek",
                       "2027-01-04T12:00:00+00:00",
                       {{16, 100, 1, false}},
                       {}});
    return y;
}

const std::string kConnection = "dbname=vek_bench";

bool serverReady(benchmark::State& state)
{
    static const bool ready = [] {
        if (!std::getenv("PGHOST")) return false;
        // A fresh database for the run, made by the server's own client.
        const int status = std::system(
            "psql -q -c 'DROP DATABASE IF EXISTS vek_bench' -c 'CREATE DATABASE vek_bench' "
            ">/dev/null 2>&1");
        if (status != 0) return false;
        const auto bench = yardserver::open(kConnection);
        std::string said;
        if (!bench->create(said).empty()) return false;
        return bench->load(bigYard()).empty();
    }();
    if (!ready) state.SkipWithError("no PostgreSQL server given: run under pg_virtualenv");
    return ready;
}

void ServerRead100k(benchmark::State& state)
{
    if (!serverReady(state)) return;
    for (auto _ : state) {
        const YardFileRead read = yardserver::open(kConnection)->read();
        if (!read.yard) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.yard->bars.size());
    }
}
BENCHMARK(ServerRead100k)->Unit(benchmark::kMillisecond);

// A take's part that is the store's: hold, read, write every count and the log row, commit.
void ServerTake100k(benchmark::State& state)
{
    if (!serverReady(state)) return;
    for (auto _ : state) {
        const auto store = yardStore(kConnection);
        if (const std::string e = store->hold(std::chrono::seconds(5), "bench", {}); !e.empty())
            state.SkipWithError(e.c_str());
        const YardFileRead read = store->read();
        if (const std::string e = store->write(read.bytes, everyCountChanged(*read.yard), {}); !e.empty())
            state.SkipWithError(e.c_str());
    }
}
BENCHMARK(ServerTake100k)->Unit(benchmark::kMillisecond);

std::string benchFile()
{
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "vek_bench_100k.vekyard").string();
        files::writeWholeFile(p, writeYard(bigYard()));
        return p;
    }();
    return path;
}

void FileRead100k(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(readYardFile(benchFile()).yard->bars.size());
}
BENCHMARK(FileRead100k)->Unit(benchmark::kMillisecond);

void FileTake100k(benchmark::State& state)
{
    for (auto _ : state) {
        const auto store = yardFileStore(benchFile());
        store->hold(std::chrono::seconds(5), "bench", {});
        const YardFileRead read = store->read();
        store->write(read.bytes, everyCountChanged(*read.yard), {});
    }
}
BENCHMARK(FileTake100k)->Unit(benchmark::kMillisecond);

}  // namespace
