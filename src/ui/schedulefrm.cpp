#include "ui/schedulefrm.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

#include "files/whole_file.h"
#include "outputs/output_formats.h"
#include "outputs/write_output.h"
#include "render/documents.h"
#include "render/qt_text.h"
#include "render/schedule_document.h"
#include "ui/disk_watch.h"
#include "ui/elevation_view.h"
#include "ui/loose_bars_view.h"
#include "ui/member_editor.h"
#include "ui/member_list.h"
#include "ui/plan_runner.h"
#include "ui/plan_view.h"
#include "schedule/yard_take.h"
#include "ui/project_document.h"
#include "ui/properties_dialog.h"
#include "ui/schedule_view.h"
#include "ui/wheel_guard.h"

namespace vek::ui {

namespace {

// Shared by the waits for the plan and for the print layout, both of which run through
// waitBehindDialog().
constexpr int kPlanWaitShownAfterMs = 500;
constexpr char kLayoutGroup[] = "scheduleWindow";  // the window's place and layout in the settings

// Spans "400" and "520" give "400, 520", for the undo step and status line of an update.
QString spansText(const BeamTexts& t)
{
    QStringList spans;
    for (const std::string& s : t.spans) spans.push_back(q(s));
    return spans.join(", ");
}

}  // namespace

ScheduleForm::ScheduleForm(Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), doc_(new ProjectDocument(this)), documents_(render::documentWriter())
{
    setObjectName("schedulefrm");
    members_ = new MemberList(*doc_);
    editor_ = new MemberEditor(*doc_);
    editor_->setObjectName("memberEditor");

    // The members and editor above the tabs, or beside them, or out of the way.
    split_ = new QSplitter(Qt::Vertical);
    split_->setObjectName("mainSplitter");
    panel_ = new QSplitter(Qt::Horizontal);
    panel_->setObjectName("membersPanel");
    panel_->addWidget(members_);
    // The editor scrolls where the panel is narrower or lower than it: beside
    // the tabs on a small screen the panel leaves them their room.
    auto* editorScroll = new QScrollArea;
    editorScroll->setWidget(editor_);
    editorScroll->setWidgetResizable(true);
    editorScroll->setFrameShape(QFrame::NoFrame);
    editorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    panel_->addWidget(editorScroll);
    panel_->setStretchFactor(0, 3);
    panel_->setStretchFactor(1, 2);
    split_->addWidget(panel_);
    split_->addWidget(buildTabs());
    split_->setStretchFactor(1, 2);
    split_->setCollapsible(1, false);
    setCentralWidget(split_);
    buildMenus();
    restoreLayout();
    statusBar()->setObjectName("status");
    takenStatus_ = new QLabel;
    takenStatus_->setObjectName("takenStatus");
    statusBar()->addWidget(takenStatus_);
    connect(doc_, &ProjectDocument::planChanged, this, &ScheduleForm::updateTaken);

    connect(members_, &MemberList::currentChanged, this, &ScheduleForm::currentChanged);
    connect(doc_, &ProjectDocument::changed, this, [this](int member) {
        if (member >= 0 && member == members_->current()) currentChanged(member);
    });
    connect(doc_, &ProjectDocument::fileChanged, this, &ScheduleForm::updateTitle);
    // A different project: no member of it is in the editor or the calculator
    // yet (a reset selects the first member of an opened project, if any).
    connect(doc_, &ProjectDocument::replaced, this, [this] {
        calculatorMember_ = -1;
        members_->select(-1);
    });
    // The calculator's member is followed as members come and go before it.
    connect(doc_, &ProjectDocument::membersInserted, this, [this](int index, int count) {
        if (calculatorMember_ >= index) calculatorMember_ += count;
    });
    connect(doc_, &ProjectDocument::membersRemoved, this, [this](int index, int count) {
        if (calculatorMember_ >= index && calculatorMember_ < index + count)
            calculatorMember_ = -1;
        else if (calculatorMember_ >= index + count)
            calculatorMember_ -= count;
        // The last member gone: nothing is selected, and the editor is empty.
        if (project().members.empty()) members_->select(-1);
    });
    connect(editor_, &MemberEditor::refused, this, &ScheduleForm::message);
    connect(planView_, &PlanView::refused, this, &ScheduleForm::message);
    connect(planView_, &PlanView::done, this, [this](const QString& what) { statusBar()->showMessage(what, 8000); });
    connect(looseBars_, &LooseBarsView::refused, this, &ScheduleForm::message);
    connect(editor_, &MemberEditor::showInCalculatorRequested, this, [this](int i) {
        if (i < 0) return;
        const Member& m = project().members[static_cast<std::size_t>(i)];
        calculatorMember_ = i;
        emit showInCalculatorRequested(m.texts, m.detail);
    });
    connect(editor_, &MemberEditor::updateFromCalculatorRequested, this, [this] {
        const std::optional<CalculatorBeam> beam = calculatorBeam_ ? calculatorBeam_() : std::nullopt;
        updateSelected(beam ? beam->texts : BeamTexts{}, beam ? std::optional<int>(beam->detail) : std::nullopt);
    });
    connect(scheduleView_, &ScheduleView::memberChosen, this, &ScheduleForm::selectMember);
    connect(editor_, &MemberEditor::duplicateRequested, this, &ScheduleForm::duplicate);
    connect(editor_, &MemberEditor::removeRequested, doc_, &ProjectDocument::removeMember);
    // The project and the yard as others change them on disk; a wheel turned
    // to scroll the editor never edits a box.
    connect(new DiskNotices(this, *doc_, prompts_), &DiskNotices::said, this,
            [this](const QString& text) { statusBar()->showMessage(text, 15000); });
    new WheelGuard(this);

    // It fits a 1024 x 768 screen whatever the project: the tables scroll.
    setMinimumSize(760, 520);
    setAcceptDrops(true);
    resize(1000, 700);
    updateTitle();
    updateTaken();
    currentChanged(-1);
}

ScheduleForm::~ScheduleForm()
{
    // The views go while the document is still whole; the running plan stops
    // when the document goes.
    doc_->disconnect(this);
    // Left to QObject, children go in the order they were added, so the document would go before
    // the views that refer to it. The disconnect above keeps its signals from reaching this
    // half-destroyed window.
    delete centralWidget();
}

const Project& ScheduleForm::project() const { return doc_->project(); }
const std::optional<Schedule>& ScheduleForm::schedule() const
{
    // The same choice as ScheduleView::refresh() makes, so callers get the schedule that the table
    // shows.
    return doc_->planReady() ? doc_->planned() : doc_->schedule();
}
QString ScheduleForm::error() const { return doc_->error(); }
bool ScheduleForm::planReady() const { return doc_->planReady(); }
QString ScheduleForm::filePath() const { return doc_->path(); }
int ScheduleForm::selectedMember() const { return members_->current(); }
QUndoStack* ScheduleForm::undoStack() const { return doc_->undoStack(); }

void ScheduleForm::buildMenus()
{
    const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* a = menu->addAction(text);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu("&File");
    add(file, "&New", QKeySequence::New, [this] { newProject(); });
    add(file, "&Open…", QKeySequence::Open, [this] { openChosen(); });
    recentMenu_ = file->addMenu("Open &recent");
    connect(recentMenu_, &QMenu::aboutToShow, this, &ScheduleForm::fillRecentMenu);
    add(file, "&Import members…", QKeySequence(), [this] { importMembers(); });
    file->addSeparator();
    add(file, "&Save", QKeySequence::Save, [this] { save(); });
    add(file, "Save &As…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveAsChosen(); });
    file->addSeparator();
    // The exports, as the table of formats offers them: in File, then under File › Export.
    std::vector<const ScheduleFormat*> offered;
    for (const ScheduleFormat& f : kScheduleFormats)
        if (!f.menu.text.empty()) offered.push_back(&f);
    std::ranges::sort(offered, {}, [](const ScheduleFormat* f) { return std::pair(f->menu.submenu, f->menu.place); });
    QMenu* exportMenu = nullptr;
    for (const ScheduleFormat* f : offered) {
        if (f->menu.submenu && !exportMenu) exportMenu = file->addMenu("&Export");
        add(f->menu.submenu ? exportMenu : file, q(f->menu.text), QKeySequence(), [this, f] { exportAs(*f); });
    }
    add(file, "&Print…", QKeySequence::Print, [this] { print(); });
    file->addSeparator();
    add(file, "&Close", QKeySequence::Close, [this] { close(); });

    QMenu* editMenu = menuBar()->addMenu("&Edit");
    QAction* undo = doc_->undoStack()->createUndoAction(this, "&Undo");
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = doc_->undoStack()->createRedoAction(this, "&Redo");
    redo->setShortcut(QKeySequence::Redo);
    editMenu->addAction(undo);
    editMenu->addAction(redo);

    QMenu* memberMenu = menuBar()->addMenu("&Member");
    QAction* addFromCalculator = add(memberMenu, "&Add from calculator", QKeySequence(), [this] {
        const std::optional<CalculatorBeam> beam = calculatorBeam_ ? calculatorBeam_() : std::nullopt;
        if (beam)
            addMember(beam->texts, beam->detail);
        else
            message("Solve a beam in the calculator first: a member is added from its solve.");
    });
    addFromCalculator->setObjectName("addFromCalculator");
    updateAction_ = add(memberMenu, "&Update from calculator", QKeySequence(), [this] {
        const std::optional<CalculatorBeam> beam = calculatorBeam_ ? calculatorBeam_() : std::nullopt;
        updateSelected(beam ? beam->texts : BeamTexts{}, beam ? std::optional<int>(beam->detail) : std::nullopt);
    });
    updateAction_->setObjectName("updateMemberFromCalculator");
    duplicateAction_ = add(memberMenu, "&Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D),
                           [this] { duplicate(selectedMember()); });
    // Delete removes the selected member; a text box keeps Delete for its text.
    removeAction_ = add(memberMenu, "&Remove", QKeySequence::Delete, [this] { doc_->removeMember(selectedMember()); });

    QMenu* projectMenu = menuBar()->addMenu("&Project");
    add(projectMenu, "&Properties…", QKeySequence(), [this] { showProperties(); });

    QMenu* view = menuBar()->addMenu("&View");
    panelAction_ = add(view, "&Members and editor", QKeySequence(Qt::Key_F9),
                       [this](bool on) { panel_->setVisible(on); });
    panelAction_->setObjectName("showMembersPanel");
    panelAction_->setCheckable(true);
    panelAction_->setChecked(true);
    besideAction_ = add(view, "Members at the &side", QKeySequence(Qt::CTRL | Qt::Key_F9),
                        [this](bool on) { placePanel(on); });
    besideAction_->setObjectName("membersBeside");
    besideAction_->setCheckable(true);
    view->addSeparator();
    // Tabs by key wherever the focus is: the tables keep Ctrl+PgUp/PgDn for nothing else.
    add(view, "&Next tab", QKeySequence(Qt::CTRL | Qt::Key_PageDown),
        [this] { tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % tabs_->count()); });
    add(view, "Pre&vious tab", QKeySequence(Qt::CTRL | Qt::Key_PageUp),
        [this] { tabs_->setCurrentIndex((tabs_->currentIndex() + tabs_->count() - 1) % tabs_->count()); });
    const QString tabNames[] = {"&1 Schedule", "&2 Stock plan", "&3 Loose bars", "&4 Elevation"};
    for (int i = 0; i < 4; ++i)
        add(view, tabNames[i], QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)),
            [this, i] { tabs_->setCurrentIndex(i); });
}

void ScheduleForm::placePanel(bool beside)
{
    // Brings the tick into line when restoreLayout() calls; setChecked() sends no triggered, so
    // this does not call itself again.
    if (besideAction_->isChecked() != beside) besideAction_->setChecked(beside);
    // The two splitters lie crosswise: with the panel at the side, the members stand above the
    // editor, and with the panel on top they sit next to each other.
    split_->setOrientation(beside ? Qt::Horizontal : Qt::Vertical);
    panel_->setOrientation(beside ? Qt::Vertical : Qt::Horizontal);
    // The floors of 800 and 600 give sensible shares while the window is still small or not yet
    // laid out.
    const int whole = beside ? std::max(width(), 800) : std::max(height(), 600);
    // At the side, 1000 pixels give the panel min(360, 400) = 360 and the tabs 640, while 800 give
    // 320 and 480. On top, a height of 700 gives 280 and 420.
    const int part = beside ? std::min(360, whole * 2 / 5) : whole * 2 / 5;
    split_->setSizes({part, whole - part});
}

void ScheduleForm::restoreLayout()
{
    QSettings settings("Vek", "Vek");
    settings.beginGroup(kLayoutGroup);
    // On a screen of little height the members go beside the tabs, so that the
    // schedule shows a good many rows, where it is wide enough for both (not
    // 1024 x 768 at scale 1.5); the user's own choice is kept.
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    const bool small = on && on->availableGeometry().height() < 900 && on->availableGeometry().width() >= 1000;
    placePanel(settings.value("membersBeside", small).toBool());
    split_->restoreState(settings.value("mainSplitter").toByteArray());
    panel_->restoreState(settings.value("membersPanel").toByteArray());
    scheduleView_->splitter()->restoreState(settings.value("scheduleSplitter").toByteArray());
    const bool shown = settings.value("membersShown", true).toBool();
    panelAction_->setChecked(shown);
    panel_->setVisible(shown);
    tabs_->setCurrentIndex(std::clamp(settings.value("tab", 0).toInt(), 0, tabs_->count() - 1));
}

// Writes under the same keys that restoreLayout() reads, except for the geometry, which
// showEvent() takes up.
void ScheduleForm::saveLayout()
{
    QSettings settings("Vek", "Vek");
    settings.beginGroup(kLayoutGroup);
    settings.setValue("geometry", saveGeometry());
    settings.setValue("membersBeside", besideAction_->isChecked());
    settings.setValue("membersShown", panelAction_->isChecked());
    settings.setValue("mainSplitter", split_->saveState());
    settings.setValue("membersPanel", panel_->saveState());
    settings.setValue("scheduleSplitter", scheduleView_->splitter()->saveState());
    settings.setValue("tab", tabs_->currentIndex());
}

QWidget* ScheduleForm::buildTabs()
{
    // Tab order counts beyond looks: the Ctrl+1 to Ctrl+4 shortcuts and the stored tab number go
    // by position.
    tabs_ = new QTabWidget;
    tabs_->setObjectName("scheduleTabs");
    scheduleView_ = new ScheduleView(*doc_);
    planView_ = new PlanView(*doc_, prompts_);
    looseBars_ = new LooseBarsView(*doc_);
    elevation_ = new ElevationView(*doc_);
    tabs_->addTab(scheduleView_, "Schedule");
    tabs_->addTab(planView_, "Stock plan");
    tabs_->addTab(looseBars_, "Loose bars");
    tabs_->addTab(elevation_, "Elevation");
    // A bar clicked on the drawing and its row in the table select each other.
    connect(elevation_, &ElevationView::barClicked, scheduleView_, &ScheduleView::selectMark);
    connect(scheduleView_, &ScheduleView::markSelected, elevation_, &ElevationView::selectBar);
    connect(elevation_, &ElevationView::barActivated, this, [this] { tabs_->setCurrentWidget(scheduleView_); });
    return tabs_;
}

void ScheduleForm::currentChanged(int member)
{
    editor_->setMember(member);
    elevation_->setMember(member);
    const bool some = editor_->member() >= 0;
    duplicateAction_->setEnabled(some);
    removeAction_->setEnabled(some);
    updateAction_->setEnabled(some);
}

void ScheduleForm::setCalculator(std::function<std::optional<CalculatorBeam>()> solvedBeam, QWidget* window)
{
    // The function is kept, not its result: it is called afresh whenever the beam is needed, so it
    // has to stay callable as long as this window uses it.
    calculatorBeam_ = std::move(solvedBeam);
    calculator_ = window;
    updateCalculatorState();
}

void ScheduleForm::updateCalculatorState()
{
    // An empty std::function throws when called, hence the test before the call.
    editor_->setCalculatorSolved(calculatorBeam_ && calculatorBeam_().has_value());
}

void ScheduleForm::changeEvent(QEvent* e)
{
    // The calculator may have solved or cleared its beam while this was away.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) updateCalculatorState();
    QMainWindow::changeEvent(e);
}

void ScheduleForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    updateCalculatorState();
    doc_->ensurePlan();
    if (placed_) return;
    placed_ = true;
    QScreen* screen = calculator_ && calculator_->isVisible() ? calculator_->screen() : this->screen();
    // No larger than the screen, at any scale: the window and its least size
    // leave the frame its room on it.
    const auto fitted = [this](const QRect& avail) {
        // A frame not yet known (a window not yet on the screen) is given a title bar's height.
        QSize frame = frameGeometry().size() - size();
        if (frame.isNull()) frame = QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
        const QSize room = (avail.size() - frame).expandedTo(QSize(200, 150));
        setMinimumSize(minimumSize().boundedTo(room));
        if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room));
    };
    // Where the user left it, if that is still on a screen.
    const QByteArray geometry = QSettings("Vek", "Vek").value(QString(kLayoutGroup) + "/geometry").toByteArray();
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        if (!this->screen()) return;
        // Left at another scale, it may now be larger than its screen, or off it.
        const QRect avail = this->screen()->availableGeometry();
        fitted(avail);
        QRect r = frameGeometry();
        r.moveLeft(std::clamp(r.left(), avail.left(), std::max(avail.left(), avail.right() - r.width() + 1)));
        r.moveTop(std::clamp(r.top(), avail.top(), std::max(avail.top(), avail.bottom() - r.height() + 1)));
        if (r.topLeft() != frameGeometry().topLeft()) move(r.topLeft());
        return;
    }
    // Centred over the calculator, or the screen, and wholly on that screen.
    if (!screen) return;
    const QRect avail = screen->availableGeometry();
    fitted(avail);
    const QRect over = calculator_ && calculator_->isVisible() ? calculator_->frameGeometry() : avail;
    QSize size = frameGeometry().size().boundedTo(avail.size());
    QRect r(QPoint(0, 0), size);
    r.moveCenter(over.center());
    r.moveLeft(std::clamp(r.left(), avail.left(), avail.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), avail.top(), avail.bottom() - r.height() + 1));
    move(r.topLeft());
}

void ScheduleForm::selectMember(int index)
{
    // The list's currentChanged signal is what loads the editor and the elevation, through
    // currentChanged() above.
    members_->select(index);
    updateCalculatorState();
}

void ScheduleForm::addMember(const BeamTexts& texts, int detail)
{
    // The size before the insertion is the index of the new last member.
    const int index = static_cast<int>(project().members.size());
    const Member m = newMember(texts, detail, unusedName(project()));
    doc_->insertMember(index, m, QString("Add %1").arg(q(m.name)));
    // Set after insertMember(), since the membersInserted handler would otherwise move it on by
    // one.
    calculatorMember_ = index;  // the calculator holds the new member's beam
    selectMember(index);
    show();
    raise();
    activateWindow();
}

void ScheduleForm::duplicate(int member)
{
    // With no member selected the number is -1, and that does nothing.
    if (member < 0 || member >= static_cast<int>(project().members.size())) return;
    // A copy by value, because the insertion below changes the very list it was taken from.
    Member copy = project().members[static_cast<std::size_t>(member)];
    const QString of = q(copy.name);
    copy.name = copyName(project(), copy.name);
    // The copy goes right behind its original and is selected, while the calculator's member, if
    // it stood behind, moves on with the insertion.
    doc_->insertMember(member + 1, copy, QString("Duplicate %1 as %2").arg(of, q(copy.name)));
    selectMember(member + 1);
}

bool ScheduleForm::updateSelected(const BeamTexts& texts, std::optional<int> detail)
{
    const int i = selectedMember();
    if (i < 0) return false;
    if (!detail || !solveBeam(texts, *detail, false).ok()) {
        message("The calculator has no solved beam: solve the beam there first, then update the member from it.");
        return false;
    }
    const Member& before = project().members[static_cast<std::size_t>(i)];
    const Member m = withBeam(before, texts, *detail);
    if (const std::optional<LinkFault> fault = linkFault(m, standardOf(project()))) {
        message(QString("%1 keeps its beam: with the calculator's, its links (%2) %3.")
                    .arg(q(m.name), q(fault->where), q(fault->what)));
        return false;
    }
    if (m == before) {
        statusBar()->showMessage(QString("%1 is already the calculator's beam.").arg(q(m.name)), 5000);
        return true;
    }
    // Another member's beam (or one typed afresh) replaces this one only when asked.
    if (i != calculatorMember_) {
        const bool known = calculatorMember_ >= 0 && calculatorMember_ < static_cast<int>(project().members.size());
        const QString text =
            known ? QString(
                        "Update %1 with the beam of %2 from the calculator?\nThe spans and detail of %1 are "
                        "replaced by those of %2.")
                        .arg(q(m.name), q(project().members[static_cast<std::size_t>(calculatorMember_)].name))
                  : QString(
                        "Update %1 with the beam in the calculator?\nThat beam did not come from %1: its "
                        "spans and detail are replaced.")
                        .arg(q(m.name));
        if (!prompts_.ask(this, {"Update from calculator", text, Prompt::Icon::question, true})) return false;
    }
    const QString what =
        QString("%1 from calculator: detail %2, spans %3").arg(q(m.name)).arg(m.detail).arg(spansText(m.texts));
    doc_->setMember(i, m, "Update " + what, ProjectDocument::Field::beam);
    calculatorMember_ = i;  // the calculator's beam is now this member's
    statusBar()->showMessage("Updated " + what, 8000);
    return true;
}

void ScheduleForm::updateTitle()
{
    // Qt puts an asterisk in place of [*] while the window is marked modified, and nothing
    // otherwise.
    setWindowTitle(QString("Vek schedule — %1[*]").arg(doc_->displayName()));
    setWindowModified(doc_->isModified());
}

void ScheduleForm::updateTaken()
{
    const QString taken = doc_->planTaken();
    takenStatus_->setText(taken.isEmpty() ? QString() : "Stock plan " + taken);
    const std::optional<YardTake>& made = doc_->takeMade();
    tabs_->setTabText(tabs_->indexOf(planView_), !made ? QString("Stock plan")
                                                       : QString("Stock plan (taken: %1 bars out, %2 remnants in)")
                                                             .arg(barsCounted(made->out))
                                                             .arg(barsCounted(made->in)));
}

void ScheduleForm::message(const QString& text)
{
    // Every message of this window refuses or says what failed.
    prompts_.ask(this, {"Vek schedule", text, Prompt::Icon::warning, false});
}

std::optional<Schedule> ScheduleForm::plannedSchedule()
{
    // Without a schedule there is nothing to plan, so the document's error is told. An empty
    // result means the user has been told or has cancelled, and callers just return.
    if (!doc_->schedule()) {
        message(error());
        return std::nullopt;
    }
    if (!doc_->planReady()) {
        // Never planned on this thread: the worker starts now, and a dialog
        // with Cancel shows when the wait is long enough to notice.
        doc_->planner().startNow();
        QEventLoop loop;
        // Connected to the local loop, so the connection ends with it when this function returns.
        connect(doc_, &ProjectDocument::planChanged, &loop, &QEventLoop::quit);
        waitBehindDialog(loop, "Planning the stock…", "planWait", "Vek schedule");
        // The document is asked rather than the dialog's answer: a plan that became ready just as
        // Cancel was pressed is still used, and a planChanged that brought no plan counts as none.
        if (!doc_->planReady()) return std::nullopt;
    }
    // Returned as a copy, so later edits to the document do not reach an export already under way.
    return doc_->planned();
}

// The caller connects its own finishing signal to the loop beforehand; this adds the second way
// out, Cancel, and gives false for that one.
bool ScheduleForm::waitBehindDialog(QEventLoop& loop, const QString& text, const QString& name, const QString& title)
{
    // The dialog goes, with its own timer, when the wait ends: kept hidden
    // behind a print preview, it once showed itself over it after four seconds.
    QProgressDialog wait(text, "Cancel", 0, 0, this);
    wait.setObjectName(name);
    wait.setWindowTitle(title);
    wait.setWindowModality(Qt::WindowModal);
    wait.setMinimumDuration(0);
    // Showing is left to the timer below: a wait of 300 ms shows no dialog, and one of two seconds
    // shows it after the first half.
    wait.hide();
    QTimer shower;
    shower.setSingleShot(true);
    connect(&shower, &QTimer::timeout, &wait, &QWidget::show);
    shower.start(kPlanWaitShownAfterMs);
    bool cancelled = false;
    // The lambda refers to locals, which works because the connection goes with the dialog before
    // they do.
    connect(&wait, &QProgressDialog::canceled, &loop, [&cancelled, &loop] {
        cancelled = true;
        loop.quit();
    });
    loop.exec();
    return !cancelled;
}

QString ScheduleForm::exportPath(const ScheduleFormat& format)
{
    const QString ending = q(format.ending);
    const QString base = QDir(startFolder(filePath()))
                             .filePath(filePath().isEmpty() ? "schedule" : QFileInfo(filePath()).completeBaseName());
    return chooseSaveFile(prompts_, this, q(format.menu.caption), base + "." + ending, q(format.filter), ending);
}

void ScheduleForm::exportAs(const ScheduleFormat& format)
{
    // Records a machine reads by their marks are refused before a file is asked for.
    if (format.menu.distinctMarks)
        if (const std::optional<Schedule>& s = doc_->schedule(); s)
            if (const std::string clash = markClashText(*s); !clash.empty()) {
                message("Cannot make " + q(format.menu.what) + ": " + q(clash) + ".");
                return;
            }
    const std::optional<Schedule> s = plannedSchedule();
    if (!s) return;
    const QString path = exportPath(format);
    if (path.isEmpty()) return;
    if (format.menu.away)
        exportAway(format, *s, path);
    else
        sayWritten(format, writeSchedule(format, {project(), *s}, documents_, QFile::encodeName(path).toStdString()),
                   path);
}

void ScheduleForm::sayWritten(const ScheduleFormat& format, const Written& written, const QString& path)
{
    if (!written.refused.empty())
        message("Cannot make " + q(format.menu.what) + ": " + q(written.refused));
    else if (!written.failed.empty())
        message(QString("Cannot write %1: %2").arg(path, q(written.failed)));
}

void ScheduleForm::exportAway(const ScheduleFormat& format, const Schedule& schedule, const QString& path)
{
    const QString what = q(format.menu.what);
    // The file dialog is gone and the window painted before the work starts;
    // the work has copies of the project and schedule, never the window's.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto* progress = new QProgressDialog(QString("Writing %1 to %2…").arg(what, QFileInfo(path).fileName()), "Cancel",
                                         0, 0, this);
    progress->setObjectName("exportProgress");
    progress->setWindowTitle(q(format.menu.caption));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    connect(progress, &QProgressDialog::canceled, this, [cancelled] { cancelled->store(true); });
    progress->show();
    ++exporting_;
    auto* watcher = new QFutureWatcher<Written>(this);
    connect(watcher, &QFutureWatcher<Written>::finished, this,
            [this, watcher, progress, cancelled, path, what, &format] {
                --exporting_;
                const Written written = watcher->result();
                const bool stopped = cancelled->load();
                watcher->deleteLater();
                progress->disconnect(this);  // closed now, it is no Cancel
                progress->close();
                progress->deleteLater();
                if (stopped)
                    statusBar()->showMessage(QString("Cancelled: %1 not written.").arg(path), 8000);
                else if (!written.ok())
                    sayWritten(format, written, path);
                else
                    statusBar()->showMessage(QString("Wrote %1 to %2.").arg(what, path), 8000);
            });
    watcher->setFuture(QtConcurrent::run(
        &exportPool_, [&format, documents = documents_, p = project(), s = schedule, path, cancelled] {
            // Written through a file of its own beside the target, which takes the
            // target's place only when whole and not cancelled. A want of memory is
            // an answer too: carried to the window's thread as an exception, it would
            // leave the progress dialog open.
            Written written;
            try {
                const std::string why = files::writeWholeFileVia(
                    QFile::encodeName(path).toStdString(), [&](const std::string& temporary) -> std::string {
                        written = writeSchedule(format, {p, s}, documents, temporary);
                        if (cancelled->load()) return "cancelled";
                        return written.refused.empty() ? written.failed : written.refused;
                    });
                if (written.ok()) written.failed = why;
            } catch (const std::bad_alloc&) {
                written.failed = "there was not enough memory to make it; the project is as it was";
            }
            return written;
        }));
}

bool ScheduleForm::exporting() const { return exporting_ > 0; }

void ScheduleForm::print()
{
    const std::optional<Schedule> s = plannedSchedule();
    if (!s) return;
    // The worker gets copies of its own, and these locals serve the printing at the end, so
    // preview and print come from the same state of the project.
    const Project p = project();
    const QDate today = QDate::currentDate();
    // The document is laid out away from the window, which paints on; a
    // dialog with Cancel shows when that takes long enough to notice.
    QFutureWatcher<QByteArray> made;
    QEventLoop loop;
    // The watcher's signal is delivered through the event loop, so a layout that ends between the
    // isFinished() test below and the loop's start still ends the wait.
    connect(&made, &QFutureWatcher<QByteArray>::finished, &loop, &QEventLoop::quit);
    made.setFuture(QtConcurrent::run(&exportPool_, [p, s = *s, today] { return render::schedulePdf(p, s, today); }));
    // The layout ends on its own when cancelled; nobody waits for it.
    if (!made.isFinished() && !waitBehindDialog(loop, "Laying out the document to print…", "printWait", "Print"))
        return;
    // The printing function refers to the locals p and s, so it may be called only as long as
    // print() has not returned.
    prompts_.documentPreview(this, made.result(),
                             [&p, &s, today](QPrinter& printer) { render::printSchedule(printer, p, *s, today); });
}

void ScheduleForm::showProperties()
{
    auto* dialog = new PropertiesDialog(*doc_, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setSizeQuestion([this, dialog](const QString& text) {
        return prompts_.ask(dialog, {"Change of standard", text, Prompt::Icon::question, true});
    });
    connect(dialog, &PropertiesDialog::refused, this, &ScheduleForm::message);
    dialog->open();
}

void ScheduleForm::closeEvent(QCloseEvent* e)
{
    // The question comes first: on Cancel or a failed save the window stays, with its plan still
    // running and no layout written.
    if (!maySetAside()) {
        e->ignore();
        return;
    }
    // Nobody waits for a plan of a closed window.
    doc_->planner().cancel();
    saveLayout();
    e->accept();
    // Sent last, when the layout is stored and the closing is settled, so listeners find nothing
    // left to do here.
    emit closed();
}

}  // namespace vek::ui
