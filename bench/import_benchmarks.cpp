// Speed of the importer: a floor of 2,000 seven-span members with links read
// from a sheet (CSV, and the workbook Vek writes) and checked row by row.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "import/import.h"
#include "outputs/schedule_workbook.h"
#include "project/member_rules.h"
#include "random_floor.h"

using namespace vek;

namespace {

Project floorOf(int members)
{
    Project p = test::regularFloor(members);
    for (Member& m : p.members) m = withLinks(m);
    return p;
}

void importCsv(benchmark::State& state)
{
    const Project floor = floorOf(static_cast<int>(state.range(0)));
    const std::string csv = import::csvText(import::sheetRows(floor, import::SheetKind::members));
    for (auto _ : state) {
        const import::BookRead read = import::readBookBytes(csv);
        const import::Imported imported = import::importSheets(read.sheets, {});
        if (!imported.faults.empty()) state.SkipWithError(imported.faults.front().c_str());
        benchmark::DoNotOptimize(imported.members.data());
    }
    state.counters["rows"] = static_cast<double>(floor.members.size());
}
BENCHMARK(importCsv)->Arg(2000)->ArgName("members")->Unit(benchmark::kMillisecond);

void importWorkbook(benchmark::State& state)
{
    const Project floor = floorOf(static_cast<int>(state.range(0)));
    const std::string path = QFile::encodeName(QDir::temp().filePath("vek-bench-import.xlsx")).toStdString();
    if (const std::string why = writeMembersWorkbook(floor, path); !why.empty()) state.SkipWithError(why.c_str());
    for (auto _ : state) {
        const import::BookRead read = import::readBook(path);
        const import::Imported imported = import::importSheets(read.sheets, {});
        if (!imported.faults.empty()) state.SkipWithError(imported.faults.front().c_str());
        benchmark::DoNotOptimize(imported.members.data());
    }
    QFile::remove(QString::fromStdString(path));
}
BENCHMARK(importWorkbook)->Arg(2000)->ArgName("members")->Unit(benchmark::kMillisecond);

}  // namespace
