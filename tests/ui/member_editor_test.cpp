// The member editor's Links group: a box for each value of the links, where it
// always stood, and each value typed one named step the member's links hold.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QUndoStack>

#include <set>

#include <nlohmann/json.hpp>

#include "ui/member_editor.h"
#include "ui/project_document.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;

namespace {

void type(QWidget* box, double value)
{
    if (auto* c = qobject_cast<QComboBox*>(box)) c->setCurrentIndex(c->findData(static_cast<int>(value)));
    if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) d->setValue(value);
    if (auto* i = qobject_cast<QSpinBox*>(box)) i->setValue(static_cast<int>(value));
}

// The member's links as the project file holds them.
nlohmann::json linksInFile(const ProjectDocument& doc)
{
    return nlohmann::json::parse(writeProject(doc.project()))["members"][0]["links"];
}

// B1 of the example with every value of the links in use: four legs, end zones.
Project allLinkValues()
{
    Project p = exampleProject();
    Links& l = *p.members[0].links;
    l.legs = 4;
    l.innerWidth = 12;
    l.endZone = LinkZone{100, 10};
    return p;
}

}  // namespace

TEST(MemberEditorLinks, EachBoxStandsWhereItWasAndSetsItsValueAsOneNamedStep)
{
    ProjectDocument doc;
    doc.reset(allLinkValues(), QString());
    MemberEditor editor(doc);
    editor.setMember(0);
    QString refused;
    QObject::connect(&editor, &MemberEditor::refused, [&](const QString& why) { refused = why; });
    const Member before = doc.project().members[0];

    const struct {
        const char* box;
        int row, column;    // in the group's three columns, where the pane is wide enough
        const char* label;  // the label before it, or the object standing there
        const char* key;    // its value in the file
        double typed;
        const char* step;
    } cases[] = {
        {"linksDiameter", 0, 0, "Bar", "diameter", 10, "Set B1 links to Ø10"},
        {"linksHook", 0, 1, "", "hook", 90, "Set B1 link hooks to 90°"},
        {"linksLegs", 0, 2, "", "legs", 2, "Set B1 links to 2 legs"},
        {"linksWidth", 1, 1, "Width", "width", 30.5, "Set B1 link width to 30.5 cm"},
        {"linksCover", 1, 2, "Cover", "cover", 2.5, "Set B1 link cover to 2.5 cm"},
        {"linksSpacing", 2, 0, "Spacing", "spacing", 17.5, "Set B1 link spacing to 17.5 cm"},
        {"linksFirstAt", 2, 1, "First at", "firstAt", 7.5, "Set B1 first link at 7.5 cm"},
        {"linksInnerWidth", 2, 2, "Inner", "innerWidth", 12.5, "Set B1 inner link width to 12.5 cm"},
        {"linksZoneLength", 3, 0, "linksZone", "endZone.length", 80, "Set B1 end zones to 80 cm"},
        {"linksZoneSpacing", 3, 1, "at", "endZone.spacing", 7.5, "Set B1 end zone spacing to 7.5 cm"},
        {"linksHookLength", 3, 2, "Hook end", "hookLength", 60, "Set B1 hook ends to 60 mm"},
    };
    EXPECT_EQ(std::size(cases), linkFields().size()) << "a box for each value of the links";
    auto* depth = child<QDoubleSpinBox>(&editor, "linksDepth");
    ASSERT_TRUE(depth);
    // Wide enough for the three columns: each box in its row and column, as the
    // rows and columns of the boxes' places on the screen count them.
    editor.resize(900, 700);
    editor.show();
    QApplication::processEvents();
    QWidget* grid = depth->parentWidget();
    std::set<int> tops, lefts;
    for (const auto& c : cases) {
        tops.insert(child(&editor, c.box)->geometry().top());
        lefts.insert(child(&editor, c.box)->geometry().left());
    }
    const auto indexIn = [](const std::set<int>& at, int v) {
        return static_cast<int>(std::distance(at.begin(), at.find(v)));
    };
    QUndoStack& undo = *doc.undoStack();
    for (const auto& c : cases) {
        QWidget* box = child(&editor, c.box);
        ASSERT_TRUE(box);
        EXPECT_EQ(std::pair(indexIn(tops, box->geometry().top()), indexIn(lefts, box->geometry().left())),
                  std::pair(c.row, c.column))
            << c.box;
        // The label before it: the nearest on its left in its row.
        const QWidget* left = nullptr;
        for (QWidget* w : grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect g = w->geometry();
            if (w->isVisible() && g.right() < box->geometry().left() && g.center().y() >= box->geometry().top() &&
                g.center().y() <= box->geometry().bottom() && (!left || g.left() > left->geometry().left()))
                left = w;
        }
        if (left && qobject_cast<const QLabel*>(left) == nullptr && qobject_cast<const QCheckBox*>(left) == nullptr)
            left = nullptr;  // a box of the column before
        const auto* label = qobject_cast<const QLabel*>(left);
        EXPECT_EQ(label ? label->text() : left ? left->objectName() : QString(), c.label) << c.box;

        type(box, c.typed);
        EXPECT_EQ(undo.undoText(), c.step);
        nlohmann::json value = linksInFile(doc);
        for (std::string_view key = c.key; !key.empty();) {
            const std::size_t dot = std::min(key.find('.'), key.size());
            value = value[std::string(key.substr(0, dot))];
            key.remove_prefix(std::min(dot + 1, key.size()));
        }
        EXPECT_EQ(value, nlohmann::json(c.typed)) << c.key;
        undo.undo();
        EXPECT_EQ(doc.project().members[0], before) << c.box;
        editor.setMember(0);
    }
    EXPECT_FALSE(linksInFile(doc).contains("hookLength")) << "the hook end starts at the least";
    EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();

    // A value the links cannot take is refused, naming its box as the group labels it.
    type(child(&editor, "linksHookLength"), 1000);
    EXPECT_EQ(doc.project().members[0], before);
    EXPECT_EQ(refused, "Hook end of B1's links: the hook legs of 1024 mm are longer than the link's side of 240 mm.");
    EXPECT_EQ(child<QSpinBox>(&editor, "linksHookLength")->value(), 0) << "the box shows the links as they are";
}
