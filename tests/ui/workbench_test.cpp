// The schedule window as a workbench at 1024 x 768 (and at scale 1.5): every
// number whole, the member editor within its pane, the print preview's keys,
// the messages and the member list's keys, and a beam edited where it is listed.
#include <QAction>
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QStyleOptionViewItem>
#include <climits>
#include <QMessageBox>
#include <QTableWidget>
#include <QFileInfo>
#include <QSet>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <map>
#include <set>

#include "random_floor.h"
#include "render/text_recorder.h"
#include "project/yard.h"
#include "app/vek_app.h"
#include "ui/frenchbarform.h"
#include "ui/member_editor.h"
#include "ui/project_document.h"
#include "ui/schedulefrm.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;
using vek::test::TextRecorder;

namespace {

class NoLauncher : public app::Launcher {
public:
    QString find(const QString&) const override { return {}; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

// A screen of 1024 x 768 at the scale the test runs at (QT_SCALE_FACTOR): the
// window's size there.
QSize screenSize()
{
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1;
    return QSize(1024, 768) / (scale > 0 ? scale : 1);
}

class Workbench : public ::testing::Test {
protected:
    RecordingPrompts prompts;
    NoLauncher launcher;
    app::VekApp shell{prompts, launcher, [] {}};
    QTemporaryDir dir;

    void SetUp() override
    {
        QSettings("Vek", "Vek").remove("scheduleWindow");
        shell.start();
        shell.splashExpired();
    }
    FrenchBarForm& calculator() { return *shell.calculator(); }
    ScheduleForm& window()
    {
        EXPECT_TRUE(shell.scheduleWindow());
        return *shell.scheduleWindow();
    }
    bool waitForPlan()
    {
        return QTest::qWaitFor([this] { return window().planReady(); }, 20000);
    }
    // `p` opened in the schedule window (the calculator's beam added first, so
    // that the window is there), shown at 1024 x 768 and planned.
    void openProject(const Project& p)
    {
        const QString path = dir.filePath("floor.vek");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(writeProject(p)));
        f.close();
        calculator().showBeam(BeamTexts::defaults(1), 1);
        for (QAction* a : child<QWidget>(&calculator(), "PIC")->actions())
            if (a->text() == "Add to schedule") a->trigger();
        ASSERT_TRUE(window().openFile(path));
        ASSERT_TRUE(waitForPlan());
        QApplication::processEvents();
    }
};

// A PDF of `pages` pages of A4, each saying its number: upright, and across
// from page `across` on (as the schedule's elevation pages are).
QByteArray pagesPdf(int pages, int across)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72);
        QPainter p(&pdf);
        for (int i = 1; i <= pages; ++i) {
            if (i == across) pdf.setPageOrientation(QPageLayout::Landscape);
            if (i > 1) pdf.newPage();
            p.drawText(100, 100, QString("page %1").arg(i));
        }
    }
    return bytes;
}

// Runs `look` on the print preview of `pdf` while it is open, then closes it.
void inPreview(QWidget* parent, const QByteArray& pdf, const std::function<void(QWidget*)>& look, int* printed)
{
    bool looked = false;
    QTimer::singleShot(200, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        look(dialog);
        looked = true;
        dialog->close();
    });
    MessageBoxPrompts().documentPreview(parent, pdf, [printed](QPrinter&) { ++*printed; });
    EXPECT_TRUE(looked);
}

// The keys of every action and shortcut in `w` that a key press in it reaches:
// each key, with what it does.
std::multimap<QString, QString> keysOf(const QWidget* w)
{
    std::multimap<QString, QString> keys;
    for (const QAction* a : w->findChildren<QAction*>()) {
        if (a->shortcutContext() == Qt::WidgetShortcut) continue;
        for (const QKeySequence& k : a->shortcuts())
            keys.emplace(k.toString(QKeySequence::PortableText), a->text().isEmpty() ? a->objectName() : a->text());
    }
    for (const QShortcut* s : w->findChildren<QShortcut*>())
        if (s->context() != Qt::WidgetShortcut)
            for (const QKeySequence& k : s->keys())
                keys.emplace(k.toString(QKeySequence::PortableText), s->objectName());
    return keys;
}

void expectNoKeyTwice(const QWidget* w, const char* where)
{
    const std::multimap<QString, QString> keys = keysOf(w);
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (keys.count(it->first) > 1)
            ADD_FAILURE() << where << ": " << it->first.toStdString() << " is " << it->second.toStdString()
                          << " and more";
}

}  // namespace

// Return in the page box goes to the page and prints nothing; Ctrl++ and
// Ctrl+- zoom (each key one action's, so none is ambiguous); a zoom keeps the
// page shown in view.
TEST_F(Workbench, ThePreviewsKeysGoToThePageAndZoomWhereItIs)
{
    openProject(vek::test::regularFloor(2, 2));
    window().resize(screenSize());
    window().show();
    const QByteArray pdf = pagesPdf(30, 16);
    int printed = 0;
    inPreview(
        &window(), pdf,
        [&](QWidget* dialog) {
            expectNoKeyTwice(dialog, "print preview");
            auto* page = child<QSpinBox>(dialog, "previewPage");
            auto* view = child<QAbstractScrollArea>(dialog, "previewPages");
            auto* zoom = child<QLabel>(dialog, "previewZoom");
            ASSERT_TRUE(page && view && zoom);
            page->setFocus();
            page->selectAll();
            QTest::keyClicks(page, "10");
            // A print dialog that Return opened is said and closed.
            bool printAsked = false;
            QTimer::singleShot(300, [&printAsked, dialog] {
                if (QWidget* over = QApplication::activeModalWidget(); over && over != dialog) {
                    printAsked = true;
                    over->close();
                }
            });
            QTest::keyClick(page, Qt::Key_Return);
            QTest::qWait(400);
            EXPECT_FALSE(printAsked) << "Return went on to Print";
            QApplication::processEvents();
            EXPECT_EQ(page->value(), 10);
            EXPECT_TRUE(dialog->isVisible()) << "Return went on to Print";
            // The page in view, as the view itself says it in the page box.
            const auto pageShown = [page] { return page->value(); };
            EXPECT_EQ(pageShown(), 10);
            for (const auto& [key, zoomed] : {std::pair{Qt::Key_Plus, true}, {Qt::Key_Minus, false}}) {
                const QString before = zoom->text();
                QTest::keyClick(view->viewport(), key, Qt::ControlModifier);
                QApplication::processEvents();
                EXPECT_NE(zoom->text().toStdString(), before.toStdString())
                    << (zoomed ? "Ctrl++" : "Ctrl+-") << " did not zoom";
                EXPECT_EQ(pageShown(), 10) << (zoomed ? "zoomed in" : "zoomed out");
            }
            for (const char* fit : {"fitPage", "zoomIn", "zoomIn", "fitWidth"}) {
                dialog->findChild<QAction*>(fit)->trigger();
                QApplication::processEvents();
                EXPECT_EQ(pageShown(), 10) << fit;
            }
        },
        &printed);
    EXPECT_EQ(printed, 0);
}

// No key of the schedule window, nor of its Properties dialog, does two things.
TEST_F(Workbench, NoKeyOfTheScheduleWindowIsAmbiguous)
{
    openProject(vek::test::regularFloor(4, 3));
    window().resize(screenSize());
    window().show();
    expectNoKeyTwice(&window(), "schedule window");
    window().showProperties();
    QApplication::processEvents();
    QWidget* properties = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &window() && w->parentWidget() == &window()) properties = w;
    ASSERT_TRUE(properties);
    expectNoKeyTwice(properties, "properties");
    properties->close();
}

// A refusal carries the warning icon; the loose bar's diameter is chosen from
// the bar sizes; No to Replace? asks for another name; the unsaved-changes
// question has a letter on every button.
TEST_F(Workbench, MessagesWarnAndEveryAnswerHasItsKey)
{
    openProject(exampleProject());
    window().resize(screenSize());
    window().show();
    prompts.asked.clear();
    auto* name = child<QLineEdit>(&window(), "memberName");
    window().selectMember(1);
    name->setText("B1");
    emit name->editingFinished();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].icon, Prompt::Icon::warning) << prompts.asked[0].text.toStdString();

    // The loose bar's diameter: a list of the bar sizes.
    auto* loose = child<QTableWidget>(&window(), "looseBars");
    child<QTabWidget>(&window(), "scheduleTabs")->setCurrentIndex(2);
    loose->setCurrentCell(0, 1);
    loose->editItem(loose->item(0, 1));
    auto* choice = loose->findChild<QComboBox*>();
    ASSERT_TRUE(choice) << "the diameter is typed, not chosen";
    ASSERT_EQ(choice->count(), static_cast<int>(kBarDiameters.size()));
    EXPECT_EQ(choice->currentData().toInt(), window().project().looseBars[0].diameter);
    EXPECT_EQ(choice->itemText(0), "Ø6");
    choice->setCurrentIndex(choice->findData(20));
    QTest::keyClick(choice, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(window().project().looseBars[0].diameter, 20);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the editor closed is gone
    loose->editItem(loose->item(0, 1));
    choice = loose->findChild<QComboBox*>();
    ASSERT_TRUE(choice);
    choice->setCurrentIndex(choice->findData(25));  // picked from its list
    emit choice->activated(choice->currentIndex());
    QApplication::processEvents();
    EXPECT_EQ(window().project().looseBars[0].diameter, 25);

    // No to Replace? is the file dialog again, at the name typed; the next name is saved.
    const QString taken = dir.filePath("taken.vek"), other = dir.filePath("other.vek");
    QFile(taken).open(QIODevice::WriteOnly);
    prompts.suggestedNames.clear();
    prompts.fileNames = {taken, other};
    prompts.answers = {false};
    EXPECT_TRUE(window().saveAsChosen());
    ASSERT_EQ(prompts.suggestedNames.size(), 2u) << "No ended the save";
    EXPECT_EQ(prompts.suggestedNames[1], taken);
    EXPECT_EQ(window().filePath(), other);
    EXPECT_EQ(QFileInfo(taken).size(), 0) << "the file kept";

    // Save, Discard and Cancel each by a letter of its own.
    bool looked = false;
    QTimer::singleShot(100, [&looked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QSet<QChar> letters;
        for (QAbstractButton* b : box->buttons()) {
            const int amp = b->text().indexOf('&');
            EXPECT_GE(amp, 0) << b->text().toStdString() << " has no letter";
            if (amp >= 0) letters.insert(b->text()[amp + 1].toLower());
        }
        EXPECT_EQ(letters.size(), 3);
        looked = true;
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(MessageBoxPrompts().unsavedChanges(&window(), "B1 changed"), Prompts::Unsaved::cancel);
    EXPECT_TRUE(looked);
}

// In the member list Home and End go to the first and last member, typing
// finds a name from the top, and the member chosen stays in view when sorted;
// its count of members is headed as the editor names it.
TEST_F(Workbench, TheMemberListsKeysGoWhereTheySay)
{
    openProject(vek::test::regularFloor(80, 3));
    window().resize(screenSize());
    window().show();
    QApplication::processEvents();
    auto* list = child<QTableView>(&window(), "members");
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), "Members");
    const auto current = [this] {
        return window().project().members[static_cast<std::size_t>(window().selectedMember())].name;
    };
    window().selectMember(9);
    list->setFocus();
    list->setCurrentIndex(list->currentIndex().siblingAtColumn(2));
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(current(), "B80");
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(current(), "B1");
    window().selectMember(9);
    ASSERT_EQ(current(), "B10");
    QTest::keyClicks(list, "B7");
    EXPECT_EQ(current(), "B7") << "searched on from B10";
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(list, "b6");
    EXPECT_EQ(current(), "B6");

    window().selectMember(77);
    QApplication::processEvents();
    for (int column : {2, 1, 4}) {
        list->sortByColumn(column, Qt::DescendingOrder);
        QApplication::processEvents();
        const QRect row = list->visualRect(list->selectionModel()->selectedRows().front());
        EXPECT_TRUE(row.top() >= 0 && row.bottom() < list->viewport()->height())
            << "sorted by column " << column << ", B78 is out of view";
        EXPECT_EQ(current(), "B78");
    }
}

namespace {

// A floor of 200 members whose bars go past four digits: a loose bar of 20000,
// 1667 stock bars of one pattern; B1 has links with every box in use.
Project bigFloor()
{
    Project p = vek::test::regularFloor(200, 9);
    Member& m = p.members[0];
    m.texts.depth = "60";
    m.links = exampleProject().members[0].links;
    m.links->legs = 4;
    m.links->innerWidth = 12;
    m.links->endZone = LinkZone{100, 10};
    for (std::size_t i = 0; i < p.members.size(); i += 7) p.members[i].count = 999;
    p.looseBars.push_back({"L1", 8, 20000, 100});
    return p;
}

// Whether each text `recorded` lies wholly inside `box`, naming those that do not.
void expectInside(const std::vector<TextRecorder::Item>& recorded, const QRectF& box, const char* where)
{
    for (const TextRecorder::Item& item : recorded)
        EXPECT_TRUE(box.contains(item.box)) << where << ": \"" << item.text.toStdString() << "\" is cut";
}

// Every cell of `table` (but column `skip`) as wide as its text, as its delegate measures it.
void expectWhole(const QTableView* table, const char* where, int skip)
{
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.font = table->font();
    option.features = QStyleOptionViewItem::HasDisplay;
    const QAbstractItemModel* rows = table->model();
    for (int c = 0; c < rows->columnCount(); ++c) {
        if (c == skip || table->isColumnHidden(c)) continue;
        const QString heading = rows->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < rows->rowCount(); ++r) {
            const QModelIndex at = rows->index(r, c);
            if (table->itemDelegate()->sizeHint(option, at).width() > table->columnWidth(c)) {
                ADD_FAILURE() << where << ", " << heading.toStdString() << ": \"" << at.data().toString().toStdString()
                              << "\" is cut in " << table->columnWidth(c) << " px";
                break;
            }
        }
    }
}

void placeMembers(ScheduleForm& w, bool beside)
{
    QAction* a = w.findChild<QAction*>("membersBeside");
    if (a->isChecked() != beside) a->trigger();
    QApplication::processEvents();
}

}  // namespace

// The member editor at 1024 x 768, beside the tabs or above them: every box of
// the Links group and every button within the pane, none squeezed, with no
// scrolling sideways.
TEST_F(Workbench, TheMemberEditorFitsItsPaneInBothLayouts)
{
    openProject(bigFloor());
    window().resize(screenSize());
    window().show();
    window().selectMember(0);
    auto* editor = child<QWidget>(&window(), "memberEditor");
    auto* scroll = qobject_cast<QScrollArea*>(editor->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    // Both layouts on the screen of 1024 x 768; at a larger scale the one the window takes there.
    const bool scaled = screenSize() != QSize(1024, 768);
    if (scaled && window().screen()->availableGeometry().size() == screenSize()) {
        EXPECT_FALSE(window().findChild<QAction*>("membersBeside")->isChecked()) << "too narrow for the members beside";
    }
    for (const bool beside : {true, false}) {
        if (scaled && beside) continue;
        placeMembers(window(), beside);
        QApplication::processEvents();
        const char* where = beside ? "beside" : "above";
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << where << ": the editor scrolls sideways";
        QList<QWidget*> boxes = child<QWidget>(&window(), "links")->findChildren<QWidget*>();
        for (const char* b : {"showInCalculator", "updateFromCalculator", "duplicateMember", "removeMember"})
            boxes.push_back(child<QWidget>(&window(), b));
        boxes += child<QWidget>(&window(), "beam")->findChildren<QWidget*>();
        int looked = 0;
        for (QWidget* w : boxes) {
            if (!qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QComboBox*>(w) &&
                !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w) && !qobject_cast<QLineEdit*>(w))
                continue;
            if (!w->isVisibleTo(&window()) || qobject_cast<QAbstractButton*>(w->parentWidget())) continue;
            ++looked;
            const QString name = w->objectName().isEmpty() ? w->property("text").toString() : w->objectName();
            const QRect at(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(at.left() >= 0 && at.right() < scroll->viewport()->width())
                << where << ": " << name.toStdString() << " at " << at.left() << ".." << at.right() << " of "
                << scroll->viewport()->width();
            const int least = qobject_cast<QLabel*>(w) ? w->sizeHint().width() : w->minimumSizeHint().width();
            EXPECT_GE(w->width(), least) << where << ": " << name.toStdString() << " squeezed";
        }
        EXPECT_GT(looked, 25) << where;
    }
}

// No number in the window is cut: every cell of the schedule's table is as wide
// as its text, the totals' too, and every count of the stock plan is drawn
// whole, an edit's wider numbers too; the shape column takes the width to
// spare. At 1024 x 768, and at scale 1.5 (QT_SCALE_FACTOR, a ctest of its own).
TEST_F(Workbench, EveryNumberIsWholeAndTheShapeTakesTheSpareWidth)
{
    openProject(bigFloor());
    window().resize(screenSize());
    window().show();
    QApplication::processEvents();
    auto* table = child<QTableView>(&window(), "scheduleTable");
    const QAbstractItemModel* rows = table->model();
    ASSERT_GT(rows->rowCount(), 1000);
    int shape = -1;
    for (int c = 0; c < rows->columnCount(); ++c)
        if (rows->headerData(c, Qt::Horizontal).toString() == "shape") shape = c;
    expectWhole(table, "schedule", shape);
    expectWhole(child<QTableView>(&window(), "totals"), "totals", -1);
    // A member counted many more times: its wider numbers whole too.
    window().selectMember(1);
    auto* count = child<QSpinBox>(&window(), "memberCount");
    count->setValue(count->maximum());
    ASSERT_TRUE(waitForPlan());
    QApplication::processEvents();
    expectWhole(table, "schedule, edited", shape);
    expectWhole(child<QTableView>(&window(), "totals"), "totals, edited", -1);

    // Maximised on a wide screen the width to spare is the shape's, not the mass's.
    ASSERT_GE(shape, 0);
    const int mass = rows->columnCount() - 1;
    const int massWidth = table->columnWidth(mass);
    window().resize(1920, 1080);
    QApplication::processEvents();
    int sum = 0;
    for (int c = 0; c < rows->columnCount(); ++c) sum += table->columnWidth(c);
    EXPECT_EQ(table->columnWidth(mass), massWidth) << "the mass column took the width";
    EXPECT_GE(sum, table->viewport()->width() - 1) << "the table leaves the width unused";
    window().resize(screenSize());
    QApplication::processEvents();

    // The stock plan's counts: "1667 ×" whole, not ".667 ×".
    child<QTabWidget>(&window(), "scheduleTabs")->setCurrentIndex(1);
    QApplication::processEvents();
    auto* plan = child<QWidget>(&window(), "planView");
    TextRecorder drawn;
    plan->render(&drawn);
    bool fourDigits = false;
    for (const TextRecorder::Item& item : drawn.items)
        fourDigits = fourDigits || item.text.contains(QRegularExpression("^\\d{4,} ×"));
    EXPECT_TRUE(fourDigits) << "the plan shows a count of four digits";
    expectInside(drawn.items, QRectF(plan->rect()), "stock plan");
}

// The schedule window opens within its screen, whatever the screen and scale.
TEST_F(Workbench, TheWindowOpensWithinItsScreen)
{
    calculator().showBeam(BeamTexts::defaults(2), 4);
    for (QAction* a : child<QWidget>(&calculator(), "PIC")->actions())
        if (a->text() == "Add to schedule") a->trigger();
    ASSERT_TRUE(window().isVisible());
    QApplication::processEvents();
    const QRect screen = window().screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window().frameGeometry()))
        << "the window " << window().frameGeometry().width() << " x " << window().frameGeometry().height() << " at "
        << window().frameGeometry().left() << ", " << window().frameGeometry().top() << " on a screen of "
        << screen.width() << " x " << screen.height();
    EXPECT_LE(window().minimumSizeHint().boundedTo(window().minimumSize()).width(), screen.width());
}

// The member editor edits the beam where it is listed: a span, a support, the
// splice and the depth each a box of its own, each change one named step; a
// text that is not a plain number of cm is refused with the box as it was.
// Member › Update from calculator takes the calculator's beam.
TEST_F(Workbench, ABeamIsEditedWhereItIsListed)
{
    openProject(exampleProject());
    window().resize(screenSize());
    window().show();
    window().selectMember(1);  // B2: detail 1, spans 450, 500, 450
    QUndoStack& undo = *window().undoStack();
    const auto type = [this](const char* box, const QString& text) {
        auto* e = child<QLineEdit>(&window(), box);
        EXPECT_TRUE(e && e->isVisibleTo(&window())) << box;
        if (!e) return;
        e->setText(text);
        emit e->editingFinished();
        QApplication::processEvents();
    };
    const int rowsBefore = static_cast<int>(window().schedule()->rows.size());
    const std::vector<int> before = [this] {
        std::vector<int> l;
        for (const ScheduleRow& r : window().schedule()->rows)
            if (r.member == "B2") l.push_back(r.length);
        return l;
    }();
    EXPECT_FALSE(child<QWidget>(&window(), "beamSpan4")->isVisibleTo(&window())) << "B2 has three spans";
    EXPECT_FALSE(child<QWidget>(&window(), "beamDepth")->isVisibleTo(&window())) << "detail 1 reads no depth";
    type("beamSpan2", " 512.5 ");
    EXPECT_EQ(window().project().members[1].texts.spans, (std::vector<std::string>{"450", "512.5", "450"}));
    EXPECT_EQ(undo.undoText(), "Set B2 span L2 to 512.5 cm");
    std::vector<int> after;
    for (const ScheduleRow& r : window().schedule()->rows)
        if (r.member == "B2") after.push_back(r.length);
    EXPECT_NE(after, before) << "rescheduled at once";
    EXPECT_EQ(static_cast<int>(window().schedule()->rows.size()), rowsBefore);

    const int steps = undo.count();
    prompts.asked.clear();
    for (const char* typed : {"4x", "-5", "1e3", "", "0", "200000", "5 00", "=1+2", "12.5.1"}) {
        type("beamSpan2", typed);
        EXPECT_EQ(window().project().members[1].texts.spans[1], "512.5") << typed;
        EXPECT_EQ(child<QLineEdit>(&window(), "beamSpan2")->text(), "512.5") << typed << ": the box as it was";
    }
    EXPECT_EQ(undo.count(), steps);
    ASSERT_EQ(prompts.asked.size(), 9u);
    EXPECT_TRUE(prompts.asked[0].text.startsWith("The span L2 of B2 is a plain number of cm"))
        << prompts.asked[0].text.toStdString();
    EXPECT_EQ(prompts.asked[0].icon, Prompt::Icon::warning);

    type("beamSupport1", "45");
    type("beamSplice", "0");
    EXPECT_EQ(window().project().members[1].texts.supports[0], "45");
    EXPECT_EQ(window().project().members[1].texts.splice, "0");
    EXPECT_EQ(undo.count(), steps + 2) << "a step each";
    undo.undo();
    EXPECT_EQ(window().project().members[1].texts.splice, "100");
    EXPECT_EQ(window().project().members[1].texts.supports[0], "45");
    EXPECT_EQ(child<QLineEdit>(&window(), "beamSplice")->text(), "100") << "the box follows the undo";

    // B1 is bent: its depth bends its bars, a box of the beam's.
    window().selectMember(0);
    type("beamDepth", "65");
    EXPECT_EQ(window().project().members[0].texts.depth, "65");
    EXPECT_EQ(undo.undoText(), "Set B1 depth to 65 cm");

    // In a comma-decimal locale the locale's separator is taken too, and kept as a point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    type("beamSpan1", "412,5");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(window().project().members[0].texts.spans[0], "412.5");

    // Member › Update from calculator: the calculator's beam, after asking (it came from no member of these).
    calculator().showBeam(BeamTexts::defaults(3), 2);
    QApplication::processEvents();
    QAction* update = window().findChild<QAction*>("updateMemberFromCalculator");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->text(), "&Update from calculator");
    EXPECT_TRUE(window().menuBar()->actions()[2]->menu()->actions().contains(update)) << "in the Member menu";
    prompts.answers = {true};
    update->trigger();
    EXPECT_EQ(window().project().members[0].texts.spans, BeamTexts::defaults(3).spans);
    EXPECT_EQ(window().project().members[0].texts.supports, BeamTexts::defaults(3).supports);
    EXPECT_EQ(window().project().members[0].detail, 2);
}

// A member of a long name: at 1024 x 768 maximised the member and mark columns
// stay narrow, the long names elided and whole in their tooltips, and every
// number stays whole.
TEST_F(Workbench, ALongNameLeavesTheNumbersInView)
{
    Project p = bigFloor();
    const std::string name = "B-SEVEN-900 long beam over the north wall";
    p.members[1].name = name;
    openProject(p);
    window().resize(screenSize());
    window().show();
    window().showMaximized();
    QApplication::processEvents();
    auto* table = child<QTableView>(&window(), "scheduleTable");
    const QAbstractItemModel* rows = table->model();
    int shape = -1, member = -1, mark = -1;
    for (int c = 0; c < rows->columnCount(); ++c) {
        const QString heading = rows->headerData(c, Qt::Horizontal).toString();
        if (heading == "shape") shape = c;
        if (heading == "member") member = c;
        if (heading == "mark") mark = c;
    }
    ASSERT_GE(member, 0);
    ASSERT_GE(mark, 0);
    const int names = table->columnWidth(member) + table->columnWidth(mark);
    EXPECT_LE(names, table->fontMetrics().horizontalAdvance(QString::fromStdString(name)))
        << "the member and mark columns take " << names << " px";
    int looked = 0;
    for (int r = 0; r < rows->rowCount(); ++r)
        if (rows->index(r, member).data().toString().toStdString() == name) {
            ++looked;
            EXPECT_EQ(rows->index(r, mark).data(Qt::ToolTipRole).toString().toStdString().rfind(name, 0), 0u);
            EXPECT_EQ(rows->index(r, member).data(Qt::ToolTipRole).toString().toStdString(), name);
        }
    EXPECT_GT(looked, 0);
    // Numbers whole: every column but the shape's and the names'.
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.font = table->font();
    option.features = QStyleOptionViewItem::HasDisplay;
    for (int c = 0; c < rows->columnCount(); ++c) {
        if (c == shape || c == member || c == mark) continue;
        for (int r = 0; r < rows->rowCount(); ++r)
            if (table->itemDelegate()->sizeHint(option, rows->index(r, c)).width() > table->columnWidth(c)) {
                ADD_FAILURE() << rows->index(r, c).data().toString().toStdString() << " is cut";
                break;
            }
    }
}

// Where the plan's bars come from is said whole at 1024 x 768: a yard's long
// name wraps on a line of its own, never cut by the yard's buttons.
TEST_F(Workbench, TheYardsNameIsSaidWhole)
{
    openProject(exampleProject());
    window().resize(screenSize());
    window().show();
    Yard yard;
    std::set<int> diameters;
    for (const ScheduleRow& r : window().schedule()->rows) diameters.insert(r.diameter);
    for (int d : diameters) yard.bars.push_back({d, 1200, 500, false});
    const QString path = dir.filePath("remnants of the north block, level 2, kept since the March pour.vekyard");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(writeYard(yard)));
    f.close();
    const QString chosen = window().document().chooseYard(path);
    ASSERT_TRUE(chosen.isEmpty()) << chosen.toStdString();
    ASSERT_TRUE(waitForPlan());
    child<QTabWidget>(&window(), "scheduleTabs")->setCurrentIndex(1);
    QApplication::processEvents();
    auto* label = child<QLabel>(&window(), "yardFile");
    ASSERT_TRUE(label->text().endsWith("March pour.vekyard")) << label->text().toStdString();
    const QRect room = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(room, Qt::TextWordWrap, label->text());
    EXPECT_LE(needed.width(), room.width()) << "the yard's name is cut at its side";
    EXPECT_LE(needed.height(), room.height()) << "the yard's name is cut below";
    for (const char* button : {"chooseYard", "chooseYardServer", "takeFromYard", "undoTake"})
        EXPECT_FALSE(label->geometry().intersects(child<QWidget>(&window(), button)->geometry())) << button;
}
