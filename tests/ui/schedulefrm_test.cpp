// The schedule window: members from the calculator, edits that reschedule at
// once and undo, project files kept whole, and the program's other windows.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QRegularExpression>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include <sys/stat.h>

#include "random_floor.h"
#include "app/vek_app.h"
#include "files/file_size_limit.h"
#include "render/schedule_document.h"
#include "cli/schedule_cli.h"
#include "outputs/bvbs.h"
#include "outputs/schedule_text.h"
#include "files/file_lock.h"
#include "project/yard.h"
#include "schedule/yard_take.h"
#include "ui/plan_runner.h"
#include "ui/frenchbarform.h"
#include "ui/natural_sort.h"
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
        // Each test starts from the window's own layout, not the last test's.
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
    bool waitForPlan()
    {
        return QTest::qWaitFor([this] { return window().planReady(); }, 20000);
    }
    // Triggers the window's menu entry `text` ("&Open…"), as a click on it does.
    void trigger(const QString& text)
    {
        QAction* found = nullptr;
        for (QAction* a : window().findChildren<QAction*>())
            if (a->text() == text) found = a;
        ASSERT_TRUE(found) << text.toStdString();
        found->trigger();
        waitForExports();
    }
    // The exports written away from the window are done.
    void waitForExports()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window().exporting(); }, 60000));
    }
    QByteArray contents(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    // `p` written to a file and opened in the window (the calculator's beam first), planned.
    void openProject(const Project& p, const QString& name = "floor.vek")
    {
        const QString path = dir.filePath(name);
        write(path, QByteArray::fromStdString(writeProject(p)));
        addBeam(1, 1);
        ASSERT_TRUE(window().openFile(path));
        ASSERT_TRUE(waitForPlan());
    }
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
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
            EXPECT_TRUE(summary->text().contains(QString::fromStdString(shortageText(d))))
                << summary->text().toStdString();
        }
    }
    EXPECT_TRUE(remnant) << "the remnants are cut";
    EXPECT_TRUE(shortage) << "the yard cannot hold the beam";
    EXPECT_TRUE(summary->text().contains("cannot be cut from the yard"));
    EXPECT_EQ(writeProject(window().project()).find("yard"), std::string::npos) << "the yard is not the project's";

    // Asked No: the file stays.
    prompts.answer = false;
    click(&window(), "takeFromYard");
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_TRUE(prompts.asked.back().text.contains(path));
    EXPECT_EQ(fileText(), writeYard(yard));

    // What is no longer a file is not taken from: the yard's place is now a folder.
    prompts.answer = true;
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    const std::size_t asked = prompts.asked.size();
    click(&window(), "takeFromYard");
    ASSERT_EQ(prompts.asked.size(), asked + 2);
    EXPECT_TRUE(prompts.asked.back().text.startsWith(path + ": cannot be taken from: "))
        << prompts.asked.back().text.toStdString();
    EXPECT_EQ(window().document().yard(), yard);
    EXPECT_TRUE(QFileInfo(path).isDir());
    ASSERT_TRUE(QDir().rmdir(path));
    write(path, QByteArray::fromStdString(writeYard(yard)));

    // Asked Yes: the yard file as taken, the take in its log.
    click(&window(), "takeFromYard");
    const YardChange taken = takeFromYard(yard, planned, window().project().keepOffcut, {});
    ASSERT_TRUE(taken.yard) << taken.error;
    const YardRead written = readYard(fileText());
    ASSERT_TRUE(written.yard) << written.error;
    EXPECT_EQ(written.yard->bars, taken.yard->bars);
    ASSERT_EQ(written.yard->takes.size(), 1u);
    EXPECT_EQ(written.yard->takes[0].project, window().project().name);
    EXPECT_EQ(written.yard->takes[0].out, taken.yard->takes[0].out);
    EXPECT_EQ(window().document().yard(), written.yard);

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
        if (std::none_of(yard.bars.begin(), yard.bars.end(),
                         [&](const YardBar& b) { return b.diameter == r.diameter; }))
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

// Which length is cut and the least length cut without a warning are set in
// Project › Properties, both in one undo step; the table's mass heading, the
// warnings and the plan's summary follow them.
TEST_F(ScheduleWindow, CutAtAndTheLeastLengthAreOnePropertiesStep)
{
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    ASSERT_EQ(window().project().cutAt, CutAt::trueLength);
    const auto heading = [this](int column) {
        return child<QTableView>(&window(), "scheduleTable")
            ->model()
            ->headerData(column, Qt::Horizontal, Qt::DisplayRole)
            .toString();
    };
    const int mass = static_cast<int>(shownColumns().size()) - 1;
    EXPECT_EQ(heading(mass), "mass at true length (kg)");
    EXPECT_EQ(heading(6), "cut length (cm)");
    const QString summary = child<QLabel>(&window(), "planSummary")->text();
    EXPECT_TRUE(summary.contains(" m of stock in all") && summary.contains("cut at the true length") &&
                summary.contains("no kerf"))
        << summary.toStdString();
    for (QAction* a : window().findChildren<QAction*>())
        if (a->text() == "&Properties…") a->trigger();
    auto* dialog = window().findChild<QDialog*>("projectProperties");
    ASSERT_TRUE(dialog);
    auto* cutAt = child<QComboBox>(dialog, "propertiesCutAt");
    auto* least = child<QSpinBox>(dialog, "propertiesLeastLength");
    EXPECT_EQ(cutAt->currentText(), "the true length");
    EXPECT_EQ(least->value(), 30);
    cutAt->setCurrentIndex(cutAt->findText("the calculator's length"));
    least->setValue(500);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(window().project().cutAt, CutAt::calculator);
    EXPECT_EQ(window().project().leastLength, 500);
    EXPECT_EQ(window().undoStack()->undoText(), "Set the project's length cut at, least length");
    ASSERT_TRUE(waitForPlan());
    EXPECT_EQ(heading(mass), "mass at calculator length (kg)");
    EXPECT_TRUE(child<QLabel>(&window(), "planSummary")->text().contains("cut at the calculator's length"));
    bool warned = false;
    for (const ScheduleWarning& w : window().schedule()->warnings)
        warned = warned || (w.mark && w.message.find("least length (500 cm)") != std::string::npos);
    EXPECT_TRUE(warned) << "a bar shorter than 500 cm is warned of by its mark";
    window().undoStack()->undo();
    EXPECT_EQ(window().project().cutAt, CutAt::trueLength);
    EXPECT_EQ(window().project().leastLength, 30);
}

// A project file has always taken any text as its drawing, revision and grade:
// a project holding a control character there opens, and Properties takes it
// back as it is, so OK sets the kerf; what is typed there is taken alike, and
// never shown raw in the undo menu.
TEST_F(ScheduleWindow, PropertiesTakeBackTheTextsAProjectOpenedWith)
{
    Project held = exampleProject();
    held.drawing = "S-201\t2";
    held.revision = std::string("C\0", 2);
    held.grade = " B500B\x1b";
    held.name = " Level 2 ";
    openProject(held);
    const auto properties = [this] {
        trigger("&Properties…");
        return window().findChild<QDialog*>("projectProperties");
    };
    QDialog* dialog = properties();
    ASSERT_TRUE(dialog);
    child<QSpinBox>(dialog, "propertiesKerf")->setValue(4);
    child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok)->click();
    const auto refusals = [this] {
        return prompts.asked.empty() ? std::string() : prompts.asked.back().text.toStdString();
    };
    EXPECT_EQ(refusals(), "");
    EXPECT_EQ(window().project().kerf, 4);
    for (const auto& [now, was] : {std::pair(window().project().drawing, held.drawing),
                                   {window().project().revision, held.revision},
                                   {window().project().grade, held.grade},
                                   {window().project().name, held.name}})
        EXPECT_EQ(now, was) << "kept byte for byte, the spaces around it too";
    EXPECT_EQ(window().undoStack()->undoText(), "Set the saw kerf to 4 mm");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    dialog = properties();
    ASSERT_TRUE(dialog);
    setText(dialog, "propertiesDrawing", " S-202\n ");
    child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(refusals(), "");
    EXPECT_EQ(window().project().drawing, "S-202\n") << "typed, the spaces around it go";
    EXPECT_EQ(window().undoStack()->undoText(), "Set the drawing to S-202\u240A");
    EXPECT_EQ(readProject(writeProject(window().project())).project, window().project());
}

// Properties changes the standard: the bars whose size the new one lacks are
// listed with their nearest size; No leaves everything as it was, Yes maps
// them with the standard and the cover in one undo step.
TEST_F(ScheduleWindow, AChangeOfStandardOffersTheNearestSizesInOneStep)
{
    Project held = exampleProject();
    held.members[0].barsOf(Role::spanTop)->diameter = 18;
    held.looseBars[0].diameter = 22;
    openProject(held);
    const auto choose = [this](bool answer) {
        trigger("&Properties…");
        QDialog* dialog = window().findChild<QDialog*>("projectProperties");
        EXPECT_TRUE(dialog);
        if (!dialog) return;
        auto* standard = child<QComboBox>(dialog, "propertiesStandard");
        standard->setCurrentIndex(standard->findData("EN1992-DE"));
        setText(dialog, "propertiesBendCover", "4.5");
        prompts.answers = {answer};
        child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(dialog->isVisible(), !answer) << "No keeps the dialog open, nothing changed";
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const int steps = window().undoStack()->count();
    choose(false);
    ASSERT_FALSE(prompts.asked.empty());
    EXPECT_EQ(prompts.asked.back().text.toStdString(),
              "EN1992-DE has no size of 2 of the project's bars:\nB1's span top bars: \u00d818 becomes \u00d820\n"
              "the loose bar L1: \u00d822 becomes \u00d825\n\nGive each the nearest size of no smaller section? (No: "
              "the standard stays EN1992-BS8666.)");
    EXPECT_EQ(window().project(), held);
    EXPECT_EQ(window().undoStack()->count(), steps);

    choose(true);
    EXPECT_EQ(window().project().standard, "EN1992-DE");
    EXPECT_EQ(window().project().bendCover, 45);
    EXPECT_EQ(window().project().members[0].barsOf(Role::spanTop)->diameter, 20);
    EXPECT_EQ(window().project().looseBars[0].diameter, 25);
    EXPECT_EQ(window().schedule()->standard, findStandard("EN1992-DE"));
    EXPECT_EQ(window().undoStack()->count(), steps + 1);
    EXPECT_EQ(window().undoStack()->undoText(),
              "Set the project's standard, cover at the bends, 2 bars at the nearest size");
    // The member editor offers the standard's sizes alone.
    auto* sizes = child<QComboBox>(&window(), "bottomDiameter");
    EXPECT_EQ(sizes->count(), 11);
    EXPECT_EQ(sizes->findData(18), -1);
    window().undoStack()->undo();
    EXPECT_EQ(window().project(), held);
    EXPECT_EQ(sizes->findData(18) >= 0, true);
}

// A bar larger than every size of the standard chosen has no size to take:
// the change is refused, naming it, and nothing is asked or changed.
TEST_F(ScheduleWindow, AChangeOfStandardWithoutASizeAsLargeIsRefused)
{
    Project held = exampleProject();
    held.members[1].barsOf(Role::bottom)->diameter = 50;
    openProject(held);
    trigger("&Properties…");
    QDialog* dialog = window().findChild<QDialog*>("projectProperties");
    ASSERT_TRUE(dialog);
    auto* standard = child<QComboBox>(dialog, "propertiesStandard");
    standard->setCurrentIndex(standard->findData("EN1992-DE"));
    prompts.asked.clear();
    child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok)->click();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].yesNo, false);
    EXPECT_EQ(prompts.asked[0].text.toStdString(),
              "EN1992-DE has no size of one of the project's bars:\nB2's bottom bars: \u00d850 has no size as large\n"
              "The standard stays EN1992-BS8666.");
    EXPECT_EQ(window().project(), held);
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    waitForExports();
    QFile pdf(tags);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

// Marks alike once in printable ASCII: the window says which, and writes no records.
TEST_F(ScheduleWindow, BendingShopExportSaysWhichMarksWouldBeAlike)
{
    Project floor;
    floor.looseBars = {{"\xC3\x9C"
                        "1",
                        12, 2, 300},
                       {"\xC3\x96"
                        "1",
                        12, 2, 300}};  // Ü1, Ö1: both "1"
    const QString project = dir.filePath("alike.vek");
    QFile f(project);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(writeProject(floor)));
    f.close();
    addBeam(1, 1);
    ASSERT_TRUE(window().openFile(project));
    ASSERT_TRUE(waitForPlan());
    const QString path = dir.filePath("alike.abs");
    prompts.fileName = path;
    prompts.asked.clear();
    for (QAction* a : window().findChildren<QAction*>())
        if (a->text() == "&Bending machine (BVBS)…") a->trigger();
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].text.contains("'\u00DC1' and '\u00D61' are all '1'"))
        << prompts.asked[0].text.toStdString();
}

// A loose bar marked as a member's bar is marked: the window opens the project,
// warns naming both, and refuses the BVBS file and the tags (before asking for
// a file) until one is renamed; a rename that would make such a clash is
// refused, naming the other bar.
TEST_F(ScheduleWindow, ALooseBarMarkedAsAMembersBarIsWarnedAndRefusesTheBendingShopFiles)
{
    Project floor = exampleProject();
    floor.looseBars.push_back({"B1-01", 12, 2, 300});
    floor.looseBars.push_back({"X-04", 12, 2, 300});
    openProject(floor);
    ASSERT_EQ(window().project(), floor);
    const QString clash = "the loose bar \"B1-01\" has the mark of a bottom bar of member \"B1\"";
    const auto warned = [this, &clash] {
        const auto* list = child<QListWidget>(&window(), "warnings");
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().contains(clash)) return true;
        return false;
    };
    EXPECT_TRUE(warned());

    const QString records = dir.filePath("floor.abs"), tags = dir.filePath("tags.pdf");
    const auto exportBoth = [&] {
        prompts.asked.clear();
        prompts.suggestedNames.clear();
        prompts.fileName = records;
        trigger("&Bending machine (BVBS)…");
        prompts.fileName = tags;
        trigger("Bar &tags…");
    };
    exportBoth();
    EXPECT_TRUE(prompts.suggestedNames.isEmpty()) << "refused before a file is asked for";
    ASSERT_EQ(prompts.asked.size(), 2u);
    const QString what = ": two bars would share one mark; rename the loose bar or the member.";
    EXPECT_EQ(prompts.asked[0].text, "Cannot make the records for bending machines: " + clash + what);
    EXPECT_EQ(prompts.asked[1].text, "Cannot make the bar tags: " + clash + what);
    EXPECT_FALSE(QFile::exists(records));
    EXPECT_FALSE(QFile::exists(tags));

    // Renames that would give a loose bar a member's mark are refused.
    window().selectMember(1);
    auto* name = child<QLineEdit>(&window(), "memberName");
    name->setText("X");
    emit name->editingFinished();
    EXPECT_EQ(window().project().members[1].name, "B2");
    EXPECT_EQ(prompts.asked.back().text, "The loose bar X-04 would share its mark with a span top bar of this member.");
    auto* loose = child<QTableWidget>(&window(), "looseBars");
    loose->item(0, 0)->setText("B2-03");
    EXPECT_EQ(window().project().looseBars[0].mark, "L1");
    EXPECT_EQ(prompts.asked.back().text, "B2-03 is the mark of a support bar of member B2.");

    // Renamed, the bar has its own mark: no warning, and both files are written.
    loose->item(1, 0)->setText("L2");
    ASSERT_EQ(window().project().looseBars[1].mark, "L2");
    ASSERT_TRUE(waitForPlan());
    EXPECT_FALSE(warned());
    exportBoth();
    EXPECT_TRUE(prompts.asked.empty()) << prompts.asked[0].text.toStdString();
    EXPECT_EQ(contents(records).toStdString(), bvbsFile(window().project(), *window().schedule()));
    EXPECT_TRUE(contents(tags).startsWith("%PDF"));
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
    // The wait for the layout is gone once the preview shows: a dialog kept
    // hidden behind it came back over the preview by its own timer after four
    // seconds, unpainted, and took the keys meant for the preview.
    bool waitKept = true;
    prompts.whilePreviewing = [this, &waitKept] {
        waitKept = !window().findChildren<QProgressDialog*>("printWait").isEmpty();
    };
    for (QAction* a : window().findChildren<QAction*>())
        if (a->text() == "&Print…") a->trigger();
    ASSERT_EQ(prompts.previews, 1);
    EXPECT_FALSE(waitKept);
    const auto pages = [](const QByteArray& pdf) {
        return pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page ") +
               pdf.count("/Type /Page/");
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
    waitForExports();
    // Read back as a spreadsheet program would: its sheets and the whole mass.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import openpyxl, sys; b = openpyxl.load_workbook(sys.argv[1], data_only=True); "
                  "t = b['Totals']; print('|'.join(b.sheetnames)); print(t.cell(t.max_row, 4).value)",
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split('\n');
    ASSERT_GE(lines.size(), 2) << python.readAllStandardError().toStdString();
    EXPECT_EQ(lines[0], "Schedule|Totals|Stock plan|Warnings|Members|Loose bars");
    EXPECT_DOUBLE_EQ(lines[1].toDouble(), window().schedule()->mass);
}

// "Update from calculator" takes the calculator's beam as the member's own only
// for the member it came from (Add to schedule, Show in calculator, an earlier
// update); any other member is asked about, naming both, and No changes nothing.
TEST_F(ScheduleWindow, UpdateFromCalculatorAsksBeforeGivingOneMemberAnothersBeam)
{
    addBeam(2, 4);
    addBeam(3, 5);  // the calculator now holds B2's beam
    const Project before = window().project();
    auto* update = child<QPushButton>(&window(), "updateFromCalculator");
    window().selectMember(0);
    ASSERT_TRUE(update->isEnabled());
    prompts.answer = false;
    update->click();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text.section('\n', 0, 0), "Update B1 with the beam of B2 from the calculator?");
    EXPECT_TRUE(prompts.asked[0].yesNo);
    EXPECT_EQ(window().project(), before);
    EXPECT_EQ(window().undoStack()->count(), 2);

    // Shown in the calculator and changed there, B1 takes its beam back without a question.
    click(&window(), "showInCalculator");
    BeamTexts changed = before.members[0].texts;
    changed.spans[0] = "480";
    calculator().showBeam(changed, 4);
    window().show();
    window().selectMember(0);
    update->click();
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(window().project().members[0].texts.spans[0], "480");

    // Yes: B2 takes B1's beam, and from then on the calculator's beam is B2's.
    window().selectMember(1);
    prompts.answer = true;
    update->click();
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[1].text.section('\n', 0, 0), "Update B2 with the beam of B1 from the calculator?");
    EXPECT_EQ(window().project().members[1].texts, window().project().members[0].texts);
    EXPECT_EQ(window().calculatorMember(), 1);
    // It follows its member as members before it go, and is gone with it.
    window().document().removeMember(0);
    EXPECT_EQ(window().calculatorMember(), 0);
    window().document().removeMember(0);
    EXPECT_EQ(window().calculatorMember(), -1);
}

// New, Open, Discard and Remove of the last member leave no member in the
// editor: its boxes are empty and off, and so are the member actions.
TEST_F(ScheduleWindow, AProjectSetAsideLeavesNoMemberInTheEditor)
{
    const QString empty = dir.filePath("empty.vek");
    write(empty, QByteArray::fromStdString(writeProject(ProjectDocument::fresh())));
    prompts.unsavedAnswer = Prompts::Unsaved::discard;
    const std::vector<std::pair<std::string, std::function<void()>>> ways = {
        {"New", [this] { trigger("&New"); }},
        {"Open",
         [this, &empty] {
             prompts.openName = empty;
             trigger("&Open…");
         }},
        {"Discard", [this] { window().close(); }},
        {"Remove", [this] { click(&window(), "removeMember"); }},
    };
    for (const auto& [way, act] : ways) {
        addBeam(2, 4);
        child<QSpinBox>(&window(), "memberCount")->setValue(7);
        act();
        EXPECT_TRUE(window().project().members.empty()) << way;
        EXPECT_EQ(window().selectedMember(), -1) << way;
        EXPECT_EQ(child<QLineEdit>(&window(), "memberName")->text(), "") << way;
        for (const char* name : {"memberName", "memberCount", "showInCalculator", "updateFromCalculator",
                                 "duplicateMember", "removeMember"})
            EXPECT_FALSE(child<QWidget>(&window(), name)->isEnabled()) << way << ": " << name;
        for (QAction* a : window().findChildren<QAction*>()) {
            if (a->text() == "&Duplicate" || a->text() == "&Remove") {
                EXPECT_FALSE(a->isEnabled()) << way << ": " << a->text().toStdString();
            }
        }
    }
}

// Open reads the chosen file before the changes in hand are let go: Cancel in
// its file dialog, or a file it cannot read, keeps the project that is open.
TEST_F(ScheduleWindow, OpenKeepsTheProjectUntilAnotherIsRead)
{
    addBeam(2, 4);
    child<QSpinBox>(&window(), "memberCount")->setValue(7);
    const Project kept = window().project();
    prompts.unsavedAnswer = Prompts::Unsaved::discard;
    for (const QString& chosen : {QString(), dir.filePath("missing.vek")}) {
        prompts.openName = chosen;
        trigger("&Open…");
        EXPECT_EQ(window().project(), kept) << chosen.toStdString();
        EXPECT_TRUE(window().isWindowModified());
        EXPECT_EQ(window().selectedMember(), 0);
    }
    EXPECT_TRUE(prompts.unsavedAsked.empty()) << "nothing is let go for a file that is not read";

    const QString other = dir.filePath("other.vek");
    write(other, QByteArray::fromStdString(writeProject(exampleProject())));
    prompts.openName = other;
    trigger("&Open…");
    EXPECT_EQ(prompts.unsavedAsked.size(), 1u);
    EXPECT_EQ(window().project(), exampleProject());
    EXPECT_EQ(window().filePath(), other);
}

// Save As and every export: a name typed without its ending gets it, and a file
// of that name is replaced only when the user says Yes.
TEST_F(ScheduleWindow, ANameTypedWithoutItsEndingIsAskedAboutBeforeAFileIsReplaced)
{
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    const std::vector<std::pair<QString, QString>> ways = {
        {"Save &As…", "vek"},   {"Export P&DF…", "pdf"}, {"Export CS&V…", "csv"}, {"&Bending machine (BVBS)…", "abs"},
        {"&Workbook…", "xlsx"}, {"Bar &tags…", "pdf"},   {"&DXF…", "dxf"},
    };
    for (const auto& [action, ending] : ways) {
        const QString typed = dir.filePath("lap1");
        const QString full = typed + "." + ending;
        write(full, "kept");
        prompts.fileName = typed;
        prompts.asked.clear();
        prompts.answer = false;
        trigger(action);
        ASSERT_EQ(prompts.asked.size(), 1u) << action.toStdString();
        EXPECT_TRUE(prompts.asked[0].yesNo);
        EXPECT_EQ(prompts.asked[0].text, QString("lap1.%1 already exists in %2.\nReplace it?").arg(ending, dir.path()));
        EXPECT_EQ(contents(full), "kept") << action.toStdString();
        EXPECT_FALSE(QFile::exists(typed));

        prompts.answer = true;
        trigger(action);
        EXPECT_EQ(prompts.asked.size(), 2u) << action.toStdString();
        EXPECT_NE(contents(full), "kept") << action.toStdString();
        EXPECT_FALSE(QFile::exists(typed));
        ASSERT_TRUE(QFile::remove(full));
    }
    EXPECT_EQ(window().filePath(), dir.filePath("lap1.vek"));
    EXPECT_FALSE(window().isWindowModified());

    // A file its mode keeps from being written is not replaced, even when the
    // user says Yes, and the message says why.
    for (const auto& [action, ending] : {ways[0], ways[2], ways[4]}) {
        const QString full = dir.filePath("kept." + ending);
        write(full, "kept");
        ASSERT_TRUE(QFile::setPermissions(full, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        prompts.fileName = dir.filePath("kept");
        trigger(action);
        ASSERT_FALSE(prompts.asked.empty());
        EXPECT_TRUE(
            prompts.asked.back().text.endsWith(full + ": it is write-protected (mode 444), so it is not replaced"))
            << prompts.asked.back().text.toStdString();
        EXPECT_EQ(contents(full), "kept") << action.toStdString();
    }
    EXPECT_EQ(window().filePath(), dir.filePath("lap1.vek")) << "not saved as the protected file";
}

namespace {

// Per diameter of the schedule, plenty of 1200 cm stock and one 800 cm remnant,
// in the order the yard's writer keeps.
Yard ampleYard(const Schedule& s)
{
    std::set<int> diameters;
    for (const ScheduleRow& r : s.rows) diameters.insert(r.diameter);
    Yard yard;
    for (int d : diameters) {
        yard.bars.push_back({d, 1200, 50, false});
        yard.bars.push_back({d, 800, 1, true});
    }
    return yard;
}

}  // namespace

// A take is done once: the plan taken stays on screen, marked as taken in the
// Stock plan tab and the status line, with Take off, until the project is
// planned again, then from the yard as the take left it.
TEST_F(ScheduleWindow, APlanTakenStaysShownAsTakenUntilPlannedAgain)
{
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    const QString path = dir.filePath("site.vekyard");
    write(path, QByteArray::fromStdString(writeYard(ampleYard(*window().schedule()))));
    prompts.openName = path;
    click(&window(), "chooseYard");
    ASSERT_TRUE(waitForPlan());
    const std::string plan = scheduleJson(*window().schedule());
    auto* take = child<QPushButton>(&window(), "takeFromYard");
    auto* heading = child<QLabel>(&window(), "planTaken");
    auto* status = child<QLabel>(&window(), "takenStatus");
    EXPECT_TRUE(heading->isHidden());
    EXPECT_FALSE(child<QPushButton>(&window(), "undoTake")->isEnabled()) << "no take in the yard's log";

    click(&window(), "takeFromYard");
    const QByteArray taken = contents(path);
    ASSERT_NE(taken, QByteArray::fromStdString(writeYard(ampleYard(*window().schedule()))));
    const QRegularExpression said("taken from site\\.vekyard at \\d\\d:\\d\\d");
    EXPECT_FALSE(heading->isHidden());
    EXPECT_TRUE(said.match(heading->text()).hasMatch()) << heading->text().toStdString();
    EXPECT_TRUE(said.match(status->text()).hasMatch()) << status->text().toStdString();
    auto* tabs = child<QTabWidget>(&window(), "scheduleTabs");
    EXPECT_TRUE(QRegularExpression("^Stock plan \\(taken: \\d+ bars out, \\d+ remnants in\\)$")
                    .match(tabs->tabText(1))
                    .hasMatch())
        << tabs->tabText(1).toStdString();
    EXPECT_FALSE(take->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&window(), "undoTake")->isEnabled());
    // No plan is made from the yard as written while the plan taken is shown.
    QTest::qWait(3 * PlanRunner::kDebounceMs);
    ASSERT_TRUE(window().planReady());
    EXPECT_EQ(scheduleJson(*window().schedule()), plan);
    // A second take of the same plan is refused, the file as the first left it.
    const QString again = window().document().takeFromYard();
    EXPECT_TRUE(again.contains("already")) << again.toStdString();
    EXPECT_EQ(contents(path), taken);

    // An edit plans again, from the yard as the take left it.
    child<QSpinBox>(&window(), "memberCount")->setValue(2);
    ASSERT_TRUE(waitForPlan());
    EXPECT_TRUE(take->isEnabled());
    EXPECT_TRUE(heading->isHidden());
    EXPECT_EQ(status->text(), "");
    EXPECT_EQ(tabs->tabText(1), "Stock plan");
    EXPECT_EQ(window().document().yard(), readYard(taken.toStdString()).yard);
}

// A take refused (here: the yard in use by another take) is said after the
// question, naming who holds it, and Take stays on to be tried again; the
// document's test goes through every refusal.
TEST_F(ScheduleWindow, ARefusedTakeWritesNothing)
{
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    const Yard yard = ampleYard(*window().schedule());
    const QString path = dir.filePath("site.vekyard");
    struct Case {
        const char* what;
        std::function<std::optional<files::FileLock>()> before;  // a lock it holds, if any
        QString said;
        std::string file;  // the yard file after
    };
    const std::vector<Case> cases = {
        {"in use",
         [&] {
             return std::optional<files::FileLock>(std::in_place, QFile::encodeName(path).toStdString(),
                                                   std::chrono::milliseconds(0), "vek-schedule --take other.vek");
         },
         "is in use (by ", writeYard(yard)},
    };
    for (const Case& c : cases) {
        write(path, QByteArray::fromStdString(writeYard(yard)));
        prompts.openName = path;
        click(&window(), "chooseYard");
        ASSERT_TRUE(waitForPlan()) << c.what;
        std::optional<files::FileLock> held = c.before();
        if (held) {
            ASSERT_TRUE(held->held()) << held->error();
        }
        prompts.asked.clear();
        click(&window(), "takeFromYard");
        ASSERT_EQ(prompts.asked.size(), 2u) << c.what;
        const QString message = prompts.asked[1].text;
        EXPECT_TRUE(message.startsWith(path) || message.startsWith("Cannot ")) << message.toStdString();
        EXPECT_TRUE(message.contains(c.said)) << c.what << ": " << message.toStdString();
        if (held) {
            EXPECT_TRUE(message.contains("vek-schedule --take other.vek")) << message.toStdString();
        }
        EXPECT_EQ(contents(path).toStdString(), c.file) << c.what;
        EXPECT_EQ(window().document().yard(), yard) << c.what;
        EXPECT_TRUE(child<QPushButton>(&window(), "takeFromYard")->isEnabled()) << c.what << ": it may be tried again";
        EXPECT_EQ(window().document().planTaken(), "") << c.what;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"site.vekyard"}) << "no lock or part file left";
}

// Undo Take puts the last take back, after asking, as the file stood before
// it, and the window plans from the yard as written.
TEST_F(ScheduleWindow, UndoTakePutsTheYardBackAsItWas)
{
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    const Yard yard = ampleYard(*window().schedule());
    const QString path = dir.filePath("site.vekyard");
    write(path, QByteArray::fromStdString(writeYard(yard)));
    const QByteArray before = contents(path);
    prompts.openName = path;
    click(&window(), "chooseYard");
    ASSERT_TRUE(waitForPlan());
    click(&window(), "takeFromYard");
    const QByteArray taken = contents(path);
    ASSERT_NE(taken, before);
    auto* undo = child<QPushButton>(&window(), "undoTake");
    ASSERT_TRUE(undo->isEnabled());

    // No, or the yard in use: nothing changes.
    prompts.answer = false;
    prompts.asked.clear();
    click(&window(), "undoTake");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].yesNo);
    EXPECT_TRUE(prompts.asked[0].text.contains(QString::fromStdString(window().project().name)));
    EXPECT_FALSE(prompts.asked[0].text.contains("not this project's take")) << prompts.asked[0].text.toStdString();
    EXPECT_EQ(contents(path), taken);
    prompts.answer = true;
    {
        const files::FileLock held(QFile::encodeName(path).toStdString(), std::chrono::milliseconds(0), "a test");
        ASSERT_TRUE(held.held());
        click(&window(), "undoTake");
        ASSERT_EQ(prompts.asked.size(), 3u);
        EXPECT_TRUE(prompts.asked[2].text.contains("is in use")) << prompts.asked[2].text.toStdString();
        EXPECT_EQ(contents(path), taken);
    }
    // Another take logged since: that one is not put back in place of the one shown.
    {
        Yard since = *readYard(taken.toStdString()).yard;
        since.takes.back().project = "Other floor";
        write(path, QByteArray::fromStdString(writeYard(since)));
        click(&window(), "undoTake");
        ASSERT_EQ(prompts.asked.size(), 5u);
        EXPECT_TRUE(prompts.asked[4].text.contains("its last take is now the take of Other floor"))
            << prompts.asked[4].text.toStdString();
        EXPECT_EQ(contents(path).toStdString(), writeYard(since));
        write(path, taken);
    }

    click(&window(), "undoTake");
    EXPECT_EQ(contents(path), before);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(window().document().planTaken(), "");
    EXPECT_EQ(window().document().yard(), yard);
    ASSERT_TRUE(waitForPlan());
    EXPECT_TRUE(child<QPushButton>(&window(), "takeFromYard")->isEnabled());
}

// Run by ctest as ui_without_modules, with VEK_MODULE_DIR naming an empty
// folder: every module missing. Each feature that needs one says which module
// and what for, and the rest works on: the schedule, its BVBS, the calculator.
TEST_F(ScheduleWindow, WithoutModulesEachFeatureSaysWhatIsMissing)
{
    if (!qEnvironmentVariableIsSet("VEK_MODULE_DIR"))
        GTEST_SKIP() << "run with the modules away: ctest -R ui_without_modules";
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
        waitForExports();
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
    trigger(&calculator(), "Export drawing…");
    EXPECT_TRUE(lastSaid().contains("SVG drawings (Qt SVG) (vek-svg.so)")) << lastSaid().toStdString();
    calculator().showBeam(BeamTexts::defaults(7), 6);
    EXPECT_EQ(calculator().solved()->spanCount, 7);
}

// Marks and names sort as a reader counts: runs of digits by their value.
TEST(NaturalOrder, RunsOfDigitsCompareByValue)
{
    const std::vector<std::pair<QString, QString>> before = {{"B2-01", "B10-01"}, {"B1-05", "B1-10"},  {"B9", "B10"},
                                                             {"b2", "B3"},        {"B1-02", "B1-02a"}, {"B007", "B8"},
                                                             {"L2", "M1"},        {"B1", "B01"}};
    for (const auto& [a, b] : before) {
        EXPECT_TRUE(naturalLess(a, b)) << a.toStdString() << " before " << b.toStdString();
        EXPECT_FALSE(naturalLess(b, a)) << b.toStdString() << " after " << a.toStdString();
    }
    EXPECT_FALSE(naturalLess("B12", "B12"));
}

// A floor of 200 members in nine diameters at 1024 x 768: twenty rows and more
// in view, member and mark in view scrolled sideways, the long shape text
// elided and whole in its tooltip, rows and warnings leading to their member.
TEST_F(ScheduleWindow, ATwoHundredMemberFloorReadsAt1024By768)
{
    openProject(vek::test::regularFloor(200, 9));
    ScheduleForm& w = window();
    w.resize(1024 - 10, 768 - 50);  // the screen less the window's frame and a panel
    w.show();
    child<QTabWidget>(&w, "scheduleTabs")->setCurrentIndex(0);
    QApplication::processEvents();
    auto* table = child<QTableView>(&w, "scheduleTable");
    const auto rowsInView = [table] {
        QApplication::processEvents();
        const int first = table->rowAt(0), last = table->rowAt(table->viewport()->height() - 1);
        return last < 0 ? table->model()->rowCount() - first : last - first + 1;
    };
    // The members and editor out of the way, or beside the tabs: twenty rows at least either way.
    const auto set = [&w](const QString& name, bool on) {
        auto* a = w.findChild<QAction*>(name);
        ASSERT_TRUE(a);
        if (a->isChecked() != on) a->trigger();
        EXPECT_EQ(a->isChecked(), on);
    };
    set("membersBeside", false);
    set("showMembersPanel", false);
    EXPECT_GE(rowsInView(), 20);
    set("showMembersPanel", true);
    set("membersBeside", true);
    EXPECT_GE(rowsInView(), 20);

    // Scrolled right to the end, member and mark stay at the left.
    auto* frozen = child<QTableView>(table, "frozenColumns");
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(table->horizontalScrollBar()->maximum(), 0) << "the table is wider than the window";
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->geometry().left(), table->frameWidth());
    EXPECT_EQ(frozen->indexAt(QPoint(4, 4)).column(), 0);
    EXPECT_EQ(frozen->indexAt(QPoint(table->columnWidth(0) + 4, 4)).column(), 1);

    // The shape: as wide as a column may be, its text whole in the tooltip.
    int shape = -1;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (table->model()->headerData(c, Qt::Horizontal).toString() == "shape") shape = c;
    ASSERT_GE(shape, 0);
    int longest = 0;
    for (int r = 0; r < table->model()->rowCount(); ++r) {
        const QModelIndex i = table->model()->index(r, shape);
        EXPECT_EQ(i.data(Qt::ToolTipRole), i.data());
        longest = std::max(longest, table->fontMetrics().horizontalAdvance(i.data().toString()));
    }
    const int widest = table->fontMetrics().horizontalAdvance("straight 1200, piece 10 of 10, 10000\u201311200 cm") +
                       12;
    EXPECT_LE(table->columnWidth(shape), std::min(longest + 20, widest));

    // Marks sorted naturally: B2-.. before B10-.., each member's marks in order.
    table->sortByColumn(1, Qt::AscendingOrder);
    QStringList marks;
    for (int r = 0; r < table->model()->rowCount(); ++r) marks.push_back(table->model()->index(r, 1).data().toString());
    ASSERT_TRUE(marks.contains("B2-01") && marks.contains("B10-01"));
    EXPECT_LT(marks.indexOf("B2-01"), marks.indexOf("B10-01"));
    EXPECT_LT(marks.indexOf("B9-01"), marks.indexOf("B10-01"));
    for (int r = 1; r < marks.size(); ++r) EXPECT_FALSE(naturalLess(marks[r], marks[r - 1])) << marks[r].toStdString();

    // The member list sorts by any column, and the member chosen is still the project's.
    auto* members = child<QTableView>(&w, "members");
    members->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(members->model()->index(0, 0).data().toString(), "B200");
    members->selectRow(0);
    EXPECT_EQ(w.selectedMember(), 199);
    members->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(members->model()->index(0, 1).data().toInt(), 1);

    // A row chosen chooses its member.
    const int row = static_cast<int>(marks.indexOf("B57-02"));
    ASSERT_GE(row, 0);
    table->setCurrentIndex(table->model()->index(row, 3));
    EXPECT_EQ(w.selectedMember(), 56);
    EXPECT_EQ(w.project().members[static_cast<std::size_t>(w.selectedMember())].name, "B57");

    // Each warning about a bar names its mark, and choosing it chooses its row.
    auto* warnings = child<QListWidget>(&w, "warnings");
    ASSERT_GT(warnings->count(), 0);
    const std::vector<ScheduleWarning>& all = w.schedule()->warnings;
    ASSERT_EQ(warnings->count(), static_cast<int>(all.size()));
    int chosen = -1;
    for (int i = 0; i < warnings->count(); ++i) {
        const ScheduleWarning& warning = all[static_cast<std::size_t>(i)];
        if (!warning.mark) continue;
        EXPECT_TRUE(warnings->item(i)->text().contains(QString::fromStdString(*warning.mark)))
            << warnings->item(i)->text().toStdString();
        if (chosen < 0 && warning.member != std::optional<std::string>("B1")) chosen = i;
    }
    ASSERT_GE(chosen, 0);
    warnings->setCurrentRow(chosen);
    const ScheduleWarning& warning = all[static_cast<std::size_t>(chosen)];
    EXPECT_EQ(table->currentIndex().siblingAtColumn(1).data().toString(), QString::fromStdString(*warning.mark));
    EXPECT_EQ(w.project().members[static_cast<std::size_t>(w.selectedMember())].name, *warning.member);
}

// An edit leaves the plan on screen, dimmed and scrolled where it was, and the
// warnings as they were, until the new plan comes.
TEST_F(ScheduleWindow, AnEditKeepsThePlanInViewUntilTheNewOneComes)
{
    openProject(vek::test::regularFloor(60, 9));
    ScheduleForm& w = window();
    w.resize(1014, 718);
    w.show();
    child<QTabWidget>(&w, "scheduleTabs")->setCurrentIndex(1);
    QApplication::processEvents();
    auto* drawing = child<QWidget>(&w, "planView");
    QScrollArea* scroll = nullptr;
    for (QScrollArea* a : w.findChildren<QScrollArea*>())
        if (a->widget() == drawing) scroll = a;
    ASSERT_TRUE(scroll);
    QScrollBar* down = scroll->verticalScrollBar();
    ASSERT_GT(down->maximum(), 400) << "a plan longer than the tab";
    down->setValue(down->maximum() / 2);
    const int at = down->value();
    auto* warnings = child<QListWidget>(&w, "warnings");
    const int warned = warnings->count();
    ASSERT_GT(warned, 10);
    const QString before = child<QLabel>(&w, "planSummary")->text();

    Member m = w.project().members[3];
    m.count += 1;
    w.document().setMember(3, m, "Count of B4", ProjectDocument::Field::count);
    QApplication::processEvents();
    ASSERT_FALSE(w.planReady());
    EXPECT_TRUE(drawing->property("updating").toBool());
    EXPECT_EQ(down->value(), at) << "the plan keeps its place";
    EXPECT_EQ(warnings->count(), warned) << "the warnings stay while the plan is made";
    EXPECT_TRUE(child<QLabel>(&w, "planSummary")->text().contains(before));

    ASSERT_TRUE(waitForPlan());
    QApplication::processEvents();
    EXPECT_FALSE(drawing->property("updating").toBool());
    EXPECT_EQ(down->value(), at);
    EXPECT_EQ(warnings->count(), static_cast<int>(w.schedule()->warnings.size()));
}

// Bent bars longer than the stock are left out of the plan: the Stock plan tab
// and the PDF say so per diameter, and with a yard they are no yard shortage.
TEST_F(ScheduleWindow, WhatThePlanLeavesOutIsSaidPerDiameter)
{
    Project p = vek::test::regularFloor(12, 3);
    p.stock = {600};
    openProject(p);
    ScheduleForm& w = window();
    const Schedule planned = *w.schedule();
    // What the plan must say: the bent bars per diameter longer than the stock.
    std::map<int, std::pair<long long, long long>> bent;  // diameter: bars, cm
    for (const ScheduleRow& r : planned.rows)
        if (r.member && r.bent && cutPiece(r, planned.cutAt) > 600) {
            bent[r.diameter].first += r.total;
            bent[r.diameter].second += static_cast<long long>(cutPiece(r, planned.cutAt)) * r.total;
        }
    ASSERT_FALSE(bent.empty());
    const QString summary = child<QLabel>(&w, "planSummary")->text();
    for (const auto& [d, sum] : bent)
        EXPECT_TRUE(
            summary.contains(QString("Ø%1: not in this plan: %2 bent bars, %3 m: longer than the stock, they need laps")
                                 .arg(d)
                                 .arg(sum.first)
                                 .arg(QLocale(QLocale::English).toString((sum.second + 50) / 100))))
            << d << ": " << summary.toStdString();
    // The PDF's stock plan says the same.
    const QString pdf = dir.filePath("plan.pdf");
    write(pdf, render::schedulePdf(w.project(), planned, QDate(2026, 12, 14)));
    QProcess text;
    text.start("pdftotext", {"-raw", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pages = QString::fromUtf8(text.readAllStandardOutput()).replace('\n', ' ');
    for (const auto& [d, sum] : bent)
        EXPECT_TRUE(pages.contains(QString("Ø%1: not in this plan: %2 bent bars").arg(d).arg(sum.first))) << d;

    // A yard holding every diameter in 600 cm bars without limit: nothing is
    // short, and the bent bars are left out for their laps all the same.
    Yard yard;
    for (const DiameterTotal& t : planned.totals) yard.bars.push_back({t.diameter, 600, std::nullopt, false});
    const QString path = dir.filePath("plenty.vekyard");
    write(path, QByteArray::fromStdString(writeYard(yard)));
    prompts.openName = path;
    click(&w, "chooseYard");
    ASSERT_TRUE(waitForPlan());
    for (const DiameterPlan& d : *w.schedule()->stockPlan) EXPECT_TRUE(d.shortage.empty()) << d.diameter;
    const QString fromYard = child<QLabel>(&w, "planSummary")->text();
    EXPECT_FALSE(fromYard.contains("cannot be cut from the yard")) << fromYard.toStdString();
    for (const auto& [d, sum] : bent)
        EXPECT_TRUE(fromYard.contains(QString("Ø%1: not in this plan: %2 bent bars").arg(d).arg(sum.first)) &&
                    fromYard.contains("longer than the yard's longest bar (600 cm), they need laps"))
            << fromYard.toStdString();
}

// The bar tags, the PDF, the workbook, the DXF and the IFC model are written away from the window:
// the export returns at once with a progress dialog showing and the window's
// events running; the file comes whole, or with Cancel not at all.
TEST_F(ScheduleWindow, ExportsAreWrittenAwayFromTheWindow)
{
    openProject(vek::test::regularFloor(200, 9));
    const struct {
        QString action, file;
        QByteArray starts;
    } exports[] = {{"Bar &tags…", "tags.pdf", "%PDF"},
                   {"Export P&DF…", "floor.pdf", "%PDF"},
                   {"&Workbook…", "floor.xlsx", "PK"},
                   {"&DXF…", "floor.dxf", "0\nSECTION\n2\nHEADER"},
                   {"&IFC…", "floor.ifc", "ISO-10303-21;"}};
    for (const auto& e : exports) {
        prompts.fileName = dir.filePath(e.file);
        QAction* action = nullptr;
        for (QAction* a : window().findChildren<QAction*>())
            if (a->text() == e.action) action = a;
        ASSERT_TRUE(action);
        action->trigger();
        EXPECT_TRUE(window().exporting()) << e.file.toStdString();
        auto* progress = window().findChild<QProgressDialog*>("exportProgress");
        ASSERT_TRUE(progress);
        EXPECT_TRUE(progress->isVisible());
        // The window's own events run while the file is written.
        bool ticked = false;
        QTimer::singleShot(0, &window(), [&ticked] { ticked = true; });
        EXPECT_TRUE(QTest::qWaitFor([&ticked] { return ticked; }, 1000));
        waitForExports();
        EXPECT_TRUE(contents(prompts.fileName).startsWith(e.starts)) << e.file.toStdString();
        QApplication::processEvents();
        for (auto* p : window().findChildren<QProgressDialog*>("exportProgress")) EXPECT_FALSE(p->isVisible());
    }

    // Cancelled: the file that was there stays as it was, and no other is left.
    prompts.fileName = dir.filePath("tags.pdf");
    write(prompts.fileName, "kept");
    prompts.answer = true;  // replace it
    for (QAction* a : window().findChildren<QAction*>())
        if (a->text() == "Bar &tags…") a->trigger();
    QProgressDialog* progress = nullptr;
    for (auto* p : window().findChildren<QProgressDialog*>("exportProgress"))
        if (p->isVisible()) progress = p;
    ASSERT_TRUE(progress);
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    waitForExports();
    EXPECT_EQ(contents(prompts.fileName), "kept");
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({"floor.dxf", "floor.ifc", "floor.pdf", "floor.vek", "floor.xlsx", "tags.pdf"}))
        << "no temporary file left";
}

// What a desktop program does: file dialogs start where the project is, a
// dropped project opens (asking about the changes in hand), Properties is one
// undo step with the drawing, revision and grade, every mnemonic is unique,
// keys switch the tabs, and the layout is kept for the next window.
TEST_F(ScheduleWindow, BehavesAsADesktopProgram)
{
    openProject(vek::test::regularFloor(3, 3), "first.vek");
    ScheduleForm& w = window();
    // The open dialog starts in the project's folder; a save in another folder is remembered.
    prompts.openName.clear();
    trigger("&Open…");
    ASSERT_FALSE(prompts.openDirectories.isEmpty());
    EXPECT_EQ(prompts.openDirectories.back(), dir.path());
    EXPECT_TRUE(prompts.suggestedNames.isEmpty());
    prompts.fileName.clear();
    trigger("Export P&DF…");
    ASSERT_FALSE(prompts.suggestedNames.isEmpty());
    EXPECT_EQ(prompts.suggestedNames.back(), dir.filePath("first.pdf"));

    // Properties: the drawing, revision and grade, and all of it one undo step.
    const int steps = w.undoStack()->count();
    trigger("&Properties…");
    auto* dialog = w.findChild<QDialog*>("projectProperties");
    ASSERT_TRUE(dialog);
    setText(dialog, "projectName", "Level 2");
    setText(dialog, "propertiesDrawing", "S-201");
    setText(dialog, "propertiesRevision", "C");
    setText(dialog, "propertiesGrade", "B500C");
    setText(dialog, "propertiesStock", "1200, 600");
    child<QSpinBox>(dialog, "propertiesKerf")->setValue(3);
    child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(w.undoStack()->count(), steps + 1);
    EXPECT_EQ(w.undoStack()->undoText(), "Set the project's name, drawing, revision, grade, stock lengths, saw kerf");
    EXPECT_EQ(w.project().name, "Level 2");
    EXPECT_EQ(w.project().drawing, "S-201");
    EXPECT_EQ(w.project().revision, "C");
    EXPECT_EQ(w.project().grade, "B500C");
    EXPECT_EQ(w.project().stock, (std::vector<int>{1200, 600}));
    EXPECT_EQ(w.project().kerf, 3);
    EXPECT_NE(bvbsFile(w.project(), *w.schedule()).find("@rS-201@iC@"), std::string::npos);
    w.undoStack()->undo();
    EXPECT_EQ(w.project().drawing, "1");
    EXPECT_EQ(w.project().grade, "B500B");
    EXPECT_EQ(w.project().name, "Benchmark floor");
    w.undoStack()->redo();

    // A project dropped on the window: the changes in hand are asked about first.
    Project other = exampleProject();
    other.name = "Dropped";
    const QString dropped = dir.filePath("dropped.vek");
    write(dropped, QByteArray::fromStdString(writeProject(other)));
    const auto drop = [&w](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropEvent(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &dropEvent);
        QApplication::processEvents();
        return true;
    };
    EXPECT_FALSE(drop(dir.filePath("notes.txt"))) << "only a project is taken";
    prompts.unsavedAnswer = Prompts::Unsaved::cancel;
    ASSERT_TRUE(drop(dropped));
    EXPECT_EQ(prompts.unsavedAsked.size(), 1);
    EXPECT_EQ(w.project().name, "Level 2");
    prompts.unsavedAnswer = Prompts::Unsaved::discard;
    ASSERT_TRUE(drop(dropped));
    EXPECT_EQ(w.project().name, "Dropped");
    EXPECT_EQ(w.filePath(), dropped);

    // A one-span beam has no support bars to offer.
    addBeam(1, 1);
    w.selectMember(static_cast<int>(w.project().members.size()) - 1);
    ASSERT_TRUE(detailHasRole(1, Role::support));
    EXPECT_FALSE(child<QWidget>(&w, "supportCount")->isVisibleTo(&w));
    addBeam(3, 1);
    w.selectMember(static_cast<int>(w.project().members.size()) - 1);
    EXPECT_TRUE(child<QWidget>(&w, "supportCount")->isVisibleTo(&w));

    // Every mnemonic of the window once, whichever tab is shown.
    w.show();
    auto* tabs = child<QTabWidget>(&w, "scheduleTabs");
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        QApplication::processEvents();
        std::map<QString, QStringList> owners;
        for (QAction* menu : w.menuBar()->actions())
            owners[QKeySequence::mnemonic(menu->text()).toString()] << menu->text();
        for (QWidget* widget : w.findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(&w)) continue;
            QString text;
            if (auto* b = qobject_cast<QAbstractButton*>(widget))
                text = b->text();
            else if (auto* l = qobject_cast<QLabel*>(widget); l && l->buddy())
                text = l->text();
            else if (auto* g = qobject_cast<QGroupBox*>(widget); g && g->isCheckable())
                text = g->title();
            const QString key = QKeySequence::mnemonic(text).toString();
            if (!key.isEmpty()) owners[key] << text;
        }
        for (const auto& [key, texts] : owners)
            EXPECT_EQ(texts.size(), 1) << tabs->tabText(t).toStdString() << ": " << key.toStdString() << " is "
                                       << texts.join(" and ").toStdString();
    }

    // Keys switch the tabs.
    tabs->setCurrentIndex(0);
    QTest::keyClick(&w, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    QTest::keyClick(&w, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 3);
    QTest::keyClick(&w, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);

    // The tab, the panel's place and its splitter are there again in the next window.
    w.findChild<QAction*>("membersBeside")->setChecked(false);
    w.findChild<QAction*>("membersBeside")->trigger();  // beside
    auto* split = child<QSplitter>(&w, "mainSplitter");
    split->setSizes({250, 700});
    const QList<int> sizes = split->sizes();
    ASSERT_TRUE(w.close());
    ScheduleForm next(prompts);
    EXPECT_EQ(child<QTabWidget>(&next, "scheduleTabs")->currentIndex(), 2);
    EXPECT_TRUE(next.findChild<QAction*>("membersBeside")->isChecked());
    EXPECT_EQ(child<QSplitter>(&next, "mainSplitter")->orientation(), Qt::Horizontal);
    next.resize(w.size());
    next.show();
    QApplication::processEvents();
    EXPECT_EQ(child<QSplitter>(&next, "mainSplitter")->sizes(), sizes);
}

// The print preview goes page by page, to a page typed, and zooms.
TEST_F(ScheduleWindow, ThePrintPreviewGoesPageByPageAndZooms)
{
    openProject(vek::test::regularFloor(20, 3));
    const QByteArray pdf = render::schedulePdf(window().project(), *window().schedule(), QDate(2026, 12, 14));
    bool looked = false;
    QTimer::singleShot(300, [&looked] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        auto* page = dialog->findChild<QSpinBox*>("previewPage");
        ASSERT_TRUE(page);
        const int pages = page->maximum();
        EXPECT_GT(pages, 3);
        EXPECT_EQ(page->value(), 1);
        const auto act = [dialog](const char* name) { dialog->findChild<QAction*>(name)->trigger(); };
        act("nextPage");
        EXPECT_EQ(page->value(), 2);
        act("lastPage");
        EXPECT_EQ(page->value(), pages);
        act("previousPage");
        EXPECT_EQ(page->value(), pages - 1);
        act("firstPage");
        EXPECT_EQ(page->value(), 1);
        page->setValue(3);
        act("nextPage");
        EXPECT_EQ(page->value(), 4);
        auto* zoom = dialog->findChild<QLabel*>("previewZoom");
        EXPECT_EQ(zoom->text(), "page width");
        act("zoomIn");
        EXPECT_TRUE(zoom->text().endsWith("%")) << zoom->text().toStdString();
        act("fitPage");
        EXPECT_EQ(zoom->text(), "whole page");
        act("fitWidth");
        EXPECT_EQ(zoom->text(), "page width");
        looked = true;
        dialog->close();
    });
    MessageBoxPrompts().documentPreview(&window(), pdf, [](QPrinter&) {});
    EXPECT_TRUE(looked);
}

// Take says what it does: its question names what the plan cannot cut; a
// floor whose take the yard's log already holds is asked about again, naming
// that take; after the take the status line and the tab say how many bars
// left and how many remnants came in; a plan that cuts nothing is not taken.
TEST_F(ScheduleWindow, TakeSaysWhatItDoesAndAsksAgainForAFloorTakenBefore)
{
    addBeam(2, 4);
    ASSERT_TRUE(waitForPlan());
    const QString project = dir.filePath("floor.vek");
    ASSERT_EQ(window().document().saveAs(project), "");
    // Plenty of every diameter but the smallest, of which the yard holds none.
    Yard yard = ampleYard(*window().schedule());
    const int smallest = yard.bars.front().diameter;
    std::erase_if(yard.bars, [&](const YardBar& b) { return b.diameter == smallest; });
    const QString path = dir.filePath("site.vekyard");
    write(path, QByteArray::fromStdString(writeYard(yard)));
    prompts.openName = path;
    click(&window(), "chooseYard");
    ASSERT_TRUE(waitForPlan());

    prompts.asked.clear();
    click(&window(), "takeFromYard");
    ASSERT_EQ(prompts.asked.size(), 1u) << "no take of this floor yet: asked once";
    const QString question = prompts.asked[0].text;
    EXPECT_TRUE(question.contains(QString("\u00d8%1: ").arg(smallest)) &&
                question.contains("cannot be cut from the yard"))
        << question.toStdString();
    const Yard once = *readYard(contents(path).toStdString()).yard;
    ASSERT_EQ(once.takes.size(), 1u);
    const QRegularExpression counts("\\d+ bars left the yard, \\d+ remnants came in");
    EXPECT_TRUE(counts.match(child<QLabel>(&window(), "takenStatus")->text()).hasMatch())
        << child<QLabel>(&window(), "takenStatus")->text().toStdString();
    EXPECT_TRUE(child<QTabWidget>(&window(), "scheduleTabs")
                    ->tabText(1)
                    .contains(QString("taken: %1 bars out").arg(barsCounted(once.takes[0].out))));

    // The yard chosen again, the same floor: asked again, naming the take; No takes nothing.
    click(&window(), "chooseYard");
    ASSERT_TRUE(waitForPlan());
    prompts.asked.clear();
    prompts.answers = {true, false};
    click(&window(), "takeFromYard");
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_TRUE(prompts.asked[1].yesNo);
    EXPECT_TRUE(prompts.asked[1].text.contains("already holds a take of this project"));
    EXPECT_TRUE(prompts.asked[1].text.contains(QString::fromStdString(once.takes[0].id)));
    EXPECT_EQ(readYard(contents(path).toStdString()).yard, once);
    // Yes to both: taken once more, as the user asked.
    prompts.answers = {true, true};
    click(&window(), "takeFromYard");
    EXPECT_EQ(readYard(contents(path).toStdString()).yard->takes.size(), 2u);

    // A colleague's take of another floor, last in the log: Undo Take says whose it is before it is put back.
    Yard other = *readYard(contents(path).toStdString()).yard;
    other.takes.push_back({"t-0c0ffee0c0ff", "Block B", "b.vek", "/site/b.vek", "2027-01-04T09:00:00+00:00", {}, {}});
    write(path, QByteArray::fromStdString(writeYard(other)));
    click(&window(), "chooseYard");
    ASSERT_TRUE(waitForPlan());
    prompts.asked.clear();
    prompts.answers = {false};
    click(&window(), "undoTake");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].text.contains("It is not this project's take: it was taken for Block B (b.vek)"))
        << prompts.asked[0].text.toStdString();
    EXPECT_TRUE(prompts.asked[0].text.contains("take t-0c0ffee0c0ff"));
    EXPECT_EQ(readYard(contents(path).toStdString()).yard, other);

    // A floor with nothing the yard can cut: Take stays off, and the document refuses it.
    window().document().reset(ProjectDocument::fresh(), {});
    click(&window(), "chooseYard");
    ASSERT_TRUE(waitForPlan());
    EXPECT_FALSE(child<QPushButton>(&window(), "takeFromYard")->isEnabled());
    EXPECT_EQ(window().document().takeFromYard(), "There is no plan from a yard to take.");
    EXPECT_EQ(readYard(contents(path).toStdString()).yard->takes.size(), 3u);
}
