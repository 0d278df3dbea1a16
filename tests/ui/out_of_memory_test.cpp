// The window that runs out of memory: the work asked for is not done and the
// user is told; the project and its window stay as they were.
#include <gtest/gtest.h>

#include <QTest>
#include <QtConcurrent>
#include <fstream>

#include "app/launcher.h"
#include "app/vek_app.h"
#include "files/scratch_folder.h"
#include "project/project.h"
#include "ui/plan_runner.h"
#include "ui/schedulefrm.h"
#include "ui_fixture.h"

using namespace vek;

namespace {

// Throws std::bad_alloc at three places where work can run short: in an event, in a worker whose
// result an event collects, and in the making of a stock plan. For the first two, the
// application's handler passes the failure to the shell, and the fixture counts the prompts that
// result. The plan runner is tested without a shell, since it reports the failure within the
// schedule it hands back. The handler is set before the shell opens its project.
class WindowOutOfMemory : public ::testing::Test {
protected:
    ui::test::RecordingPrompts prompts;
    app::ProcessLauncher launcher;
    int quits = 0;
    app::VekApp shell{prompts, launcher, [this] { ++quits; }};
    test::ScratchFolder folder;

    void SetUp() override
    {
        static_cast<app::Application*>(qApp)->setOutOfMemory([this] { shell.outOfMemory(); });
        const std::filesystem::path file = folder / "floor.vek";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the shell opens it.
        std::ofstream(file, std::ios::binary) << writeProject(exampleProject());
        shell.startWithProject(QString::fromStdString(file.string()));
    }
    // The handler captures this fixture, so it is taken out before the fixture is destroyed.
    void TearDown() override { static_cast<app::Application*>(qApp)->setOutOfMemory({}); }

    int saidOutOfMemory() const
    {
        // Counts over the whole test, so each further failure raises the number by one: 1, then 2.
        return static_cast<int>(std::count_if(prompts.asked.begin(), prompts.asked.end(),
                                              [](const ui::Prompt& p) { return p.title == "Not enough memory"; }));
    }
};

TEST_F(WindowOutOfMemory, AnEventsWorkIsToldAndTheProjectAndWindowStay)
{
    ui::ScheduleForm* window = shell.scheduleWindow();
    ASSERT_NE(window, nullptr);
    const std::string before = writeProject(exampleProject());
    // Work on the window's own thread, and a worker's that it waits for.
    QMetaObject::invokeMethod(
        window, [] { throw std::bad_alloc(); }, Qt::QueuedConnection);
    // The queued call throws in here, while its event is delivered, and not in the test body where
    // it was posted.
    QCoreApplication::processEvents();
    EXPECT_EQ(saidOutOfMemory(), 1);
    // The exception is kept in the future and thrown again by result(), on the window's thread.
    QFuture<int> worker = QtConcurrent::run([]() -> int { throw std::bad_alloc(); });
    QMetaObject::invokeMethod(
        window, [&worker] { (void)worker.result(); }, Qt::QueuedConnection);
    // Runs the call while `worker`, which it captures by reference, is still in scope.
    QCoreApplication::processEvents();
    EXPECT_EQ(saidOutOfMemory(), 2);

    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(writeProject(window->project()), before);
    EXPECT_EQ(quits, 0);
    // And the events after it are the window's as ever.
    bool later = false;
    QMetaObject::invokeMethod(
        window, [&later] { later = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(later);
}

TEST(PlanOutOfMemory, ComesBackAsAPlanNotMadeWithTheReason)
{
    ui::PlanRunner runner(
        nullptr, [](Schedule&, const StockSource&, const std::atomic<bool>*) -> bool { throw std::bad_alloc(); });
    // Stays empty until the runner reports, which tells no answer yet from a schedule without a
    // plan.
    std::optional<Schedule> planned;
    QObject::connect(&runner, &ui::PlanRunner::finished, [&planned](quint64, const Schedule& s) { planned = s; });
    runner.request(Schedule{}, StockSource{{1200}, std::nullopt, 100, 0});
    runner.startNow();
    QTRY_VERIFY_WITH_TIMEOUT(planned.has_value(), 10000);
    ASSERT_TRUE(planned->stockPlan.has_value());
    // The plan is present but empty; the reason comes in the single warning.
    EXPECT_TRUE(planned->stockPlan->empty());
    ASSERT_EQ(planned->warnings.size(), 1u);
    EXPECT_NE(planned->warnings[0].message.find("not enough memory to make the stock plan"), std::string::npos);
}

}  // namespace
