// Speed of the bar schedule: reading and scheduling a floor of seven-span beams,
// editing it in the schedule window, and planning its stock.
#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QSpinBox>
#include <QTemporaryDir>

#include "random_floor.h"
#include "project/project.h"
#include "schedule/schedule.h"
#include "ui/plan_runner.h"
#include "ui/schedulefrm.h"

using namespace vek;
using vek::test::regularFloor;

namespace {

void readAndSchedule(benchmark::State& state)
{
    const std::string text = writeProject(regularFloor(static_cast<int>(state.range(0))));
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
    file.write(QByteArray::fromStdString(writeProject(regularFloor(200))));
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

// The stock plan of a floor of 200 members in nine diameters through the
// window's plan runner, edited as the window edits it: the first member's count
// changed, the floor scheduled again and handed to the runner. Timed in the
// processor time of the whole process, the runner's thread included.
class PlannedFloor {
public:
    PlannedFloor() { QObject::connect(&runner_, &ui::PlanRunner::finished, &arrived_, &QEventLoop::quit); }
    void edit()
    {
        project_.members[0].count = project_.members[0].count % 9 + 1;
        runner_.request(*makeSchedule(project_).schedule, {project_.stock, std::nullopt, project_.keepOffcut, 0});
    }
    void startNow() { runner_.startNow(); }
    // The event loop runs for `ms` (a user between two presses), taking no processor time of its own.
    static void pause(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    void waitForPlan() { arrived_.exec(); }

private:
    Project project_ = regularFloor(200, 9);
    ui::PlanRunner runner_;
    QEventLoop arrived_;
};

void onePlan(benchmark::State& state)
{
    PlannedFloor floor;
    for (auto _ : state) {
        floor.edit();
        floor.startNow();
        floor.waitForPlan();
    }
}
BENCHMARK(onePlan)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// Ten presses of the Members spin box, 100 ms apart: within the quiet time, one plan.
void tenEditsInQuickSuccession(benchmark::State& state)
{
    PlannedFloor floor;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) {
            floor.edit();
            floor.pause(100);
        }
        floor.waitForPlan();
    }
}
BENCHMARK(tenEditsInQuickSuccession)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// Ten edits each starting its plan at once, the next coming `range(0)` ms
// later: every plan but the last is superseded while it runs and stops.
void tenEditsEachSuperseded(benchmark::State& state)
{
    PlannedFloor floor;
    for (auto _ : state) {
        for (int k = 0; k < 10; ++k) {
            floor.edit();
            floor.startNow();
            if (k < 9) floor.pause(static_cast<int>(state.range(0)));
        }
        floor.waitForPlan();
    }
}
BENCHMARK(tenEditsEachSuperseded)
    ->Arg(0)
    ->Arg(20)
    ->ArgName("ms")
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
