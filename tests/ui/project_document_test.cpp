// The open project as a document: named steps that merge, keep what they
// changed, and lead back to the saved file byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include <sys/stat.h>

#include "files/file_lock.h"
#include "files/scratch_folder.h"
#include "project/yard.h"
#include "random_floor.h"
#include "ui/plan_runner.h"
#include "ui/project_document.h"

using namespace vek;
using namespace vek::ui;

namespace {

// One edit of many kinds, chosen by a seeded generator.
void randomEdit(ProjectDocument& doc, std::mt19937& random)
{
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const Project& p = doc.project();
    const int members = static_cast<int>(p.members.size());
    const int i = members ? pick(members) : 0;
    switch (pick(7)) {
    case 0:
        if (members) {
            Member m = p.members[static_cast<std::size_t>(i)];
            m.count = 1 + pick(20);
            doc.setMember(i, m, "count", ProjectDocument::Field::count);
        }
        break;
    case 1:
        if (members) {
            Member m = p.members[static_cast<std::size_t>(i)];
            if (m.barsOf(Role::bottom)) m.barsOf(Role::bottom)->count = pick(6);
            doc.setMember(i, m, "bottom", ProjectDocument::Field::bars, 0);
        }
        break;
    case 2:
        if (members) {
            Member m = p.members[static_cast<std::size_t>(i)];
            m.name = "M" + std::to_string(pick(1000)) + "-" + std::to_string(members);
            doc.setMember(i, m, "rename", ProjectDocument::Field::name);
        }
        break;
    case 3:
        if (members) {
            Member m = p.members[static_cast<std::size_t>(i)];
            m.name += "+";
            doc.insertMember(pick(members + 1), m, "insert");
        }
        break;
    case 4:
        if (members > 1) doc.removeMember(i);
        break;
    case 5: doc.setKeepOffcut(50 * pick(5)); break;
    case 6: {
        std::vector<LooseBar> loose = p.looseBars;
        loose.push_back({"X" + std::to_string(loose.size()), 10, 1 + pick(9), 100 + pick(500)});
        doc.setLooseBars(loose, "loose");
        break;
    }
    }
}

}  // namespace

TEST(ProjectDocument, RandomEditsUndoToTheSavedFileByteForByteAndRedoToTheLast)
{
    for (unsigned seed : {1u, 7u, 42u}) {
        ProjectDocument doc;
        doc.reset(exampleProject(), "floor.vek");
        const std::string saved = writeProject(doc.project());
        EXPECT_FALSE(doc.isModified());
        std::mt19937 random(seed);
        for (int n = 0; n < 60; ++n) randomEdit(doc, random);
        const std::string last = writeProject(doc.project());
        ASSERT_NE(last, saved) << seed;
        EXPECT_TRUE(doc.isModified());
        while (doc.undoStack()->canUndo()) doc.undoStack()->undo();
        EXPECT_EQ(writeProject(doc.project()), saved) << seed;
        EXPECT_FALSE(doc.isModified()) << "back at the saved state, the file is clean again";
        while (doc.undoStack()->canRedo()) doc.undoStack()->redo();
        EXPECT_EQ(writeProject(doc.project()), last) << seed;
        // What the schedule shows is the schedule of the project as it stands.
        ASSERT_TRUE(doc.schedule());
        EXPECT_EQ(doc.schedule()->rows.size(), makeSchedule(doc.project()).schedule->rows.size());
    }
}

// The document opens and saves its own file: what cannot be read or written is
// said naming the file, and nothing of the project in hand changes.
TEST(ProjectDocument, OpensAndSavesItsFileAndARefusalChangesNothing)
{
    test::ScratchFolder folder;
    const QString saved = QString::fromStdString((folder / "floor.vek").string());
    ProjectDocument doc;
    doc.reset(exampleProject(), {});
    Member m = doc.project().members[0];
    m.count = 7;
    doc.setMember(0, m, "count", ProjectDocument::Field::count);
    ASSERT_EQ(doc.saveAs(saved), "");
    EXPECT_EQ(doc.path(), saved);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(test::contents(folder / "floor.vek"), writeProject(doc.project()));

    std::ofstream(folder / "notes.vek") << "{ \"members\": 12 }";
    const std::string inHand = writeProject(doc.project());
    m.count = 8;
    doc.setMember(0, m, "count", ProjectDocument::Field::count);
    for (const std::string name : {"notes.vek", "missing.vek", ""}) {
        const QString path = QString::fromStdString((folder / name).string());
        const QString why = doc.open(path);
        EXPECT_TRUE(why.startsWith(path + " is not a project Vek can read:\n")) << why.toStdString();
        EXPECT_EQ(ProjectDocument::unreadable(path), why);
        EXPECT_EQ(doc.path(), saved);
        EXPECT_TRUE(doc.isModified()) << "the edit in hand is kept";
        EXPECT_EQ(doc.project().members[0].count, 8);
    }
    const QString nowhere = QString::fromStdString((folder / "no such folder" / "floor.vek").string());
    EXPECT_TRUE(doc.saveAs(nowhere).startsWith("Cannot save " + nowhere + ": "));
    EXPECT_EQ(doc.path(), saved);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(test::contents(folder / "floor.vek"), inHand) << "the saved file is left as it was";

    ASSERT_EQ(doc.open(saved), "");
    EXPECT_EQ(writeProject(doc.project()), inHand);
    EXPECT_FALSE(doc.isModified());
    EXPECT_FALSE(doc.undoStack()->canUndo());
}

TEST(ProjectDocument, EditsOfOneFieldInARowMakeOneStepAndOthersDoNot)
{
    ProjectDocument doc;
    doc.reset(exampleProject(), {});
    Member m = doc.project().members[0];
    for (int count : {3, 4, 5}) {
        m.count = count;
        doc.setMember(0, m, QString("Set B1 count to %1").arg(count), ProjectDocument::Field::count);
    }
    EXPECT_EQ(doc.undoStack()->count(), 1);
    EXPECT_EQ(doc.undoStack()->undoText(), "Set B1 count to 5");
    // Another member's count, then the bars: new steps.
    Member other = doc.project().members[1];
    other.count = 9;
    doc.setMember(1, other, "Set B2 count to 9", ProjectDocument::Field::count);
    m.barsOf(Role::bottom)->count = 5;
    doc.setMember(0, m, "Set B1 bottom bars to 5", ProjectDocument::Field::bars, 0);
    EXPECT_EQ(doc.undoStack()->count(), 3);
    // A whole-beam update never merges, and nothing pushed when nothing changes.
    m.texts.spans[0] = "420";
    doc.setMember(0, m, "Update B1", ProjectDocument::Field::beam);
    doc.setMember(0, m, "Update B1", ProjectDocument::Field::beam);
    EXPECT_EQ(doc.undoStack()->count(), 4);
    doc.undoStack()->undo();
    EXPECT_EQ(doc.project().members[0].texts.spans[0], exampleProject().members[0].texts.spans[0]);
    // Edits back to where the merged step began leave no step at all.
    doc.undoStack()->setIndex(0);
    Member back = exampleProject().members[0];
    back.count = 2;
    doc.setMember(0, back, "count", ProjectDocument::Field::count);
    back.count = exampleProject().members[0].count;
    doc.setMember(0, back, "count", ProjectDocument::Field::count);
    EXPECT_FALSE(doc.undoStack()->canUndo());
    EXPECT_FALSE(doc.isModified());
}

// A setting typed key by key is one step, another setting another; the
// properties as a whole never merge; and a setting typed back to where it
// began leaves no step, as a member's field does.
TEST(ProjectDocument, EditsOfOneSettingInARowMakeOneStepAndTypedBackNone)
{
    ProjectDocument doc;
    doc.reset(exampleProject(), "floor.vek");
    const Project start = doc.project();
    for (int kerf : {3, 4}) doc.setKerf(kerf);
    for (int keep : {50, 60}) doc.setKeepOffcut(keep);
    EXPECT_EQ(doc.undoStack()->count(), 2);
    EXPECT_EQ(doc.undoStack()->undoText(), "Keep offcuts from 60 cm");
    Project props = doc.project();
    props.drawing = "D-1";
    doc.setProperties(props);
    props.drawing = "D-2";
    doc.setProperties(props);
    EXPECT_EQ(doc.undoStack()->count(), 4);
    doc.undoStack()->setIndex(1);
    EXPECT_EQ(doc.project().kerf, 4);
    EXPECT_EQ(doc.project().keepOffcut, start.keepOffcut);
    doc.undoStack()->setIndex(0);
    EXPECT_EQ(writeProject(doc.project()), writeProject(start));
    doc.setName("Other");
    doc.setName(start.name);
    EXPECT_FALSE(doc.undoStack()->canUndo());
    EXPECT_FALSE(doc.isModified());
}

namespace {

// Many members: a plan that takes a while.
Project bigFloor(int members)
{
    Project p = test::randomFloor({.seed = 5, .members = members, .diameters = 9});
    p.stock = {1200, 600};
    return p;
}

}  // namespace

TEST(PlanRunner, ABurstOfEditsMakesOnePlanAndASupersededPlanNeverArrives)
{
    const Project p = bigFloor(200);
    const Schedule s = *makeSchedule(p).schedule;
    PlanRunner runner;
    QSignalSpy finished(&runner, &PlanRunner::finished);
    // Ten requests inside the quiet time: only the last is planned.
    for (int i = 0; i < 10; ++i) runner.request(s, {p.stock, std::nullopt, 100 + i, 0});
    ASSERT_TRUE(finished.wait(30000));
    QTest::qWait(2 * PlanRunner::kDebounceMs);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished[0][0].value<quint64>(), runner.generation());
    EXPECT_FALSE(runner.busy());

    // A running plan that a newer request supersedes is stopped and never arrives.
    finished.clear();
    runner.request(s, {p.stock, std::nullopt, 100, 0});
    runner.startNow();
    const quint64 first = runner.generation();
    runner.request(s, {{1200}, std::nullopt, 100, 0});
    ASSERT_TRUE(finished.wait(30000));
    QTest::qWait(2 * PlanRunner::kDebounceMs);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_GT(finished[0][0].value<quint64>(), first);
    const auto& plan = finished[0][1].value<Schedule>().stockPlan;
    ASSERT_TRUE(plan);
    for (const DiameterPlan& d : *plan)
        for (const CutPattern& c : d.patterns) EXPECT_EQ(c.stock, 1200) << "the newer request's stock";

    // Cancelled with nothing after it: nothing arrives.
    finished.clear();
    runner.request(s, {p.stock, std::nullopt, 100, 0});
    runner.startNow();
    runner.cancel();
    QTest::qWait(3 * PlanRunner::kDebounceMs);
    EXPECT_TRUE(QTest::qWaitFor([&runner] { return !runner.busy(); }, 30000));
    EXPECT_EQ(finished.size(), 0);
}

namespace {

// The document's plan of the project as it stands, waited for.
bool planned(ProjectDocument& doc)
{
    doc.planner().startNow();
    return QTest::qWaitFor([&] { return doc.planReady(); }, 30000);
}

// Per diameter of the example, plenty of 1200 cm stock and one 800 cm remnant.
Yard ampleYard()
{
    Yard yard;
    for (const int d : {8, 12, 16}) {
        yard.bars.push_back({d, 1200, 50, false});
        yard.bars.push_back({d, 800, 1, true});
    }
    return yard;
}

}  // namespace

// The document takes through the one held yard: a yard in use, changed since it
// was read, or write-protected is refused, naming why, with the file, the yard
// in hand and the plan as they were; the take then made is logged under the
// project's file, and Undo Take puts back only the take shown.
TEST(ProjectDocument, TakesAndPutsBackThroughTheHeldYardAndARefusalChangesNothing)
{
    test::ScratchFolder folder;
    const QString project = QString::fromStdString((folder / "floor.vek").string());
    const QString path = QString::fromStdString((folder / "site.vekyard").string());
    const std::string yardFile = (folder / "site.vekyard").string();
    ProjectDocument doc;
    doc.reset(exampleProject(), {});
    ASSERT_EQ(doc.saveAs(project), "");
    const Yard yard = ampleYard();
    Yard changed = yard;
    changed.bars[0].count = 49;
    const auto write = [&](const Yard& y) { std::ofstream(yardFile, std::ios::trunc) << writeYard(y); };
    const struct {
        const char* what;
        std::function<std::optional<files::FileLock>()> before;
        std::string said;
        std::string after;  // the file
    } refused[] = {
        {"in use",
         [&] {
             return std::optional<files::FileLock>(std::in_place, yardFile, std::chrono::milliseconds(0), "another");
         },
         "is in use (by ", writeYard(yard)},
        {"changed",
         [&] {
             write(changed);
             return std::optional<files::FileLock>();
         },
         "the yard file changed since it was read (another take?): choose Yard\u2026 again to plan from it as it is "
         "now",
         writeYard(changed)},
        {"write-protected",
         [&] {
             ::chmod(yardFile.c_str(), 0444);
             return std::optional<files::FileLock>();
         },
         "it is write-protected (mode 444)", writeYard(yard)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        ::chmod(yardFile.c_str(), 0644);
        write(yard);
        ASSERT_EQ(doc.chooseYard(path), "");
        ASSERT_TRUE(planned(doc));
        ASSERT_TRUE(doc.planFromYard());
        const std::optional<files::FileLock> held = c.before();
        const QString why = doc.takeFromYard();
        EXPECT_TRUE(why.startsWith(path + ": ")) << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromStdString(c.said))) << why.toStdString();
        EXPECT_EQ(test::contents(folder / "site.vekyard"), c.after);
        EXPECT_EQ(doc.yard(), yard);
        EXPECT_EQ(doc.planTaken(), "");
        EXPECT_TRUE(doc.planFromYard()) << "it may be tried again";
    }
    ::chmod(yardFile.c_str(), 0644);
    write(yard);
    ASSERT_EQ(doc.chooseYard(path), "");
    ASSERT_TRUE(planned(doc));
    ASSERT_EQ(doc.takeFromYard(), "");
    const Yard taken = *readYard(test::contents(folder / "site.vekyard")).yard;
    ASSERT_EQ(taken.takes.size(), 1u);
    EXPECT_EQ(taken.takes[0].path, (folder / "floor.vek").string());
    EXPECT_EQ(doc.earlierTake(), taken.takes[0]);
    EXPECT_EQ(doc.takeMade(), taken.takes[0]);

    // A take logged since, of another id: not put back in place of the one shown.
    Yard since = taken;
    since.takes.back().id = "t-another";
    write(since);
    EXPECT_TRUE(doc.undoTake().contains("its last take is now the take of")) << doc.undoTake().toStdString();
    EXPECT_EQ(test::contents(folder / "site.vekyard"), writeYard(since));
    write(taken);
    ASSERT_EQ(doc.undoTake(), "");
    EXPECT_EQ(readYard(test::contents(folder / "site.vekyard")).yard, yard);
    EXPECT_EQ(QDir(QString::fromStdString((folder / ".").string())).entryList(QDir::Files),
              (QStringList{"floor.vek", "site.vekyard"}))
        << "no lock or part file left";
}
