// File › Import members… in the schedule window: the preview with every
// refusal, collisions skipped or renamed, one undo step, the folder remembered.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <fstream>

#include "project/member_rules.h"
#include "ui/import_dialog.h"
#include "ui/project_document.h"
#include "ui/schedulefrm.h"
#include "ui_fixture.h"

namespace vek::ui {
namespace {

using test::RecordingPrompts;

// Drives the member import from a sheet on disk to the project's undo stack. Each test writes a
// CSV into a temporary folder, has the recorded prompts hand back its path, and inspects the modal
// dialog from a timer while the import call is still blocked. What the dialog reports is then
// compared with what reached the project. The fixture starts from the example project, so a test
// can prove that nothing changed by comparing with it.
class ImportWindow : public ::testing::Test {
protected:
    RecordingPrompts prompts;
    QTemporaryDir dir;
    // Must stay below prompts: members are built in declaration order and destroyed in reverse, so
    // the prompts exist for the window's whole life.
    ScheduleForm window{prompts};

    void SetUp() override
    {
        // Settings outlive the process, so a folder left by an earlier run would otherwise leak
        // into the test.
        QSettings("Vek", "Vek").remove("importFolder");
        window.resize(1024, 768);
        window.show();
        Project p = exampleProject();
        window.document().reset(p, {});
    }
    QString sheet(const QString& name, const std::string& text)
    {
        const QString path = dir.filePath(name);
        // The temporary stream is flushed and closed at the end of this statement, so the sheet is
        // complete before its path is returned.
        std::ofstream(path.toStdString()) << text;
        return path;
    }
    // Runs File › Import members… on `path`; `look` sees the dialog, then OK is pressed.
    void importWith(const QString& path, const std::function<void(ImportDialog&)>& look)
    {
        prompts.openName = path;
        bool looked = false;
        // Queued before the import starts, because importMembers returns only once the dialog
        // closes; the dialog's own event loop fires the timer.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<ImportDialog*>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda, so looked stays false and the check after the
            // import reports it too.
            ASSERT_TRUE(dialog);
            look(*dialog);
            looked = true;
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            // Clicking a disabled OK does nothing. Without this reject, a refused sheet would keep
            // the dialog open and the test would hang.
            if (dialog->isVisible()) dialog->reject();
        });
        window.importMembers();
        EXPECT_TRUE(looked);
    }
};

TEST_F(ImportWindow, PreviewThenOneUndoStepCollisionsSkippedOrRenamed)
{
    // The literals are split after \x98 because a hex escape takes in every hex digit that
    // follows, here the 16 and the 20.
    const QString path = sheet("beams.csv",
                               "member,detail,L1 (m),X1,X2,splice,bottom\n"
                               "C1,1,4.5,30,30,100,2\xC3\x98"
                               "16\n"
                               "B1,1,5,30,30,100,3\xC3\x98"
                               "20\n");
    const std::size_t before = window.project().members.size();
    const int steps = window.undoStack()->count();
    // The floor is scheduled once for the whole import, never once a member:
    // a sheet of 2,000 rows would otherwise freeze the window for minutes.
    int schedules = 0;
    QObject::connect(&window.document(), &ProjectDocument::scheduleChanged, [&] { ++schedules; });
    importWith(path, [](ImportDialog& d) {
        EXPECT_EQ(d.collisions(), QStringList{"B1"});
        EXPECT_TRUE(d.problems().isEmpty());
        EXPECT_EQ(d.imported().members.size(), 1u);  // B1 skipped
        EXPECT_EQ(d.findChild<QTreeWidget*>()->topLevelItemCount(), 1);
        // Takes effect at once: imported() grows from one member to two without the dialog being
        // reopened.
        d.chooseCollisions(import::Collisions::rename);
        ASSERT_EQ(d.imported().members.size(), 2u);
        EXPECT_EQ(d.imported().members[1].name, "B1 (2)");
        EXPECT_TRUE(d.canAdd());
    });
    ASSERT_EQ(window.project().members.size(), before + 2);
    // Read before the undo and redo below, so the count covers the import alone.
    EXPECT_EQ(schedules, 1);
    EXPECT_EQ(window.project().members[before].name, "C1");
    // 4.5 under the header L1 (m) is stored as 4.5 x 100 = 450.
    EXPECT_EQ(window.project().members[before].texts.spans[0], "450");
    EXPECT_EQ(window.project().members[before + 1].name, "B1 (2)");
    EXPECT_EQ(window.undoStack()->count(), steps + 1);
    EXPECT_EQ(window.undoStack()->undoText(), "Import 2 members from beams.csv");
    window.undoStack()->undo();
    EXPECT_EQ(window.project(), exampleProject());
    window.undoStack()->redo();
    EXPECT_EQ(window.project().members.size(), before + 2);
}

TEST_F(ImportWindow, RefusalsListedNothingAddedFolderRemembered)
{
    const QString path = sheet("bad.csv", "member,detail,L1,X1,X2,splice\nC1,9,400,30,30,100\nC2,1,4x,30,30,100\n");
    importWith(path, [](ImportDialog& d) {
        // Rows count the header as row 1, so the first member is row 2; detail is the second
        // column, hence B.
        EXPECT_EQ(d.problems(), (QStringList{"row 2, column B (detail): \"9\" is not a whole number from 1 to 6",
                                             "row 3, column C (L1): \"4x\" is not a length"}));
        EXPECT_FALSE(d.canAdd());
        EXPECT_FALSE(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        EXPECT_EQ(d.findChild<QTreeWidget*>()->topLevelItemCount(), 0);
    });
    EXPECT_EQ(window.project(), exampleProject());
    EXPECT_FALSE(window.document().isModified());

    // The next import starts where the last one was chosen.
    prompts.openName.clear();
    // With no file name no dialog opens, so the call needs no timer. The folder is remembered even
    // though the sheet was refused.
    window.importMembers();
    EXPECT_EQ(prompts.openDirectories.back(), QFileInfo(path).absolutePath());

    // A code page chosen in the dialog reads the names again.
    const QString latin = sheet("latin.csv",
                                "member,detail,L1,X1,X2,splice\n\xDE"
                                "1,1,400,30,30,100\n");
    importWith(latin, [](ImportDialog& d) {
        EXPECT_EQ(d.imported().members.at(0).name,
                  "\xC3\x9E"
                  "1");  // 1252: Þ
        EXPECT_EQ(d.warnings().size(), 1);
        // The single byte DE is Þ in 1252 and Ş in 1254, so the name shows which code page was
        // used.
        d.chooseEncoding(import::Encoding::cp1254);
        EXPECT_EQ(d.imported().members.at(0).name,
                  "\xC5\x9E"
                  "1");  // 1254: Ş
    });
    EXPECT_EQ(window.project().members.back().name,
              "\xC5\x9E"
              "1");
}

}  // namespace
}  // namespace vek::ui
