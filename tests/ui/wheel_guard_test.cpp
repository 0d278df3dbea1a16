// The mouse wheel in the schedule window scrolls: over a spin box or combo box
// the user has not clicked or tabbed into it scrolls the pane and edits nothing.
#include <QAbstractSpinBox>
#include <QAction>
#include <QDialog>
#include <QFile>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWheelEvent>

#include "ui/frenchbarform.h"
#include "ui/project_document.h"
#include "ui/schedulefrm.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;

namespace {

// One notch of the wheel (down: negative) over the middle of `w`.
void turnWheel(QWidget* w, int notches)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

QString valueOf(const QWidget* box)
{
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(box)) return spin->text();
    return static_cast<const QComboBox*>(box)->currentText();
}

std::vector<QWidget*> boxesOf(const QWidget* w)
{
    std::vector<QWidget*> boxes;
    for (QAbstractSpinBox* b : w->findChildren<QAbstractSpinBox*>()) boxes.push_back(b);
    for (QComboBox* b : w->findChildren<QComboBox*>()) boxes.push_back(b);
    return boxes;
}

class Wheel : public ::testing::Test {
protected:
    RecordingPrompts prompts;
    QTemporaryDir dir;
    ScheduleForm form{prompts};

    // The layout is whatever the last window left (other test programs may be
    // changing it meanwhile): the tests set what they need themselves.
    void SetUp() override
    {
        const QString path = dir.filePath("floor.vek");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(writeProject(exampleProject())));
        f.close();
        ASSERT_TRUE(form.openFile(path));
        form.selectMember(0);  // B1: bars of three roles and links with end zones
        form.resize(1024, 768);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        auto* shown = child<QAction>(&form, "showMembersPanel");
        if (!shown->isChecked()) shown->trigger();
    }
    // Every box of `w` stays as it was under the wheel, both ways, and nothing is edited.
    void expectWheelEditsNothing(const QWidget* w)
    {
        const std::string project = writeProject(form.project());
        const int steps = form.undoStack()->count();
        const std::vector<QWidget*> boxes = boxesOf(w);
        ASSERT_FALSE(boxes.empty());
        for (QWidget* box : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            EXPECT_NE(box->focusPolicy(), Qt::WheelFocus) << "the wheel would give it the focus, and then the value";
            const QString before = valueOf(box);
            for (int notches : {1, -1, -1}) {
                turnWheel(box, notches);
                EXPECT_EQ(valueOf(box), before);
            }
        }
        EXPECT_EQ(writeProject(form.project()), project);
        EXPECT_EQ(form.undoStack()->count(), steps);
    }
};

}  // namespace

TEST_F(Wheel, TurnedOverTheMemberEditorItScrollsTheEditor)
{
    // The editor lower than its bars and links, beside the tabs or above them: it scrolls.
    auto* panel = child<QSplitter>(&form, "membersPanel");
    if (panel->orientation() == Qt::Vertical)
        panel->setSizes({400, 150});
    else
        child<QSplitter>(&form, "mainSplitter")->setSizes({150, 550});
    QScrollArea* pane = nullptr;
    for (QScrollArea* a : form.findChildren<QScrollArea*>())
        if (a->widget() == child<QWidget>(&form, "memberEditor")) pane = a;
    ASSERT_TRUE(pane);
    QTest::qWait(50);
    ASSERT_GT(pane->verticalScrollBar()->maximum(), 0);

    auto* bottom = child<QSpinBox>(&form, "bottomCount");
    turnWheel(bottom, -1);
    EXPECT_GT(pane->verticalScrollBar()->value(), 0) << "the editor scrolled";
    EXPECT_EQ(bottom->value(), 2);
    expectWheelEditsNothing(child<QWidget>(&form, "memberEditor"));
}

TEST_F(Wheel, NoBoxOfTheWindowOrItsDialogsTakesTheWheelUnlessClickedOrTabbedInto)
{
    expectWheelEditsNothing(&form);
    form.showProperties();
    auto* properties = child<QDialog>(&form, "projectProperties");
    ASSERT_TRUE(properties);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(properties));
    expectWheelEditsNothing(properties);
    properties->reject();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // Tabbed into, a box takes the wheel as it always did: one named step each.
    auto* links = child<QComboBox>(&form, "linksDiameter");
    links->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(links->hasFocus());
    const QString before = links->currentText();
    turnWheel(links, -1);
    EXPECT_NE(links->currentText(), before);
    EXPECT_EQ(form.undoStack()->text(form.undoStack()->index() - 1),
              QString("Set B1 links to %1").arg(links->currentText()));
    auto* count = child<QSpinBox>(&form, "memberCount");
    count->setFocus(Qt::TabFocusReason);
    turnWheel(count, 1);
    EXPECT_EQ(form.project().members[0].count, 3);
}

// The calculator is one of the program's original windows: its boxes are as they were.
TEST_F(Wheel, TheCalculatorsBoxesAreAsTheyWere)
{
    FrenchBarForm calculator(prompts);
    auto* bays = child<QComboBox>(&calculator, "lengthCmb");
    const Qt::FocusPolicy policy = bays->focusPolicy();
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    click(&calculator, "case4comnd1");
    EXPECT_EQ(bays->focusPolicy(), policy);
    ASSERT_GT(bays->count(), 1);
    bays->setCurrentIndex(0);
    turnWheel(bays, -1);
    EXPECT_EQ(bays->currentIndex(), 1);
}
