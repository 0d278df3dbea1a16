// The schedule window and the disk: a project file a colleague changed is
// never saved over without a word and is offered for reloading; a yard file
// changed on disk is read again at once and planned from.
#include <QDialog>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <memory>
#include <set>

#include "project/yard.h"
#include "ui/disk_watch.h"
#include "ui/project_document.h"
#include "ui/schedulefrm.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;

namespace {

using Answer = Prompts::ChangedOnDisk;

// Long enough for the watch to have told of a change and the window to have answered.
constexpr int kNoticedMs = 5000;

class OnDisk : public ::testing::Test {
protected:
    RecordingPrompts prompts;
    QTemporaryDir dir;
    std::unique_ptr<ScheduleForm> form;
    QString path;

    void SetUp() override
    {
        form = std::make_unique<ScheduleForm>(prompts);
        path = dir.filePath("floor.vek");
        open(exampleProject());
    }
    ProjectDocument& doc() { return form->document(); }
    void open(const Project& p)
    {
        write(path, writeProject(p));
        ASSERT_TRUE(form->openFile(path));
    }
    void show()
    {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    static void write(const QString& to, const std::string& bytes)
    {
        QFile f(to);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
    }
    // As an editor that writes a new file and renames it over the old one saves.
    static void replace(const QString& to, const std::string& bytes)
    {
        write(to + ".new", bytes);
        ASSERT_EQ(std::rename(QFile::encodeName(to + ".new").constData(), QFile::encodeName(to).constData()), 0);
    }
    static std::string contents(const QString& of)
    {
        QFile f(of);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(unreadable)");
    }
    static Project colleagues(const std::string& name)
    {
        Project p = exampleProject();
        p.name = name;
        p.members[0].count = 7;
        return p;
    }
    QString status() const { return form->statusBar()->currentMessage(); }
};

}  // namespace

// Save writes over the file silently while it holds what was read or saved;
// once somebody else changed it, Save asks: Overwrite, Save As… or Cancel.
TEST_F(OnDisk, SaveAsksBeforeWritingOverAFileChangedSinceItWasOpened)
{
    const QString question = "floor.vek was changed on disk since you opened it.";
    const QString mine = dir.filePath("mine.vek");
    struct Case {
        Answer answer;
        bool saved;
        QString savedTo;  // the window's file after the save
    };
    for (const Case& c :
         {Case{Answer::cancel, false, path}, Case{Answer::overwrite, true, path}, Case{Answer::saveAs, true, mine}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        open(exampleProject());
        prompts.changedAsked.clear();
        prompts.changedAnswer = c.answer;
        prompts.fileName = dir.filePath("mine");  // Save As… typed without its ending
        prompts.answer = true;                    // and mine.vek replaced, when there is one

        doc().setName("Ours once");
        ASSERT_TRUE(form->save());
        doc().setName("Ours twice");
        ASSERT_TRUE(form->save()) << "the file holds what was saved here";
        EXPECT_TRUE(prompts.changedAsked.isEmpty());

        doc().setName("Ours");
        const std::string theirs = writeProject(colleagues("Theirs"));
        write(path, theirs);
        EXPECT_EQ(form->save(), c.saved);
        EXPECT_EQ(prompts.changedAsked, QStringList{question});
        EXPECT_EQ(contents(path), c.answer == Answer::overwrite ? writeProject(doc().project()) : theirs);
        EXPECT_EQ(form->filePath(), c.savedTo);
        EXPECT_EQ(doc().isModified(), !c.saved);
        if (c.savedTo == mine) {
            EXPECT_EQ(contents(mine), writeProject(doc().project()));
        }
        if (c.saved) {
            ASSERT_TRUE(form->save());
            EXPECT_EQ(prompts.changedAsked.size(), 1) << "what was saved is what is on disk now";
        }
    }

    // A file that is gone is written again: nobody's work is in it.
    ASSERT_TRUE(QFile::remove(form->filePath()));
    prompts.changedAsked.clear();
    doc().setName("Again");
    EXPECT_TRUE(form->save());
    EXPECT_TRUE(prompts.changedAsked.isEmpty());
    EXPECT_EQ(contents(form->filePath()), writeProject(doc().project()));
}

// A project changed on disk is noticed while the window is open, offered for
// reloading once each time it changes (by rename too), and only to the user
// at the window; the window's own saves are no change.
TEST_F(OnDisk, AProjectChangedOnDiskIsOfferedForReloading)
{
    const auto reloadQuestions = [this] {
        int n = 0;
        for (const Prompt& p : prompts.asked) n += p.yesNo && p.text.contains("Reload it");
        return n;
    };
    // Not shown: the question waits for the user to be at the window.
    replace(path, writeProject(colleagues("First")));
    QTest::qWait(3 * DiskWatch::kSettleMs);
    EXPECT_EQ(reloadQuestions(), 0);
    prompts.answer = false;
    show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reloadQuestions() == 1; }, kNoticedMs));
    EXPECT_TRUE(prompts.asked.back().text.startsWith("floor.vek was changed on disk since you opened it.\n"));
    EXPECT_EQ(doc().project().name, "Example floor") << "No keeps the project shown";
    EXPECT_TRUE(status().contains("Save asks")) << status().toStdString();
    QTest::qWait(3 * DiskWatch::kSettleMs);
    EXPECT_EQ(reloadQuestions(), 1) << "one change, one question";

    // Written in place this time: the file that the rename put there is watched.
    doc().setName("Ours");
    const Project second = colleagues("Second");
    write(path, writeProject(second));
    prompts.answer = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return reloadQuestions() == 2; }, kNoticedMs));
    EXPECT_TRUE(prompts.asked.back().text.contains("The changes made here are lost."));
    EXPECT_EQ(doc().project(), second);
    EXPECT_FALSE(doc().isModified());
    EXPECT_EQ(form->filePath(), path);

    // Saved here, by rename: nothing to tell; and Save now writes without a question.
    doc().setName("Ours again");
    ASSERT_TRUE(form->save());
    QTest::qWait(3 * DiskWatch::kSettleMs);
    EXPECT_EQ(reloadQuestions(), 2);
    EXPECT_TRUE(prompts.changedAsked.isEmpty());

    // What cannot be read (a file half-written) is offered for nothing.
    write(path, "{\"format\": \"vek-project\", ");
    QTest::qWait(3 * DiskWatch::kSettleMs);
    EXPECT_EQ(reloadQuestions(), 2);
}

// A yard changed on disk is read again and planned from as soon as no dialog
// is open (a Take asked about is never given a plan the user did not see), and
// said; one that cannot be read is kept as read, and said once.
TEST_F(OnDisk, AYardChangedOnDiskIsReadAgainAndPlannedFrom)
{
    show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return doc().planReady(); }, 20000));
    std::set<int> diameters;
    for (const ScheduleRow& r : doc().schedule()->rows) diameters.insert(r.diameter);
    const auto yardOf = [&diameters](int length) {
        Yard y;
        for (int d : diameters) y.bars.push_back({d, length, 60, false});
        return y;
    };
    const QString yardPath = dir.filePath("site.vekyard");
    write(yardPath, writeYard(yardOf(1200)));
    ASSERT_EQ(doc().chooseYard(yardPath), "");
    ASSERT_TRUE(QTest::qWaitFor([this] { return doc().planReady(); }, 20000));

    {
        QDialog dialog(form.get());
        dialog.setWindowModality(Qt::WindowModal);
        dialog.show();
        replace(yardPath, writeYard(yardOf(1000)));
        QTest::qWait(4 * DiskWatch::kSettleMs);
        EXPECT_EQ(doc().yard(), yardOf(1200)) << "not while a dialog is open";
        EXPECT_TRUE(doc().planReady());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc().yard() == yardOf(1000); }, kNoticedMs));
    EXPECT_EQ(status(),
              "site.vekyard was changed on disk: the stock plan is made again from the yard as it now stands.");
    ASSERT_TRUE(QTest::qWaitFor([this] { return doc().planReady(); }, 20000));
    ASSERT_TRUE(doc().planned()->stockPlan);
    for (const DiameterPlan& plan : *doc().planned()->stockPlan)
        for (const planner::Pattern& pattern : plan.patterns) EXPECT_EQ(pattern.stock, 1000);

    write(yardPath, "not a yard");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().contains("cannot be read now"); }, kNoticedMs));
    EXPECT_TRUE(status().startsWith("site.vekyard was changed on disk and cannot be read now: "))
        << status().toStdString();
    EXPECT_EQ(doc().yard(), yardOf(1000));
    EXPECT_EQ(doc().rereadYard(), "") << "said once";
}
