// Speed of the bar schedule: reading and scheduling a floor of seven-span beams.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

#include "schedule/project.h"
#include "schedule/schedule.h"
#include "ui/schedulefrm.h"

using namespace vek;

namespace {

// `members` seven-span beams of every detail with every role of their detail.
Project floorOfBeams(int members)
{
    Project p;
    p.name = "Benchmark floor";
    for (int i = 0; i < members; ++i) {
        Member m;
        m.name = "B" + std::to_string(i + 1);
        m.count = i % 3 + 1;
        m.detail = i % 6 + 1;
        m.texts = BeamTexts::defaults(7);
        for (int k = 0; k < 7; ++k) m.texts.spans[static_cast<std::size_t>(k)] = std::to_string(350 + (i * 7 + k * 31) % 400);
        for (Role r : kRoles)
            if (detailHasRole(m.detail, r)) m.barsOf(r) = BarSet{2 + i % 2, kBarDiameters[static_cast<std::size_t>(3 + i % 6)]};
        p.members.push_back(m);
    }
    return p;
}

void readAndSchedule(benchmark::State& state)
{
    const std::string text = writeProject(floorOfBeams(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const ProjectRead read = readProject(text);
        benchmark::DoNotOptimize(makeSchedule(*read.project));
    }
}
BENCHMARK(readAndSchedule)->Arg(200)->Arg(1000)->ArgName("members")->Unit(benchmark::kMillisecond);

class Silent : public ui::MessageBoxPrompts {
public:
    bool ask(QWidget*, const ui::Prompt&) override { return true; }
};

// One edit in the schedule window on a floor of 200 members: the member count
// changes, and the list, the editor and the schedule table are made anew (the
// stock plan follows on a worker thread and is not timed).
void scheduleWindowEdit(benchmark::State& state)
{
    Silent prompts;
    ui::ScheduleForm form(prompts);
    QTemporaryDir dir;
    const QString path = dir.filePath("floor.vek");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(writeProject(floorOfBeams(200))));
    file.close();
    form.openFile(path);
    form.show();
    auto* count = form.findChild<QSpinBox*>("memberCount");
    int v = 1;
    for (auto _ : state) {
        count->setValue(v % 9 + 1);
        ++v;
    }
}
BENCHMARK(scheduleWindowEdit)->Unit(benchmark::kMillisecond);

}  // namespace
