#include "ui/schedulefrm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "details/solution.h"
#include "render/bar_tags.h"
#include "render/drawing_export.h"
#include "render/elevation_painter.h"
#include "render/schedule_document.h"
#include "schedule/bending/bvbs.h"
#include "schedule/schedule_workbook.h"
#include "schedule/schedule_text.h"

namespace vek::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kMaxRecent = 8;

const char* roleCaption(Role r)
{
    switch (r) {
    case Role::bottom: return "Bottom bars";
    case Role::support: return "Support bars";
    case Role::spanTop: return "Span top bars";
    case Role::bent: return "Bent bars";
    }
    return "";
}

// The bars a new member starts with, for each role its detail has.
BarSet startingBars(Role r)
{
    switch (r) {
    case Role::bottom: return {2, 16};
    case Role::support: return {2, 16};
    case Role::spanTop: return {2, 12};
    case Role::bent: return {1, 16};
    }
    return {};
}

Member memberFrom(const BeamTexts& texts, int detail, std::string name)
{
    Member m;
    m.name = std::move(name);
    m.detail = detail;
    m.texts = texts;
    if (Detail::numbered(detail).family == Family::straight) m.texts.depth.clear();
    for (Role r : kRoles)
        if (detailHasRole(detail, r)) m.barsOf(r) = startingBars(r);
    return m;
}

std::string unusedName(const Project& p)
{
    for (int i = static_cast<int>(p.members.size()) + 1;; ++i) {
        const std::string name = std::string("B").append(std::to_string(i));
        if (std::none_of(p.members.begin(), p.members.end(), [&](const Member& m) { return m.name == name; }))
            return name;
    }
}

QString spansText(const Member& m)
{
    QStringList spans;
    for (const std::string& s : m.texts.spans) spans.push_back(q(s));
    return spans.join(", ");
}

}  // namespace

// One undoable change: the whole project before and after. A project is a small
// value, so this is simpler and safer than undoing each kind of edit by hand.
class ScheduleForm::Edit : public QUndoCommand {
public:
    Edit(ScheduleForm* form, const QString& text, Project before, Project after, int selectBefore, int selectAfter)
        : QUndoCommand(text),
          form_(form),
          before_(std::move(before)),
          after_(std::move(after)),
          selectBefore_(selectBefore),
          selectAfter_(selectAfter)
    {
    }
    void undo() override { form_->setProject(before_, selectBefore_); }
    void redo() override { form_->setProject(after_, selectAfter_); }

private:
    ScheduleForm* form_;
    Project before_, after_;
    int selectBefore_, selectAfter_;
};

// The stock plan drawn: per diameter its summary, then each pattern as a stock
// bar split into its pieces, the offcut shaded.
class ScheduleForm::PlanView : public QWidget {
public:
    using QWidget::QWidget;

    void setPlan(std::optional<std::vector<DiameterPlan>> plan)
    {
        plan_ = std::move(plan);
        lines_ = plan_ ? planLines(*plan_) : std::vector<PlanLine>{};
        relayout();
    }

protected:
    void relayout()
    {
        double height = 2 * kMargin;
        for (const PlanLine& line : lines_) height += render::planLineHeight(line, lineWidth(), context());
        setMinimumHeight(static_cast<int>(height));
        update();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!plan_) {
            p.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop, "Planning…");
            return;
        }
        const int longest = longestStock(*plan_);
        double y = kMargin;
        for (const PlanLine& line : lines_) {
            const double h = render::planLineHeight(line, lineWidth(), context());
            render::paintPlanLine(p, QRectF(kMargin, y, lineWidth(), h), line, longest, context());
            y += h;
        }
    }
    void resizeEvent(QResizeEvent*) override { relayout(); }

private:
    static constexpr double kMargin = 8;
    render::RenderContext context() const { return {this, 1}; }
    double lineWidth() const { return std::max(100.0, width() - 2 * kMargin); }

    std::optional<std::vector<DiameterPlan>> plan_;
    std::vector<PlanLine> lines_;
};

// The selected member's elevation, through the one renderer.
class ScheduleForm::ElevationView : public QWidget {
public:
    using QWidget::QWidget;

    // The member's beam as the schedule solved it, or why it was refused.
    void setMember(const SolveResult* solved)
    {
        solution_.reset();
        message_ = "No member is selected.";
        if (solved) {
            if (solved->ok())
                solution_ = solved->solution;
            else
                message_ = q(refusalMessage(solved->refusal)).trimmed();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!solution_) {
            p.drawText(rect(), Qt::AlignCenter, message_);
            return;
        }
        render::paintWhole(p, QRectF(rect()), solution_->drawing, solution_->totalLength,
                           render::deviceStyle(p.device()->logicalDpiY()));
    }

private:
    std::optional<Solution> solution_;
    QString message_;
};

// The schedule rows for the table view, read straight from the schedule: a
// floor of many members refills at once, with no item per cell.
class ScheduleForm::RowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<ScheduleRow> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(shownColumns().size());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
            return q(column(section).heading());
        return {};
    }
    // Display: the text; the sort role: numbers as numbers.
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
        const ScheduleRow& r = rows_[static_cast<std::size_t>(i.row())];
        const RowColumn& c = column(i.column());
        if (role == Qt::TextAlignmentRole)
            return int((c.align == Align::right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (role == Qt::DisplayRole) return q(c.text(r));
        if (role != Qt::UserRole) return {};
        const Cell v = c.value(r);
        if (const auto* n = std::get_if<long long>(&v)) return *n;
        if (const auto* d = std::get_if<double>(&v)) return *d;
        return q(c.text(r));
    }

private:
    static const RowColumn& column(int i) { return *shownColumns()[static_cast<std::size_t>(i)]; }
    std::vector<ScheduleRow> rows_;
};

ScheduleForm::ScheduleForm(Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts), undo_(new QUndoStack(this))
{
    setObjectName("schedulefrm");
    project_.name = "New project";
    planWatcher_ = new QFutureWatcher<std::pair<int, Schedule>>(this);
    connect(planWatcher_, &QFutureWatcherBase::finished, this, &ScheduleForm::planFinished);
    connect(undo_, &QUndoStack::cleanChanged, this, [this] { updateTitle(); });

    buildMenus();
    auto* split = new QSplitter(Qt::Vertical);
    auto* top = new QSplitter(Qt::Horizontal);
    top->addWidget(buildMembers());
    top->addWidget(buildEditor());
    top->setStretchFactor(0, 3);
    top->setStretchFactor(1, 2);
    split->addWidget(top);
    split->addWidget(buildTabs());
    split->setStretchFactor(1, 2);
    setCentralWidget(split);
    resize(1100, 760);
    refresh();
}

ScheduleForm::~ScheduleForm()
{
    // The children go while this is still a whole window: their last signals
    // (a selection cleared, the undo stack emptied) then find nothing to do.
    refreshing_ = true;
    planWatcher_->disconnect(this);
    undo_->disconnect(this);
    delete centralWidget();
}

void ScheduleForm::buildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    const auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* a = menu->addAction(text);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(file, "&New", QKeySequence::New, [this] { newProject(); });
    add(file, "&Open…", QKeySequence::Open, [this] {
        if (!maySetAside()) return;
        const QString path = prompts_.openFileName(this, "Open project", "Vek projects (*.vek);;All files (*)");
        if (!path.isEmpty()) openFile(path);
    });
    recentMenu_ = file->addMenu("Open &recent");
    connect(recentMenu_, &QMenu::aboutToShow, this, &ScheduleForm::fillRecentMenu);
    file->addSeparator();
    add(file, "&Save", QKeySequence::Save, [this] { save(); });
    add(file, "Save &As…", QKeySequence::SaveAs, [this] {
        const QString path = prompts_.saveFileName(this, "Save project as", path_.isEmpty() ? "floor.vek" : path_,
                                                   "Vek projects (*.vek)");
        if (!path.isEmpty()) saveAs(path);
    });
    file->addSeparator();
    add(file, "Export &PDF…", QKeySequence(), [this] { exportPdf(); });
    add(file, "Export &CSV…", QKeySequence(), [this] { exportCsv(); });
    QMenu* exportMenu = file->addMenu("&Export");
    add(exportMenu, "&Bending machine (BVBS)…", QKeySequence(), [this] { exportBvbs(); });
    add(exportMenu, "&Workbook…", QKeySequence(), [this] { exportWorkbook(); });
    add(exportMenu, "Bar &tags…", QKeySequence(), [this] { exportTags(); });
    add(file, "&Print…", QKeySequence::Print, [this] { print(); });
    file->addSeparator();
    add(file, "&Close", QKeySequence::Close, [this] { close(); });

    QMenu* editMenu = menuBar()->addMenu("&Edit");
    QAction* undo = undo_->createUndoAction(this, "&Undo");
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = undo_->createRedoAction(this, "&Redo");
    redo->setShortcut(QKeySequence::Redo);
    editMenu->addAction(undo);
    editMenu->addAction(redo);
    editMenu->addSeparator();
    // Delete removes the selected member; a text box keeps Delete for its text.
    add(editMenu, "Remove member", QKeySequence::Delete, [this] {
        const int i = selectedMember();
        if (i >= 0) edit("Remove member", [i](Project& p) { p.members.erase(p.members.begin() + i); });
    });
}

QWidget* ScheduleForm::buildMembers()
{
    members_ = new QTableWidget(0, 5);
    members_->setObjectName("members");
    members_->setHorizontalHeaderLabels({"Name", "Count", "Detail", "Spans", "Span lengths (cm)"});
    members_->horizontalHeader()->setStretchLastSection(true);
    members_->verticalHeader()->hide();
    members_->setSelectionBehavior(QAbstractItemView::SelectRows);
    members_->setSelectionMode(QAbstractItemView::SingleSelection);
    members_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(members_, &QTableWidget::itemSelectionChanged, this, [this] {
        if (refreshing_) return;
        refreshEditor();
    });
    return members_;
}

QWidget* ScheduleForm::buildEditor()
{
    auto* box = new QWidget;
    auto* form = new QFormLayout(box);
    name_ = new QLineEdit;
    name_->setObjectName("memberName");
    connect(name_, &QLineEdit::editingFinished, this, [this] {
        const int i = selectedMember();
        if (i < 0 || refreshing_) return;
        const std::string name = name_->text().trimmed().toStdString();
        if (name == project_.members[static_cast<std::size_t>(i)].name) return;
        const bool taken = std::any_of(project_.members.begin(), project_.members.end(),
                                       [&](const Member& m) { return m.name == name; });
        if (name.empty() || taken) {
            message(name.empty() ? "A member needs a name." : QString("There is already a member named %1.").arg(q(name)));
            refreshEditor();
            return;
        }
        edit("Rename member", [i, name](Project& p) { p.members[static_cast<std::size_t>(i)].name = name; });
    });
    form->addRow("Name", name_);
    count_ = new QSpinBox;
    count_->setObjectName("memberCount");
    count_->setRange(1, kMaxMemberCount);
    count_->setKeyboardTracking(false);
    connect(count_, &QSpinBox::valueChanged, this, [this](int v) {
        const int i = selectedMember();
        if (i < 0 || refreshing_) return;
        edit("Member count", [i, v](Project& p) { p.members[static_cast<std::size_t>(i)].count = v; });
    });
    form->addRow("Members", count_);
    detailLabel_ = new QLabel;
    form->addRow("Detail", detailLabel_);

    buildRoleRows(form);

    auto* buttons = new QHBoxLayout;
    showInCalculator_ = new QPushButton("Show in calculator");
    connect(showInCalculator_, &QPushButton::clicked, this, [this] {
        const int i = selectedMember();
        if (i < 0) return;
        const Member& m = project_.members[static_cast<std::size_t>(i)];
        emit showInCalculatorRequested(m.texts, m.detail);
    });
    updateFromCalculator_ = new QPushButton("Update from calculator");
    connect(updateFromCalculator_, &QPushButton::clicked, this, &ScheduleForm::updateFromCalculatorRequested);
    remove_ = new QPushButton("Remove");
    connect(remove_, &QPushButton::clicked, this, [this] {
        const int i = selectedMember();
        if (i >= 0) edit("Remove member", [i](Project& p) { p.members.erase(p.members.begin() + i); });
    });
    buttons->addWidget(showInCalculator_);
    buttons->addWidget(updateFromCalculator_);
    buttons->addWidget(remove_);
    form->addRow(buttons);
    return box;
}

// Per bar role: how many bars side by side and their diameter. Only the roles
// of the selected member's detail show.
void ScheduleForm::buildRoleRows(QFormLayout* form)
{
    for (Role r : kRoles) {
        RoleRow& row = roles_[static_cast<std::size_t>(r)];
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        row.count = new QSpinBox;
        row.count->setObjectName(QString("%1Count").arg(q(std::string(roleKey(r)))));
        row.count->setRange(0, kMaxBarsPerRole);
        row.count->setKeyboardTracking(false);
        row.diameter = new QComboBox;
        row.diameter->setObjectName(QString("%1Diameter").arg(q(std::string(roleKey(r)))));
        for (int d : kBarDiameters) row.diameter->addItem(QString("Ø%1").arg(d), d);
        h->addWidget(row.count);
        h->addWidget(new QLabel("bars of"));
        h->addWidget(row.diameter);
        h->addStretch();
        row.label = new QLabel(roleCaption(r));
        form->addRow(row.label, line);
        const auto changed = [this, r] {
            const int i = selectedMember();
            if (i < 0 || refreshing_) return;
            const RoleRow& rr = roles_[static_cast<std::size_t>(r)];
            const BarSet set{rr.count->value(), rr.diameter->currentData().toInt()};
            edit(QString("%1").arg(roleCaption(r)),
                 [i, r, set](Project& p) { p.members[static_cast<std::size_t>(i)].barsOf(r) = set; });
        };
        connect(row.count, &QSpinBox::valueChanged, this, changed);
        connect(row.diameter, &QComboBox::currentIndexChanged, this, changed);
    }
}

QWidget* ScheduleForm::buildTabs()
{
    auto* tabs = new QTabWidget;
    tabs->setObjectName("scheduleTabs");

    tabs->addTab(buildSchedulePage(), "Schedule");
    tabs->addTab(buildPlanPage(), "Stock plan");
    elevation_ = new ElevationView;
    elevation_->setObjectName("elevation");
    tabs->addTab(elevation_, "Elevation");
    return tabs;
}

// The schedule rows, sortable, with the totals and the warnings under them.
QWidget* ScheduleForm::buildSchedulePage()
{
    auto* schedulePage = new QWidget;
    auto* v = new QVBoxLayout(schedulePage);
    rows_ = new RowsModel(this);
    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(rows_);
    sorted->setSortRole(Qt::UserRole);
    table_ = new QTableView;
    table_->setObjectName("scheduleTable");
    table_->setModel(sorted);
    table_->setSortingEnabled(true);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    totals_ = new QLabel;
    totals_->setObjectName("totals");
    totals_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    warnings_ = new QLabel;
    warnings_->setObjectName("warnings");
    warnings_->setWordWrap(true);
    warnings_->setStyleSheet("QLabel { color: rgb(160, 0, 0); }");
    v->addWidget(table_);
    v->addWidget(totals_);
    v->addWidget(warnings_);
    return schedulePage;
}

// The stock lengths and kept offcuts, and the plan drawn.
QWidget* ScheduleForm::buildPlanPage()
{
    auto* planPage = new QWidget;
    auto* pv = new QVBoxLayout(planPage);
    auto* settings = new QHBoxLayout;
    stock_ = new QLineEdit;
    stock_->setObjectName("stockLengths");
    stock_->setToolTip("Stock lengths in cm, separated by commas");
    connect(stock_, &QLineEdit::editingFinished, this, [this] {
        if (refreshing_) return;
        const StockListRead stock = readStockList(stock_->text().toStdString());
        if (!stock.error.empty()) {
            message(QString("Stock lengths: %1.").arg(q(stock.error)));
            stock_->setText(q(stockListText(project_.stock)));
            return;
        }
        edit("Stock lengths", [&stock](Project& p) { p.stock = stock.lengths; });
    });
    keepOffcut_ = new QSpinBox;
    keepOffcut_->setObjectName("keepOffcut");
    keepOffcut_->setRange(0, kMaxLength);
    keepOffcut_->setSuffix(" cm");
    keepOffcut_->setKeyboardTracking(false);
    connect(keepOffcut_, &QSpinBox::valueChanged, this, [this](int v) {
        if (!refreshing_) edit("Offcuts kept", [v](Project& p) { p.keepOffcut = v; });
    });
    settings->addWidget(new QLabel("Stock lengths (cm)"));
    settings->addWidget(stock_, 1);
    settings->addWidget(new QLabel("Keep offcuts from"));
    settings->addWidget(keepOffcut_);
    pv->addLayout(settings);
    plan_ = new PlanView;
    plan_->setObjectName("planView");
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(plan_);
    pv->addWidget(scroll, 1);
    planSummary_ = new QLabel;
    planSummary_->setObjectName("planSummary");
    planSummary_->setWordWrap(true);
    pv->addWidget(planSummary_);
    return planPage;
}

int ScheduleForm::selectedMember() const
{
    const QList<QTableWidgetItem*> items = members_->selectedItems();
    if (items.isEmpty()) return -1;
    const int row = items.front()->row();
    return row < static_cast<int>(project_.members.size()) ? row : -1;
}

void ScheduleForm::selectMember(int index)
{
    if (index >= 0 && index < members_->rowCount())
        members_->selectRow(index);
    else
        members_->clearSelection();
    refreshEditor();
}

void ScheduleForm::addMember(const BeamTexts& texts, int detail)
{
    const int index = static_cast<int>(project_.members.size());
    edit("Add member", [&](Project& p) { p.members.push_back(memberFrom(texts, detail, unusedName(p))); });
    selectMember(index);
    show();
    raise();
    activateWindow();
}

void ScheduleForm::updateSelected(const BeamTexts& texts, std::optional<int> detail)
{
    const int i = selectedMember();
    if (i < 0) return;
    edit("Update from calculator", [&](Project& p) {
        Member& m = p.members[static_cast<std::size_t>(i)];
        const Member fresh = memberFrom(texts, detail.value_or(m.detail), m.name);
        m.texts = fresh.texts;
        if (fresh.detail != m.detail) {
            // Roles the new detail has keep their bars; new ones start as usual.
            for (Role r : kRoles)
                if (!detailHasRole(fresh.detail, r))
                    m.barsOf(r).reset();
                else if (!m.barsOf(r))
                    m.barsOf(r) = startingBars(r);
            m.detail = fresh.detail;
        }
    });
}

void ScheduleForm::edit(const QString& what, const std::function<void(Project&)>& change)
{
    Project after = project_;
    change(after);
    if (after == project_) return;
    // The same row stays selected, or the last one when it went.
    const int before = selectedMember();
    const int last = static_cast<int>(after.members.size()) - 1;
    const int select = before < 0 ? std::min(0, last) : std::min(before, last);
    undo_->push(new Edit(this, what, project_, std::move(after), before, select));
}

void ScheduleForm::setProject(const Project& p, int select)
{
    project_ = p;
    refresh();
    selectMember(select);
}

void ScheduleForm::refresh()
{
    refreshSchedule();
    refreshMembers();
    refreshEditor();
    updateTitle();
}

void ScheduleForm::refreshMembers()
{
    const int selected = selectedMember();
    refreshing_ = true;
    members_->setRowCount(static_cast<int>(project_.members.size()));
    for (int i = 0; i < members_->rowCount(); ++i) {
        const Member& m = project_.members[static_cast<std::size_t>(i)];
        const QString cells[] = {q(m.name), QString::number(m.count), QString::number(m.detail),
                                 QString::number(m.texts.spans.size()), spansText(m)};
        for (int c = 0; c < 5; ++c) {
            auto* item = members_->item(i, c);
            if (!item) members_->setItem(i, c, item = new QTableWidgetItem);
            item->setText(cells[c]);
        }
    }
    if (selected >= 0 && selected < members_->rowCount()) members_->selectRow(selected);
    refreshing_ = false;
}

void ScheduleForm::refreshEditor()
{
    const int i = selectedMember();
    const Member* m = i >= 0 ? &project_.members[static_cast<std::size_t>(i)] : nullptr;
    refreshing_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{name_, count_, showInCalculator_, updateFromCalculator_, remove_})
        w->setEnabled(m != nullptr);
    name_->setText(m ? q(m->name) : QString());
    count_->setValue(m ? m->count : 1);
    detailLabel_->setText(m ? QString("%1 (%2 %3)")
                                  .arg(m->detail)
                                  .arg(m->texts.spans.size())
                                  .arg(m->texts.spans.size() == 1 ? "span" : "spans")
                            : QString());
    for (Role r : kRoles) {
        RoleRow& row = roles_[static_cast<std::size_t>(r)];
        const bool has = m && detailHasRole(m->detail, r);
        row.label->setVisible(has);
        row.count->parentWidget()->setVisible(has);
        if (!has) continue;
        const BarSet set = m->barsOf(r).value_or(BarSet{0, startingBars(r).diameter});
        row.count->setValue(set.count);
        row.diameter->setCurrentIndex(row.diameter->findData(set.diameter));
    }
    stock_->setText(q(stockListText(project_.stock)));
    keepOffcut_->setValue(project_.keepOffcut);
    elevation_->setMember(m && solved_ && static_cast<std::size_t>(i) < solved_->size()
                              ? &(*solved_)[static_cast<std::size_t>(i)]
                              : nullptr);
    refreshing_ = false;
}

void ScheduleForm::refreshSchedule()
{
    ScheduleResult r = makeSchedule(project_);
    schedule_ = std::move(r.schedule);
    solved_ = std::move(r.solved);
    error_ = q(r.error);
    const bool wasEmpty = rows_->rowCount() == 0;
    rows_->setRows(schedule_ ? schedule_->rows : std::vector<ScheduleRow>{});
    if (!schedule_) {
        totals_->setText(error_);
        warnings_->clear();
        plan_->setPlan(std::vector<DiameterPlan>{});
        planSummary_->setText(error_);
        planReady_ = true;
        ++planGeneration_;
        return;
    }
    // Columns fit the first rows; later edits keep the widths the user sees.
    if (wasEmpty) table_->resizeColumnsToContents();
    QStringList totals;
    for (const DiameterTotal& t : schedule_->totals) {
        QStringList cells;
        for (const TotalColumn& c : totalColumns())
            cells.push_back(q(c.text(t)) + (*c.unit ? QString(" ") + c.unit : QString()));
        totals.push_back(cells.join(", "));
    }
    totals_->setText(totals.join("    ") + "\n" + q(wholeMassText(*schedule_)));
    startPlan();
}

void ScheduleForm::startPlan()
{
    // The plan of a large floor takes longer than an edit should wait: it is
    // worked out on a copy, and only the newest one is shown.
    planReady_ = false;
    const int generation = ++planGeneration_;
    plan_->setPlan(std::nullopt);
    planSummary_->setText("Planning…");
    QStringList shown;
    for (const ScheduleWarning& w : schedule_->warnings)
        shown.push_back(q(warningText(w)));
    warnings_->setText(shown.join("\n"));
    warnings_->setVisible(!shown.isEmpty());
    planWatcher_->setFuture(QtConcurrent::run(
        [generation, s = *schedule_, stock = project_.stock, keep = project_.keepOffcut]() mutable {
            planStock(s, stock, keep);
            return std::pair{generation, std::move(s)};
        }));
}

void ScheduleForm::planFinished()
{
    const std::pair<int, Schedule> result = planWatcher_->result();
    if (result.first != planGeneration_) return;
    schedule_ = result.second;
    planReady_ = true;
    plan_->setPlan(schedule_->stockPlan);
    long long used = 0, bound = 0;
    for (const DiameterPlan& d : schedule_->stockPlan.value_or(std::vector<DiameterPlan>{})) {
        used += d.used;
        bound += d.lowerBound;
    }
    planSummary_->setText(used == 0 ? "Nothing to cut."
                                    : QString("%1 cm of stock in all; no plan can use less than %2 cm.")
                                          .arg(used)
                                          .arg(bound));
    QStringList shown;
    for (const ScheduleWarning& w : schedule_->warnings)
        shown.push_back(q(warningText(w)));
    warnings_->setText(shown.join("\n"));
    warnings_->setVisible(!shown.isEmpty());
}

void ScheduleForm::updateTitle()
{
    const QString name = path_.isEmpty() ? "Untitled" : QFileInfo(path_).fileName();
    setWindowTitle(QString("Vek schedule — %1[*]").arg(name));
    setWindowModified(!undo_->isClean());
}

void ScheduleForm::message(const QString& text)
{
    prompts_.ask(this, {"Vek schedule", text, Prompt::Icon::information, false});
}

bool ScheduleForm::maySetAside()
{
    if (undo_->isClean()) return true;
    const QString name = path_.isEmpty() ? "Untitled" : QFileInfo(path_).fileName();
    switch (prompts_.unsavedChanges(this, QString("Save the changes to %1?").arg(name))) {
    case Prompts::Unsaved::save: return save();
    case Prompts::Unsaved::discard: return true;
    case Prompts::Unsaved::cancel: return false;
    }
    return false;
}

void ScheduleForm::newProject()
{
    if (!maySetAside()) return;
    Project fresh;
    fresh.name = "New project";
    fresh.cutAt = CutAt::trueLength;
    path_.clear();
    undo_->clear();
    setProject(fresh, -1);
}

bool ScheduleForm::openFile(const QString& path)
{
    const ProjectRead read = readProjectFile(QFile::encodeName(path).toStdString());
    if (!read.project) {
        message(QString("%1 is not a project Vek can read:\n%2").arg(path, q(read.error)));
        return false;
    }
    path_ = path;
    undo_->clear();
    setProject(*read.project, read.project->members.empty() ? -1 : 0);
    addRecent(path);
    return true;
}

bool ScheduleForm::save()
{
    if (!path_.isEmpty()) return writeTo(path_);
    QString path = prompts_.saveFileName(this, "Save project", "floor.vek", "Vek projects (*.vek)");
    if (path.isEmpty()) return false;
    if (QFileInfo(path).suffix().isEmpty()) path += ".vek";
    return writeTo(path);
}

bool ScheduleForm::saveAs(const QString& path) { return writeTo(path); }

bool ScheduleForm::writeTo(const QString& path)
{
    // The whole file or nothing: the previous file stays whole when this fails.
    const QString why = render::writeWholeFile(path, QByteArray::fromStdString(writeProject(project_)));
    if (!why.isEmpty()) {
        message(QString("Cannot save %1: %2").arg(path, why));
        return false;
    }
    path_ = path;
    undo_->setClean();
    updateTitle();
    addRecent(path);
    return true;
}

std::optional<Schedule> ScheduleForm::plannedSchedule()
{
    if (!schedule_) {
        message(error_);
        return std::nullopt;
    }
    Schedule s = *schedule_;
    if (!planReady_) planStock(s, project_.stock, project_.keepOffcut);
    return s;
}

void ScheduleForm::exportVia(const QString& caption, const QString& ending,
                             const std::function<QString(const Schedule&, const QString& path)>& write)
{
    const std::optional<Schedule> s = plannedSchedule();
    if (!s) return;
    const QString base = path_.isEmpty() ? "schedule" : QFileInfo(path_).completeBaseName();
    const QString path =
        prompts_.saveFileName(this, caption, base + "." + ending, QString("%1 (*.%2)").arg(ending.toUpper(), ending));
    if (path.isEmpty()) return;
    const QString why = write(*s, path);
    if (!why.isEmpty()) message(QString("Cannot write %1: %2").arg(path, why));
}

void ScheduleForm::exportTo(const QString& caption, const QString& ending,
                            const std::function<QByteArray(const Schedule&)>& contents)
{
    exportVia(caption, ending, [&contents](const Schedule& s, const QString& path) {
        const QByteArray bytes = contents(s);
        if (bytes.isEmpty()) return QString();  // the contents could not be made, and said why
        return render::writeWholeFile(path, bytes);
    });
}

void ScheduleForm::exportPdf()
{
    exportTo("Export PDF", "pdf",
             [this](const Schedule& s) { return render::schedulePdf(project_, s, QDate::currentDate()); });
}

void ScheduleForm::exportCsv()
{
    exportTo("Export CSV", "csv",
             [](const Schedule& s) { return QByteArray::fromStdString(scheduleCsv(s, CsvDialect::point)); });
}

void ScheduleForm::exportBvbs()
{
    exportTo("Export for bending machine (BVBS)", "abs",
             [this](const Schedule& s) { return QByteArray::fromStdString(bvbsFile(project_, s)); });
}

void ScheduleForm::exportWorkbook()
{
    exportVia("Export workbook", "xlsx", [](const Schedule& s, const QString& path) {
        return QString::fromStdString(writeScheduleWorkbook(s, QFile::encodeName(path).toStdString()));
    });
}

void ScheduleForm::exportTags()
{
    exportTo("Export bar tags", "pdf", [this](const Schedule& s) {
        QString why;
        const QByteArray pdf = render::barTagsPdf(project_, s, &why);
        if (pdf.isEmpty()) message("Cannot make the bar tags: " + why);
        return pdf;
    });
}

void ScheduleForm::print()
{
    const std::optional<Schedule> s = plannedSchedule();
    if (!s) return;
    prompts_.printPreview(this, [this, &s](QPrinter& printer) {
        render::printSchedule(printer, project_, *s, QDate::currentDate());
    });
}

void ScheduleForm::addRecent(const QString& path)
{
    QSettings settings("Vek", "Vek");
    QStringList recent = settings.value("recentProjects").toStringList();
    const QString full = QFileInfo(path).absoluteFilePath();
    recent.removeAll(full);
    recent.prepend(full);
    while (recent.size() > kMaxRecent) recent.removeLast();
    settings.setValue("recentProjects", recent);
}

void ScheduleForm::fillRecentMenu()
{
    recentMenu_->clear();
    const QStringList recent = QSettings("Vek", "Vek").value("recentProjects").toStringList();
    for (const QString& path : recent)
        connect(recentMenu_->addAction(path), &QAction::triggered, this, [this, path] {
            if (maySetAside()) openFile(path);
        });
    recentMenu_->setEnabled(!recent.isEmpty());
    if (recent.isEmpty()) recentMenu_->addAction("(none)")->setEnabled(false);
}

void ScheduleForm::closeEvent(QCloseEvent* e)
{
    if (!maySetAside()) {
        e->ignore();
        return;
    }
    e->accept();
    emit closed();
}

}  // namespace vek::ui
