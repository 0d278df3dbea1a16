// The results of a solve off the screen: the cutting list to the clipboard, the
// drawing to a file, the printed page.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "details/solution_text.h"
#include "details/solution.h"
#include "details/bent/length_query.h"
#include "ui/frenchbarform.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;

namespace {

class Results : public ::testing::Test {
protected:
    RecordingPrompts prompts;
    FrenchBarForm form{prompts};
    QTemporaryDir dir;

    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QApplication::clipboard()->clear();
    }
    QAction* action(const QString& text)
    {
        for (QAction* a : child<QWidget>(&form, "PIC")->actions())
            if (a->text() == text) return a;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    bool enabled()
    {
        return action("Copy cutting list")->isEnabled() && action("Export drawing…")->isEnabled() &&
               action("Print…")->isEnabled();
    }
    bool disabled()
    {
        return !action("Copy cutting list")->isEnabled() && !action("Export drawing…")->isEnabled() &&
               !action("Print…")->isEnabled();
    }
};

}  // namespace

TEST_F(Results, OnlyASolveOnTheDrawingCanBeCopiedExportedOrPrinted)
{
    EXPECT_TRUE(disabled());
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(prompts.suggestedNames.isEmpty());
    EXPECT_EQ(prompts.previews, 0);
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());

    click(&form, "case4comnd1");
    EXPECT_TRUE(enabled());
    click(&form, "CLScomnd");
    EXPECT_TRUE(disabled());
    click(&form, "case2comnd1");
    EXPECT_TRUE(enabled());
    child<QTabWidget>(&form, "SSTab")->setCurrentIndex(4);
    EXPECT_TRUE(disabled());
    setText(&form, "L1Text5", "");
    click(&form, "case1comnd2");  // refused
    EXPECT_TRUE(disabled());
}

TEST_F(Results, CopiedCuttingListIsTheSolvesTable)
{
    click(&form, "case5comnd1");  // three spans, detail 5
    QTest::keyClick(child<QLineEdit>(&form, "L2Text3"), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString text = QApplication::clipboard()->text();
    const SolveResult r = solveBeam(BeamTexts::defaults(3), 5, false);
    EXPECT_EQ(text.toStdString(), cuttingListTabs(*r.solution));

    // Columns a spreadsheet splits: bar, real, cut; every bar and every bay's bent bar.
    const QStringList rows = text.trimmed().split('\n');
    ASSERT_EQ(rows.size(), 1 + static_cast<int>(r.solution->bars.size()) + 3);
    EXPECT_EQ(rows[0], "bar\treal\tcut");
    EXPECT_EQ(rows[1], "bottom bar, bay 1\t510\t510");
    EXPECT_EQ(rows.back(), QString("bent bar, bay 3\t%1\t%2")
                               .arg(*bentBarTotal(*r.solution->bent, 3, true))
                               .arg(*bentBarTotal(*r.solution->bent, 3, false)));
    for (const QString& row : rows) EXPECT_EQ(row.count('\t'), 2) << row.toStdString();
}

TEST_F(Results, ExportWritesTheChosenKindOrSaysWhyNot)
{
    click(&form, "case4comnd1");
    prompts.fileName = dir.filePath("beam.svg");
    // Ctrl+E reaches the window even from a text box, which would keep it as End.
    child<QLineEdit>(&form, "L1Text3")->setFocus();
    QTest::keyClick(child<QLineEdit>(&form, "L1Text3"), Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(prompts.suggestedNames, QStringList{"vek-detail4-3span.pdf"});
    QFile svg(prompts.fileName);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));

    for (const char* name : {"beam.pdf", "beam.png", "beam.dxf"}) {
        prompts.fileName = dir.filePath(name);
        action("Export drawing…")->trigger();
        EXPECT_GT(QFile(prompts.fileName).size(), 1000) << name;
    }
    EXPECT_TRUE(prompts.asked.empty());

    prompts.fileName = dir.filePath("beam.txt");
    action("Export drawing…")->trigger();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].text.contains(".svg, .pdf, .png or .dxf"));
    EXPECT_FALSE(QFile::exists(prompts.fileName));

    prompts.fileName = dir.filePath("missing/beam.pdf");
    action("Export drawing…")->trigger();
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_TRUE(prompts.asked[1].text.startsWith("Cannot write " + prompts.fileName));

    // A file that is there is replaced only when the user says Yes.
    prompts.fileName = dir.filePath("beam.svg");
    QFile::resize(prompts.fileName, 10);
    prompts.answer = false;
    action("Export drawing…")->trigger();
    ASSERT_EQ(prompts.asked.size(), 3u);
    EXPECT_TRUE(prompts.asked[2].yesNo);
    EXPECT_TRUE(prompts.asked[2].text.startsWith("beam.svg already exists")) << prompts.asked[2].text.toStdString();
    EXPECT_EQ(QFileInfo(prompts.fileName).size(), 10);
    prompts.answer = true;
    action("Export drawing…")->trigger();
    EXPECT_GT(QFileInfo(prompts.fileName).size(), 1000);
    // No to Replace? is the file dialog again, at the name typed; the next name is written.
    QFile::resize(prompts.fileName, 10);
    prompts.suggestedNames.clear();
    prompts.fileNames = {prompts.fileName, dir.filePath("other.svg")};
    prompts.answers = {false};
    action("Export drawing…")->trigger();
    ASSERT_EQ(prompts.suggestedNames.size(), 2) << "No ended the export";
    EXPECT_EQ(prompts.suggestedNames[1], prompts.fileName);
    EXPECT_EQ(QFileInfo(prompts.fileName).size(), 10) << "the file kept";
    EXPECT_GT(QFileInfo(dir.filePath("other.svg")).size(), 1000);
    prompts.asked.pop_back();
    EXPECT_EQ(prompts.asked[1].icon, Prompt::Icon::warning) << "a refusal warns";

    prompts.fileName.clear();  // Cancel
    action("Export drawing…")->trigger();
    EXPECT_EQ(prompts.asked.size(), 4u);
    EXPECT_FALSE(form.drawing().empty()) << "nothing else changes";
}

TEST_F(Results, PrintShowsThePageWithItsTitle)
{
    click(&form, "case6comnd1");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    prompts.printer = &printer;
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(prompts.previews, 1);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    QProcess p;
    p.start("pdftotext", {dir.filePath("printed.pdf"), "-"});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Vek: detail 6, 3 spans, ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bay 3"));
}

TEST_F(Results, TheRightButtonOpensTheMenuWithoutDraggingTheDrawing)
{
    click(&form, "case4comnd1");
    auto* pic = child<QWidget>(&form, "PIC");
    EXPECT_EQ(pic->contextMenuPolicy(), Qt::ActionsContextMenu);
    QTest::mousePress(pic, Qt::RightButton, {}, QPoint(400, 100));
    EXPECT_FALSE(form.canvas().dragging());
    QTest::mouseRelease(pic, Qt::RightButton, {}, QPoint(400, 100));
    QTest::mousePress(pic, Qt::LeftButton, {}, QPoint(400, 100));
    EXPECT_TRUE(form.canvas().dragging());
    QTest::mouseRelease(pic, Qt::LeftButton, {}, QPoint(400, 100));
    EXPECT_FALSE(form.canvas().dragging());
}
