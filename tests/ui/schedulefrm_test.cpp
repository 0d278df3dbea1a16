// The schedule window: members from the calculator, edits that reschedule at
// once and undo, project files kept whole, and the program's other windows.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include "app/vek_app.h"
#include "files/file_size_limit.h"
#include "render/schedule_document.h"
#include "cli/schedule_cli.h"
#include "schedule/bending/bvbs.h"
#include "schedule/schedule_text.h"
#include "schedule/yard.h"
#include "schedule/yard_take.h"
#include "ui/frenchbarform.h"
#include "ui/project_document.h"
#include "ui/schedulefrm.h"
#include "ui_fixture.h"

using namespace vek;
using namespace vek::ui;
using namespace vek::ui::test;

namespace {

class NoLauncher : public app::Launcher {
public:
    QString find(const QString&) const override { return {}; }
    bool startDetached(const QString&, const QStringList&) override { return false; }
};

class ScheduleWindow : public ::testing::Test {
protected:
    RecordingPrompts prompts;
    NoLauncher launcher;
    int quits = 0;
    app::VekApp shell{prompts, launcher, [this] { ++quits; }};
    QTemporaryDir dir;

    void SetUp() override
    {
        shell.start();
        shell.splashExpired();
    }
    FrenchBarForm& calculator() { return *shell.calculator(); }
    ScheduleForm& window()
    {
        EXPECT_TRUE(shell.scheduleWindow());
        return *shell.scheduleWindow();
    }
    QAction* addToSchedule()
    {
        for (QAction* a : child<QWidget>(&calculator(), "PIC")->actions())
            if (a->text() == "Add to schedule") return a;
        return nullptr;
    }
    // Solves the default beam of `spans` spans as `detail` and adds it.
    void addBeam(int spans, int detail)
    {
        calculator().showBeam(BeamTexts::defaults(spans), detail);
        ASSERT_TRUE(addToSchedule()->isEnabled());
        addToSchedule()->trigger();
    }
    std::vector<int> lengthsOf(const std::string& member)
    {
        std::vector<int> lengths;
        for (const ScheduleRow& r : window().schedule()->rows)
            if (r.member == member) lengths.push_back(r.length);
        return lengths;
    }
    bool waitForPlan() { return QTest::qWaitFor([this] { return window().planReady(); }, 20000); }
};

}  // namespace

TEST_F(ScheduleWindow, TheBeamOnTheDrawingJoinsTheProject)
{
    ASSERT_TRUE(addToSchedule());
    EXPECT_FALSE(addToSchedule()->isEnabled()) << "nothing solved yet";
    EXPECT_EQ(addToSchedule()->shortcut(), QKeySequence("Ctrl+B"));
    addBeam(2, 4);
    ASSERT_TRUE(window().isVisible());
    EXPECT_TRUE(window().windowTitle().startsWith("Vek schedule — Untitled"));
    ASSERT_EQ(window().project().members.size(), 1u);
    const Member& m = window().project().members[0];
    EXPECT_EQ(m.name, "B1");
    EXPECT_EQ(m.detail, 4);
    EXPECT_EQ(m.texts, BeamTexts::defaults(2));
    // Bottom bars 510, span top bars 395, bent bars 741: the window's own lengths.
    EXPECT_EQ(lengthsOf("B1"), (std::vector<int>{510, 395, 741}));

    addBeam(3, 2);
    ASSERT_EQ(window().project().members.size(), 2u);
    EXPECT_EQ(window().project().members[1].name, "B2");
    EXPECT_EQ(window().selectedMember(), 1);
    EXPECT_TRUE(window().project().members[1].texts.depth.empty()) << "details 1 to 3 keep no depth";
    ASSERT_TRUE(waitForPlan());
    EXPECT_TRUE(window().schedule()->stockPlan);
}

TEST_F(ScheduleWindow, EditsRescheduleAtOnceAndUndo)
{
    addBeam(2, 4);
    const double mass = window().schedule()->mass;
    child<QSpinBox>(&window(), "memberCount")->setValue(3);
    EXPECT_EQ(window().project().members[0].count, 3);
    EXPECT_NEAR(window().schedule()->mass, 3 * mass, 1e-6);
    EXPECT_TRUE(window().isWindowModified());

    child<QSpinBox>(&window(), "bentCount")->setValue(0);
    EXPECT_EQ(lengthsOf("B1"), (std::vector<int>{510, 395})) << "a role of 0 bars is not scheduled";
    EXPECT_FALSE(child<QWidget>(&window(), "supportCount")->isVisibleTo(&window())) << "detail 4 has no support bars";

    window().undoStack()->undo();
    EXPECT_EQ(lengthsOf("B1"), (std::vector<int>{510, 395, 741}));
    window().undoStack()->undo();
    EXPECT_NEAR(window().schedule()->mass, mass, 1e-6);
    window().undoStack()->redo();
    EXPECT_EQ(window().project().members[0].count, 3);

    // A name another member has is refused and the name stays.
    addBeam(1, 1);
    auto* name = child<QLineEdit>(&window(), "memberName");
    name->setText("B1");
    emit name->editingFinished();
    EXPECT_EQ(window().project().members[1].name, "B2");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].text.contains("already a member named B1"));
}

TEST_F(ScheduleWindow, LinksGroupEditsAreUndoStepsAndBadValuesAreRefused)
{
    addBeam(2, 1);  // a straight-bar detail: no depth of its own
    const auto links = [this] {
        std::vector<const ScheduleRow*> rows;
        for (const ScheduleRow& r : window().schedule()->rows)
            if (r.role == RowRole::link) rows.push_back(&r);
        return rows;
    };
    auto* group = child<QGroupBox>(&window(), "links");
    EXPECT_FALSE(group->isChecked());
    EXPECT_TRUE(links().empty());
    QUndoStack* undo = window().undoStack();
    const int start = undo->count();

    group->setChecked(true);
    const Member& m = window().project().members[0];
    ASSERT_TRUE(m.links);
    EXPECT_EQ(m.texts.depth, "60") << "the links start from the calculator's depth";
    EXPECT_EQ(undo->undoText(), "Add links to B1");
    ASSERT_EQ(links().size(), 1u);
    EXPECT_EQ(links()[0]->links->perBay, (std::vector<long long>{21, 21}));  // 390 cm at most 20 apart

    // Edits of one field in a row make one step.
    child<QDoubleSpinBox>(&window(), "linksSpacing")->setValue(15);
    child<QDoubleSpinBox>(&window(), "linksSpacing")->setValue(16);
    EXPECT_EQ(undo->count(), start + 2);
    EXPECT_EQ(undo->undoText(), "Set B1 link spacing to 16 cm");
    EXPECT_EQ(links()[0]->links->perBay, (std::vector<long long>{26, 26}));
    child<QComboBox>(&window(), "linksLegs")->setCurrentIndex(1);
    EXPECT_EQ(window().project().members[0].links->innerWidth, 12) << "half the outer link";
    ASSERT_EQ(links().size(), 2u) << "the inner link is a mark of its own";
    EXPECT_NE(links()[0]->mark, links()[1]->mark);

    // A zone spacing above the spacing is refused, and the member stays.
    child<QCheckBox>(&window(), "linksZone")->setChecked(true);
    const Member zoned = window().project().members[0];
    ASSERT_TRUE(zoned.links->endZone);
    child<QDoubleSpinBox>(&window(), "linksZoneSpacing")->setValue(30);
    EXPECT_EQ(window().project().members[0], zoned);
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back().text,
              "End zone spacing of B1's links: 30 cm is more than the spacing (16 cm): the end zones hold the closer "
              "links.");
    EXPECT_EQ(child<QDoubleSpinBox>(&window(), "linksZoneSpacing")->value(), 10);

    undo->undo();  // the zones
    undo->undo();  // four legs
    undo->undo();  // the spacing
    EXPECT_EQ(links()[0]->links->perBay, (std::vector<long long>{21, 21}));
    EXPECT_EQ(child<QDoubleSpinBox>(&window(), "linksSpacing")->value(), 20);
    group->setChecked(false);
    EXPECT_TRUE(links().empty());
    EXPECT_FALSE(window().project().members[0].links);
    undo->undo();
    EXPECT_TRUE(group->isChecked());
    EXPECT_EQ(links().size(), 1u);
}

TEST_F(ScheduleWindow, FilesAreWrittenWholeAndReadAsTheCommandLineReadsThem)
{
    addBeam(2, 4);
    addBeam(3, 5);
    const QString path = dir.filePath("floor.vek");
    ASSERT_TRUE(window().saveAs(path));
    EXPECT_FALSE(window().isWindowModified());
    EXPECT_TRUE(window().windowTitle().startsWith("Vek schedule — floor.vek"));

    // The same schedule as vek-schedule gives for the file.
    ASSERT_TRUE(waitForPlan());
    std::ostringstream out, err;
    ASSERT_EQ(runSchedule({path.toStdString()}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), scheduleTable(*window().schedule()));

    // A failed save says why and leaves the previous file whole.
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    before.close();
    child<QSpinBox>(&window(), "memberCount")->setValue(5);
    EXPECT_FALSE(window().saveAs(dir.filePath("missing/floor.vek")));
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_TRUE(prompts.asked.back().text.startsWith("Cannot save "));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), saved);
    EXPECT_TRUE(window().isWindowModified());

    // So does a save over the file on a full disk, in a child process.
    const int full = vek::test::withFileSizeLimit(saved.size() / 2, [&] {
        if (window().saveAs(path)) return 1;
        if (!prompts.asked.back().text.startsWith("Cannot save " + path + ": File too large")) return 2;
        return window().isWindowModified() ? 0 : 3;
    });
    EXPECT_EQ(full, 0) << "1: reported as saved, 2: not said why, 3: the modified mark cleared";
    QFile unchanged(path);
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), saved);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"floor.vek"});

    // A file the reader refuses changes nothing.
    const Project kept = window().project();
    const QString broken = dir.filePath("broken.vek");
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("{\"format\": \"vek-project\", \"version\": 1, \"members\": [}");
    b.close();
    EXPECT_FALSE(window().openFile(broken));
    EXPECT_TRUE(prompts.asked.back().text.contains("line 1"));
    EXPECT_EQ(window().project(), kept);

    // So does what is no file at all, at once (a FIFO nobody writes would wait for ever).
    const QString fifo = dir.filePath("fifo.vek");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const auto& [path, what] : {std::pair{dir.path(), "a directory"}, std::pair{fifo, "a FIFO"},
                                     std::pair{QString("/dev/zero"), "a character device"}}) {
        EXPECT_FALSE(window().openFile(path));
        EXPECT_TRUE(prompts.asked.back().text.endsWith(QString("not a regular file (%1)").arg(what)))
            << prompts.asked.back().text.toStdString();
    }
    EXPECT_EQ(window().project(), kept);

    // Opening the saved file gives back what was saved.
    EXPECT_TRUE(window().openFile(path));
    EXPECT_EQ(window().project().members.size(), 2u);
    EXPECT_EQ(window().project().members[0].count, 1);
    EXPECT_FALSE(window().isWindowModified());
}

TEST_F(ScheduleWindow, ClosingWithChangesAsksSaveDiscardOrCancel)
{
    addBeam(2, 4);
    prompts.unsavedAnswer = Prompts::Unsaved::cancel;
    EXPECT_FALSE(window().close());
    EXPECT_TRUE(window().isVisible());
    ASSERT_EQ(prompts.unsavedAsked.size(), 1u);
    EXPECT_EQ(prompts.unsavedAsked[0], "Save the changes to Untitled?");

    // Quitting the program asks too, and Cancel keeps it running.
    prompts.answer = true;  // "Are you sure you want to exit?" Yes
    click(&calculator(), "endcomnd");
    EXPECT_EQ(quits, 0);

    prompts.unsavedAnswer = Prompts::Unsaved::save;
    prompts.fileName = dir.filePath("kept.vek");
    EXPECT_TRUE(window().close());
    EXPECT_TRUE(QFile::exists(prompts.fileName));

    addBeam(1, 1);
    prompts.unsavedAnswer = Prompts::Unsaved::discard;
    EXPECT_TRUE(window().close());
}

TEST_F(ScheduleWindow, MembersGoToTheCalculatorAndComeBack)
{
    addBeam(2, 4);
    BeamTexts other = BeamTexts::defaults(3);
    other.spans = {"350", "420", "380"};
    calculator().showBeam(other, 6);
    window().updateSelected(calculator().typedBeam().first, calculator().typedBeam().second);
    const Member& m = window().project().members[0];
    EXPECT_EQ(m.texts.spans, other.spans);
    EXPECT_EQ(m.detail, 6);

    calculator().showBeam(BeamTexts::defaults(1), 1);
    emit window().showInCalculatorRequested(m.texts, m.detail);
    EXPECT_TRUE(calculator().isVisible());
    ASSERT_TRUE(calculator().solved());
    EXPECT_EQ(calculator().solved()->detail, 6);
    EXPECT_EQ(calculator().solved()->spanCount, 3);
    EXPECT_EQ(child<QLineEdit>(&calculator(), "L2Text3")->text(), "420");
}

TEST_F(ScheduleWindow, StockLengthsAreWholeCentimetres)
{
    addBeam(2, 4);
    auto* stock = child<QLineEdit>(&window(), "stockLengths");
    stock->setText("1200, 600");
    emit stock->editingFinished();
    EXPECT_EQ(window().project().stock, (std::vector<int>{1200, 600}));
    stock->setText("12 m");
    emit stock->editingFinished();
    EXPECT_EQ(window().project().stock, (std::vector<int>{1200, 600}));
    EXPECT_EQ(stock->text(), "1200, 600");
    ASSERT_FALSE(prompts.asked.empty());
    // An empty entry is refused as the command line refuses it, not skipped.
    stock->setText("1500,,600");
    emit stock->editingFinished();
    EXPECT_EQ(window().project().stock, (std::vector<int>{1200, 600}));
    EXPECT_EQ(prompts.asked.back().text, "Stock lengths: entry 2 is empty.");
    ASSERT_TRUE(waitForPlan());
    ASSERT_TRUE(window().schedule()->stockPlan);
    EXPECT_FALSE(window().schedule()->stockPlan->empty());
}

// A name or mark the project file would refuse when read back is never taken:
// the project's name, a member's name, a loose bar's mark.
TEST_F(ScheduleWindow, NamesWithControlCharactersAreRefusedAndTheFileStaysReadable)
{
    addBeam(2, 4);
    const auto properties = [this]() -> QDialog* {
        for (QAction* a : window().findChildren<QAction*>())
            if (a->text() == "&Properties…") a->trigger();
        return window().findChild<QDialog*>("projectProperties");
    };
    const auto setName = [&](const QString& text) {
        QDialog* dialog = properties();
        EXPECT_TRUE(dialog);
        if (!dialog) return;
        child<QLineEdit>(dialog, "projectName")->setText(text);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const std::string before = window().project().name;
    for (const QString& text : {QString("Floor\t1"), QString("Floor\x1b[31m"), QString("Floor") + QChar(0x7f)}) {
        setName(text);
        EXPECT_EQ(window().project().name, before) << text.toStdString();
        ASSERT_FALSE(prompts.asked.empty());
        EXPECT_TRUE(prompts.asked.back().text.startsWith("The name holds the control character U+00"))
            << prompts.asked.back().text.toStdString();
    }
    setName("Floor 1");
    EXPECT_EQ(window().project().name, "Floor 1");

    auto* member = child<QLineEdit>(&window(), "memberName");
    member->setText("B\x01");
    emit member->editingFinished();
    EXPECT_EQ(window().project().members[0].name, "B1");
    EXPECT_EQ(prompts.asked.back().text,
              "The name holds the control character U+0001; names and marks are plain text.");

    click(&window(), "addLooseBar");
    auto* loose = child<QTableWidget>(&window(), "looseBars");
    ASSERT_EQ(loose->rowCount(), 1);
    const std::string mark = window().project().looseBars[0].mark;
    loose->item(0, 0)->setText("L\t9");
    EXPECT_EQ(window().project().looseBars[0].mark, mark);
    EXPECT_TRUE(prompts.asked.back().text.startsWith("The mark holds the control character U+0009"));

    const ProjectRead back = readProject(writeProject(window().project()));
    EXPECT_EQ(back.error, "");
}

// The Stock plan tab cuts from a yard file chosen there (remnants first, what
// the yard cannot hold named), goes back to the stock lengths, and takes the
// plan's bars from the yard file after asking.
TEST_F(ScheduleWindow, AChosenYardIsCutFromAndTakenFrom)
{
    addBeam(2, 4);
    std::set<int> diameters;
    for (const ScheduleRow& r : window().schedule()->rows) diameters.insert(r.diameter);
    // Per diameter one stock bar and one remnant: less than the beam needs.
    Yard yard;
    for (int d : diameters) {
        yard.bars.push_back({d, 1200, 1, false});
        yard.bars.push_back({d, 800, 1, true});
    }
    const QString path = dir.filePath("site.vekyard");
    const auto fileText = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(unreadable)");
    };
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(writeYard(yard)));
    }
    auto* take = child<QPushButton>(&window(), "takeFromYard");
    auto* summary = child<QLabel>(&window(), "planSummary");
    ASSERT_TRUE(waitForPlan());
    EXPECT_FALSE(take->isEnabled()) << "a plan from the stock lengths is not taken from a yard";

    prompts.openName = path;
    click(&window(), "chooseYard");
    ASSERT_TRUE(waitForPlan());
    EXPECT_TRUE(take->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(&window(), "stockLengths")->isEnabled());
    const Schedule planned = *window().schedule();
    bool remnant = false, shortage = false;
    for (const DiameterPlan& d : *planned.stockPlan) {
        for (const CutPattern& c : d.patterns) remnant = remnant || c.remnant;
        if (!d.shortage.empty()) {
            shortage = true;
            EXPECT_TRUE(summary->text().contains(QString::fromStdString(shortageText(d)))) << summary->text().toStdString();
        }
    }
    EXPECT_TRUE(remnant) << "the remnants are cut";
    EXPECT_TRUE(shortage) << "the yard cannot hold the beam";
    EXPECT_TRUE(summary->text().contains("cannot be cut from the yard"));
    EXPECT_EQ(writeProject(window().project()).find("yard"), std::string::npos) << "the yard is not the project's";

    // Asked No: the file stays. Asked Yes: the yard as taken, and the plan from it.
    prompts.answer = false;
    click(&window(), "takeFromYard");
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_TRUE(prompts.asked.back().text.contains(path));
    EXPECT_EQ(fileText(), writeYard(yard));
    prompts.answer = true;
    click(&window(), "takeFromYard");
    const Yard taken = *takeFromYard(yard, planned, window().project().keepOffcut, {}).yard;
    EXPECT_NE(taken.bars, yard.bars);
    const YardRead written = readYard(fileText());
    ASSERT_TRUE(written.yard) << written.error;
    EXPECT_EQ(written.yard->bars, taken.bars);
    ASSERT_EQ(written.yard->takes.size(), 1u);
    EXPECT_EQ(written.yard->takes[0].out, taken.takes[0].out);
    ASSERT_TRUE(waitForPlan());
    EXPECT_EQ(window().document().yard(), written.yard);

    // A failed write says so and changes nothing: the yard's place is now a folder.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    const std::size_t asked = prompts.asked.size();
    click(&window(), "takeFromYard");
    ASSERT_EQ(prompts.asked.size(), asked + 2);
    EXPECT_TRUE(prompts.asked.back().text.startsWith("Cannot write " + path)) << prompts.asked.back().text.toStdString();
    EXPECT_EQ(window().document().yard(), written.yard);
    EXPECT_TRUE(QFileInfo(path).isDir());

    click(&window(), "useStockLengths");
    ASSERT_TRUE(waitForPlan());
    EXPECT_FALSE(take->isEnabled());
    for (const DiameterPlan& d : *window().schedule()->stockPlan) {
        EXPECT_TRUE(d.shortage.empty());
        for (const CutPattern& c : d.patterns) EXPECT_FALSE(c.remnant);
    }
}

// A yard file the reader refuses is named with the place, and nothing changes.
// A bar longer than the yard's longest bar (the 510 cm bottom bars against
// 450 cm) is lapped against it, as vek-schedule laps it, and against the stock
// lengths again once they are back.
TEST_F(ScheduleWindow, BarsAreLappedAgainstTheLongestBarTheyAreCutFrom)
{
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    const auto lapped = [this] {
        const std::vector<ScheduleRow>& rows = window().schedule()->rows;
        return std::any_of(rows.begin(), rows.end(), [](const ScheduleRow& r) { return r.lap.has_value(); });
    };
    EXPECT_FALSE(lapped());
    Yard yard;
    for (const ScheduleRow& r : window().schedule()->rows)
        if (std::none_of(yard.bars.begin(), yard.bars.end(), [&](const YardBar& b) { return b.diameter == r.diameter; }))
            yard.bars.push_back({r.diameter, 450, std::nullopt, false});
    const QString path = dir.filePath("short.vekyard");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(writeYard(yard)));
    }
    prompts.openName = path;
    click(&window(), "chooseYard");
    ASSERT_TRUE(waitForPlan());
    EXPECT_TRUE(lapped());
    click(&window(), "useStockLengths");
    ASSERT_TRUE(waitForPlan());
    EXPECT_FALSE(lapped());
}

TEST_F(ScheduleWindow, ARefusedYardFileChangesNothing)
{
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    const QString before = child<QLabel>(&window(), "planSummary")->text();
    const QString path = dir.filePath("bad.vekyard");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"format": "vek-yard", "version": 1, "bars": [{"diameter": 16, "length": 600, "count": 0}]})");
    }
    for (const QString& name : {path, dir.filePath("missing.vekyard")}) {
        prompts.openName = name;
        click(&window(), "chooseYard");
        ASSERT_FALSE(prompts.asked.empty());
        EXPECT_TRUE(prompts.asked.back().text.startsWith(name + ": ")) << prompts.asked.back().text.toStdString();
        EXPECT_FALSE(window().document().yard());
        EXPECT_TRUE(window().planReady()) << "the plan in hand stays";
        EXPECT_EQ(child<QLabel>(&window(), "planSummary")->text(), before);
        EXPECT_FALSE(child<QPushButton>(&window(), "takeFromYard")->isEnabled());
    }
    EXPECT_TRUE(prompts.asked[0].text.contains("bars[0].count")) << prompts.asked[0].text.toStdString();
}

// The saw kerf is a project setting of Project › Properties, one undo step,
// and the window's plan cuts with it.
TEST_F(ScheduleWindow, TheKerfIsAnUndoableProperty)
{
    addBeam(2, 4);
    const auto waste = [this] {
        double w = 0;
        for (const DiameterPlan& d : *window().schedule()->stockPlan) w += d.waste;
        return w;
    };
    ASSERT_TRUE(waitForPlan());
    const double sheared = waste();
    for (QAction* a : window().findChildren<QAction*>())
        if (a->text() == "&Properties…") a->trigger();
    auto* dialog = window().findChild<QDialog*>("projectProperties");
    ASSERT_TRUE(dialog);
    child<QSpinBox>(dialog, "propertiesKerf")->setValue(4);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(window().project().kerf, 4);
    ASSERT_TRUE(waitForPlan());
    EXPECT_GT(waste(), sheared) << "the window's plan takes the saw's cuts";
    EXPECT_EQ(window().undoStack()->undoText(), "Set the saw kerf to 4 mm");
    EXPECT_NE(writeProject(window().project()).find("\"kerf\": 4"), std::string::npos);
    window().undoStack()->undo();
    EXPECT_EQ(window().project().kerf, 0);
}

TEST(ScheduleStart, AProjectFileOpensTheScheduleWindowAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("floor.vek");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(writeProject(exampleProject())));
    f.close();

    RecordingPrompts prompts;
    NoLauncher launcher;
    int quits = 0;
    app::VekApp shell{prompts, launcher, [&quits] { ++quits; }};
    shell.startWithProject(path);
    ASSERT_TRUE(shell.scheduleWindow());
    EXPECT_TRUE(shell.scheduleWindow()->isVisible());
    EXPECT_EQ(shell.scheduleWindow()->project(), exampleProject());
    EXPECT_FALSE(shell.splash()) << "no splash and no menu";
    EXPECT_FALSE(shell.mainMenu());
    EXPECT_FALSE(shell.calculator()->isVisible());
    // Its window closed and no other open: the program ends.
    EXPECT_TRUE(shell.scheduleWindow()->close());
    EXPECT_EQ(quits, 1);
}

TEST_F(ScheduleWindow, DiscardLeavesNothingBehind)
{
    addBeam(2, 4);
    child<QSpinBox>(&window(), "memberCount")->setValue(7);
    prompts.unsavedAnswer = Prompts::Unsaved::discard;
    EXPECT_TRUE(window().close());
    // Ctrl+B brings the window back with a new project holding only the new beam.
    addBeam(3, 2);
    ASSERT_EQ(window().project().members.size(), 1u);
    EXPECT_EQ(window().project().members[0].count, 1);
    EXPECT_EQ(window().project().members[0].texts.spans.size(), 3u);
    EXPECT_EQ(window().undoStack()->count(), 1);
    EXPECT_TRUE(window().filePath().isEmpty());
}

TEST_F(ScheduleWindow, UpdateFromCalculatorTakesOnlyASolvedBeamAsOneNamedStep)
{
    addBeam(6, 4);
    const Member before = window().project().members[0];
    auto* update = child<QPushButton>(&window(), "updateFromCalculator");
    // The calculator shows another tab, nothing solved: the button is off and a
    // call is refused without a change.
    child<QTabWidget>(&calculator(), "SSTab")->setCurrentIndex(2);
    ASSERT_FALSE(calculator().solved());
    window().show();
    window().selectMember(0);
    EXPECT_FALSE(update->isEnabled());
    EXPECT_FALSE(window().updateSelected(calculator().typedBeam().first, calculator().typedBeam().second));
    EXPECT_EQ(window().project().members[0], before);
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_TRUE(prompts.asked.back().text.contains("no solved beam"));

    BeamTexts other = BeamTexts::defaults(3);
    other.spans = {"350", "420", "380"};
    calculator().showBeam(other, 5);
    window().selectMember(0);
    EXPECT_TRUE(update->isEnabled());
    const int steps = window().undoStack()->count();
    update->click();
    EXPECT_EQ(window().project().members[0].texts.spans, other.spans);
    EXPECT_EQ(window().project().members[0].detail, 5);
    EXPECT_EQ(window().undoStack()->count(), steps + 1);
    EXPECT_EQ(window().undoStack()->undoText(), "Update B1 from calculator: detail 5, spans 350, 420, 380");
    window().undoStack()->undo();
    EXPECT_EQ(window().project().members[0], before);
}

TEST_F(ScheduleWindow, ANineDiameterFloorWithManyWarningsFitsA1024By768Screen)
{
    Project floor = exampleProject();
    const std::vector<Member> kinds = floor.members;
    floor.members.clear();
    for (int i = 0; i < 60; ++i) {
        Member m = kinds[static_cast<std::size_t>(i) % kinds.size()];
        m.name = "B" + std::to_string(i + 1);
        m.barsOf(Role::bottom)->diameter = kBarDiameters[static_cast<std::size_t>(1 + i % 9)];
        m.texts.spans[0] = i % 2 ? "1500" : "60";  // pieces too long for the stock, bars too short: warnings
        floor.members.push_back(m);
    }
    const QString path = dir.filePath("floor.vek");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(writeProject(floor)));
    f.close();
    addBeam(1, 1);
    ASSERT_TRUE(window().openFile(path));
    ASSERT_TRUE(waitForPlan());
    ASSERT_GE(window().schedule()->totals.size(), 9u);
    ASSERT_GT(window().schedule()->warnings.size(), 30u);
    QApplication::processEvents();
    const QSize least = window().minimumSizeHint().expandedTo(window().minimumSize());
    EXPECT_LE(least.width(), 1024 - 20);
    EXPECT_LE(least.height(), 768 - 60) << "room for the frame and a panel";
    // The table opens in the schedule's own order.
    auto* table = child<QTableView>(&window(), "scheduleTable");
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), "B1-01");
}

TEST_F(ScheduleWindow, ExportsForTheBendingShopFromTheFileMenu)
{
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    const QString path = dir.filePath("floor.abs");
    prompts.fileName = path;
    QAction* bvbs = nullptr;
    for (QAction* a : window().findChildren<QAction*>())
        if (a->text() == "&Bending machine (BVBS)…") bvbs = a;
    ASSERT_TRUE(bvbs);
    bvbs->trigger();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const std::string records = written.readAll().toStdString();
    EXPECT_EQ(records, bvbsFile(window().project(), *window().schedule()));
    EXPECT_NE(records.find("BF2D@H"), std::string::npos);

    // The bar tags beside it: a PDF, eight tags a sheet.
    const QString tags = dir.filePath("tags.pdf");
    prompts.fileName = tags;
    for (QAction* a : window().findChildren<QAction*>())
        if (a->text() == "Bar &tags…") a->trigger();
    QFile pdf(tags);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

// Print previews the exported document itself, every page in its own
// orientation, and prints those pages.
TEST_F(ScheduleWindow, PrintPreviewsTheExportedDocument)
{
    addBeam(3, 1);
    ASSERT_TRUE(waitForPlan());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    prompts.printer = &printer;
    for (QAction* a : window().findChildren<QAction*>())
        if (a->text() == "&Print…") a->trigger();
    ASSERT_EQ(prompts.previews, 1);
    const auto pages = [](const QByteArray& pdf) {
        return pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/");
    };
    const QByteArray exported = render::schedulePdf(window().project(), *window().schedule(), QDate::currentDate());
    EXPECT_TRUE(prompts.previewed.startsWith("%PDF"));
    EXPECT_EQ(pages(prompts.previewed), pages(exported));
    EXPECT_GT(pages(exported), 1);
    QFile printed(dir.filePath("printed.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(pages(printed.readAll()), pages(exported));
}

TEST_F(ScheduleWindow, ExportsTheWorkbookFromTheFileMenu)
{
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    const QString path = dir.filePath("floor.xlsx");
    prompts.fileName = path;
    QAction* workbook = nullptr;
    for (QAction* a : window().findChildren<QAction*>())
        if (a->text() == "&Workbook…") workbook = a;
    ASSERT_TRUE(workbook);
    workbook->trigger();
    // Read back as a spreadsheet program would: its sheets and the whole mass.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c", "import openpyxl, sys; b = openpyxl.load_workbook(sys.argv[1], data_only=True); "
                        "t = b['Totals']; print('|'.join(b.sheetnames)); print(t.cell(t.max_row, 4).value)",
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    ASSERT_GE(lines.size(), 2) << python.readAllStandardError().toStdString();
    EXPECT_EQ(lines[0], "Schedule|Totals|Stock plan|Warnings");
    EXPECT_DOUBLE_EQ(lines[1].toDouble(), window().schedule()->mass);
}

// Run by ctest as ui_without_modules, with VEK_MODULE_DIR naming an empty
// folder: every module missing. Each feature that needs one says which module
// and what for, and the rest works on: the schedule, its BVBS, the calculator.
TEST_F(ScheduleWindow, WithoutModulesEachFeatureSaysWhatIsMissing)
{
    if (!qEnvironmentVariableIsSet("VEK_MODULE_DIR")) GTEST_SKIP() << "run with the modules away: ctest -R ui_without_modules";
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    const auto warned = [this](const std::string& text) {
        for (const ScheduleWarning& w : window().schedule()->warnings)
            if (w.message.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(warned("Vek's module for the stock plan (COIN-OR) (vek-planner.so) cannot be loaded"));
    const auto trigger = [this](QWidget* on, const QString& text) {
        for (QAction* a : on->findChildren<QAction*>())
            if (a->text() == text) a->trigger();
    };
    const auto lastSaid = [this] { return prompts.asked.empty() ? QString() : prompts.asked.back().text; };
    const struct {
        QString action, file, module;
    } features[] = {
        {"Bar &tags…", "tags.pdf", "bar tags (libzint) (vek-tags.so)"},
        {"&Workbook…", "floor.xlsx", "workbooks (libxlsxwriter) (vek-workbook.so)"},
    };
    for (const auto& f : features) {
        prompts.fileName = dir.filePath(f.file);
        trigger(&window(), f.action);
        EXPECT_TRUE(lastSaid().contains(f.module)) << lastSaid().toStdString();
        EXPECT_FALSE(QFileInfo::exists(prompts.fileName));
    }
    prompts.fileName = dir.filePath("floor.abs");
    trigger(&window(), "&Bending machine (BVBS)…");
    EXPECT_TRUE(QFileInfo::exists(prompts.fileName));

    calculator().showBeam(BeamTexts::defaults(3), 5);
    ASSERT_TRUE(calculator().solved());
    prompts.fileName = dir.filePath("beam.svg");
    trigger(child<QWidget>(&calculator(), "PIC"), "Export drawing…");
    EXPECT_TRUE(lastSaid().contains("SVG drawings (Qt SVG) (vek-svg.so)")) << lastSaid().toStdString();
    calculator().showBeam(BeamTexts::defaults(7), 6);
    EXPECT_EQ(calculator().solved()->spanCount, 7);
}
