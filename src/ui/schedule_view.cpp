#include "ui/schedule_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "outputs/schedule_columns.h"
#include "render/qt_text.h"
#include "ui/natural_sort.h"
#include "ui/project_document.h"

namespace vek::ui {

namespace {

Qt::Alignment qtAlign(Align a)
{
    // The parentheses round the choice matter: | binds tighter than ?:, so without them just the
    // left-aligned case would be centred vertically.
    return (a == Align::right    ? Qt::AlignRight
            : a == Align::centre ? Qt::AlignHCenter
                                 : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

// The member and mark: the columns that stay in view.
constexpr int kFrozenColumns = 2;
// A column as wide as its contents up to this, a lapped piece's whole text
// (the longest a straight bar's shape says); the rest elided, whole in its tooltip.
constexpr char kWidestText[] = "straight 1200, piece 10 of 10, 10000\u201311200 cm";
// The member and the mark as wide as their widest names up to this many
// average characters (a name such as "B12 north wall"), the rest elided,
// whole in the tooltip: a long name leaves the numbers in view.
constexpr int kWidestName = 18;

// "B3 · B3-02a: 1450 cm is longer than ...": the member and the mark a warning is about.
QString warningLine(const ScheduleWarning& w)
{
    // Member and mark may each be missing: a member alone gives "B3: text", a mark alone "B3-02a:
    // text", neither the bare message without a colon.
    QString where = w.member ? q(*w.member) : QString();
    if (w.mark) where += (where.isEmpty() ? QString() : QString(" · ")) + q(*w.mark);
    return where.isEmpty() ? q(w.message) : where + ": " + q(w.message);
}

}  // namespace

// The schedule rows read straight from the schedule, in the columns every
// form shares: a floor of many members refills at once, with no item per cell.
class ScheduleView::RowsModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<ScheduleRow> rows, CutAt cutAt)
    {
        beginResetModel();
        rows_ = std::move(rows);
        cutAt_ = cutAt;
        endResetModel();
    }
    const std::vector<ScheduleRow>& rows() const { return rows_; }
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
            return q(rowHeading(column(section), cutAt_));
        return {};
    }
    // Display: the text (whole in the tooltip, for a cell too narrow for it);
    // the sort role: numbers as numbers.
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
        const ScheduleRow& r = rows_[static_cast<std::size_t>(i.row())];
        const RowColumn& c = column(i.column());
        if (role == Qt::TextAlignmentRole) return int(qtAlign(c.align));
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return q(c.text(r));
        if (role != Qt::UserRole) return {};
        const Cell v = c.value(r);
        if (const auto* n = std::get_if<long long>(&v)) return *n;
        if (const auto* d = std::get_if<double>(&v)) return *d;
        return q(c.text(r));
    }

private:
    static const RowColumn& column(int i) { return *shownColumns()[static_cast<std::size_t>(i)]; }
    std::vector<ScheduleRow> rows_;
    CutAt cutAt_ = CutAt::calculator;  // which length the mass weighs, as its heading says
};

// The table with its first columns in a second view laid over its left edge:
// they stay where they are while the rest scrolls sideways under them. Both
// views share the model, the selection and the rows' scrolling.
class ScheduleView::FrozenTable : public QTableView {
public:
    explicit FrozenTable(QAbstractItemModel* model)
    {
        setModel(model);
        frozen_ = new QTableView(this);
        frozen_->setObjectName("frozenColumns");
        frozen_->setModel(model);
        // Has to follow both setModel() calls: setModel() gives a view a selection model of its
        // own, which would replace the shared one and let the two halves of a row be selected
        // apart.
        frozen_->setSelectionModel(selectionModel());
        // The keyboard stays with the main table even after a click on a frozen cell, so that
        // cursor keys go through moveCursor() below.
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->verticalHeader()->hide();
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozen_->setSelectionBehavior(QAbstractItemView::SelectRows);
        frozen_->setSelectionMode(QAbstractItemView::SingleSelection);
        // Both views scroll by pixels, so one scroll bar value means the same offset in each;
        // counting rows in one and pixels in the other would put the halves of a row out of line.
        frozen_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Widths are not dragged in this view but copied from the main table, by the
        // sectionResized handler and hideUnfrozen().
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setStyleSheet("QTableView { border-right: 1px solid palette(mid); }");
        // The viewport and the second view are siblings inside this widget, and the second has to
        // lie on top to cover the columns that scroll beneath it.
        viewport()->stackUnder(frozen_);

        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Rows as tight as the text allows: a small screen shows more of them.
        const int rowHeight = fontMetrics().height() + 6;
        verticalHeader()->setDefaultSectionSize(rowHeight);
        verticalHeader()->setMinimumSectionSize(rowHeight);
        // Both views need the same row height or their rows would drift apart: with a font 15
        // pixels high, rows are 21 pixels in each.
        frozen_->verticalHeader()->setDefaultSectionSize(rowHeight);
        frozen_->verticalHeader()->setMinimumSectionSize(rowHeight);

        // The schedule's own order until a header is clicked, on either view.
        for (QTableView* v : {static_cast<QTableView*>(this), frozen_}) {
            // Cleared before sorting is turned on, because setSortingEnabled(true) sorts at once
            // by whatever the indicator shows; column -1 leaves the proxy in the source's order.
            v->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
            v->setSortingEnabled(true);
            // Lets a further click on a sorted header take the indicator away again, which is the
            // user's way back to the schedule's own order.
            v->horizontalHeader()->setSortIndicatorClearable(true);
        }
        connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder o) {
            // Blocked so that the copied indicator does not come back through the handler below. A
            // column hidden in the frozen view shows no arrow there: a sort by column 4 becomes
            // -1, one by column 1 stays 1.
            const QSignalBlocker quiet(frozen_->horizontalHeader());
            frozen_->horizontalHeader()->setSortIndicator(column < kFrozenColumns ? column : -1, o);
        });
        connect(frozen_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
                [this](int column, Qt::SortOrder o) {
                    // The main header stays silent here, so the sort is done once, by the frozen
                    // view on the proxy that both views share.
                    const QSignalBlocker quiet(horizontalHeader());
                    horizontalHeader()->setSortIndicator(column, o);
                });
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
            if (column < kFrozenColumns) {
                frozen_->setColumnWidth(column, size);
                placeFrozen();
            }
        });
        // The two scroll bars drive each other without end only in appearance: a slider sends
        // valueChanged just when its value really changes, so the echo stops after one step.
        connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(model, &QAbstractItemModel::modelReset, this, &FrozenTable::hideUnfrozen);
        hideUnfrozen();
    }

    QTableView* frozen() const { return frozen_; }

    // Every column as wide as its widest cell and its heading, so that no
    // number is ever cut; the shape's at most the widest text a shape says
    // (the rest elided, whole in its tooltip), and it takes the width to spare.
    // `first`: the table was empty, and each column takes its own width;
    // afterwards a column only grows, and keeps what the user gave it.
    void fitColumns(bool first)
    {
        const int columns = model()->columnCount(), rows = model()->rowCount();
        shape_ = -1;
        for (int c = 0; c < columns; ++c)
            if (std::string_view(shownColumns()[static_cast<std::size_t>(c)]->key) == "shape") shape_ = c;
        const QFontMetrics metrics = fontMetrics();
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const int widest = metrics.horizontalAdvance(QString::fromUtf8(kWidestText)) + 12;
        for (int c = 0; c < columns; ++c) {
            // The cell of the widest text, measured as the view draws it.
            int wide = -1, at = -1;
            for (int r = 0; r < rows; ++r)
                if (const int w = metrics.horizontalAdvance(model()->index(r, c).data().toString()); w > wide) {
                    wide = w;
                    at = r;
                }
            int need = horizontalHeader()->sectionSizeHint(c);
            if (at >= 0) need = std::max(need, itemDelegate()->sizeHint(option, model()->index(at, c)).width() + 1);
            if (c == shape_) {
                shapeLeast_ = std::min(need, widest);
                continue;
            }
            if (c < kFrozenColumns)
                need = std::min(need, std::max(horizontalHeader()->sectionSizeHint(c),
                                               kWidestName * metrics.averageCharWidth() + 12));
            if (first || columnWidth(c) < need) setColumnWidth(c, need);
        }
        fillWidth();
    }

    // The shape column takes the width the others leave.
    void fillWidth()
    {
        if (shape_ < 0 || shape_ >= model()->columnCount()) return;
        int others = 0;
        for (int c = 0; c < model()->columnCount(); ++c)
            if (c != shape_ && !isColumnHidden(c)) others += columnWidth(c);
        const int to = std::max(shapeLeast_, viewport()->width() - others);
        if (columnWidth(shape_) != to) setColumnWidth(shape_, to);
    }
    int frozenWidth() const
    {
        int w = 0;
        for (int c = 0; c < kFrozenColumns && c < model()->columnCount(); ++c) w += columnWidth(c);
        return w;
    }

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        // A frozen cell is always in view sideways: only its row is scrolled to.
        QTableView::scrollTo(index.column() < kFrozenColumns ? index.siblingAtColumn(kFrozenColumns) : index, hint);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QTableView::resizeEvent(e);
        fillWidth();
        placeFrozen();
    }
    // Moving left past the frozen columns scrolls the hidden part into view.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = QTableView::moveCursor(action, modifiers);
        if (action == MoveLeft && current.column() >= kFrozenColumns &&
            visualRect(current).topLeft().x() < frozenWidth()) {
            const int moved = visualRect(current).topLeft().x() - frozenWidth();
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + moved);
        }
        return current;
    }
    void updateGeometries() override
    {
        QTableView::updateGeometries();
        placeFrozen();
    }

private:
    void hideUnfrozen()
    {
        // The second view shows the same model, so the columns it should not draw are hidden
        // rather than left out; the widths of the others are then taken from the main table.
        for (int c = 0; c < model()->columnCount(); ++c) frozen_->setColumnHidden(c, c >= kFrozenColumns);
        for (int c = 0; c < kFrozenColumns && c < model()->columnCount(); ++c)
            frozen_->setColumnWidth(c, columnWidth(c));
        placeFrozen();
    }
    void placeFrozen()
    {
        // Layout can be asked for during construction, before the second view is made.
        if (!frozen_) return;
        // With equal header heights the rows of both views begin at the same level. The overlay is
        // as high as header and viewport together, 24 + 400 = 424 for instance, and so ends above
        // the horizontal scroll bar.
        frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
        frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                             viewport()->height() + horizontalHeader()->height());
    }

    QTableView* frozen_ = nullptr;
    int shape_ = -1;      // the shape column, which takes the width to spare
    int shapeLeast_ = 0;  // its own width
};

ScheduleView::ScheduleView(ProjectDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    rows_ = new RowsModel(this);
    auto* sorted = new NaturalSort(this);
    sorted->setSourceModel(rows_);
    table_ = new FrozenTable(sorted);
    table_->setObjectName("scheduleTable");
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideRight);
    table_->verticalHeader()->hide();
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (!now.isValid()) return;
        const QModelIndex source = static_cast<QSortFilterProxyModel*>(table_->model())->mapToSource(now);
        const ScheduleRow& row = rows_->rows()[static_cast<std::size_t>(source.row())];
        emit markSelected(q(row.mark));
        if (restoring_ || !row.member) return;
        const std::vector<Member>& members = doc_.project().members;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i].name == *row.member) {
                emit memberChosen(static_cast<int>(i));
                return;
            }
    });

    // Under the table: the totals per diameter (a row each, scrolling past a
    // few), the whole mass and the warnings, side by side; the table and the
    // foot share the height as the user drags their splitter.
    auto* foot = new QWidget;
    auto* footLayout = new QHBoxLayout(foot);
    footLayout->setContentsMargins(0, 0, 0, 0);
    totals_ = new QTableWidget(0, static_cast<int>(totalColumns().size()));
    totals_->setObjectName("totals");
    QStringList headings;
    for (const TotalColumn& c : totalColumns()) headings.push_back(q(c.heading()));
    totals_->setHorizontalHeaderLabels(headings);
    totals_->verticalHeader()->hide();
    totals_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totals_->setTabKeyNavigation(false);
    totals_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    totals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    footLayout->addWidget(totals_);

    auto* right = new QVBoxLayout;
    mass_ = new QLabel;
    mass_->setObjectName("wholeMass");
    mass_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = mass_->font();
    bold.setBold(true);
    mass_->setFont(bold);
    right->addWidget(mass_);
    // A line a warning, items changed in place: ten thousand of them scroll
    // here without growing the window, and a click selects the warning's row.
    warnings_ = new QListWidget;
    warnings_->setObjectName("warnings");
    warnings_->setUniformItemSizes(true);
    warnings_->setTextElideMode(Qt::ElideRight);
    warnings_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // elided, whole in the tooltip
    QPalette red = warnings_->palette();
    red.setColor(QPalette::Text, QColor(160, 0, 0));
    warnings_->setPalette(red);
    connect(warnings_, &QListWidget::currentRowChanged, this, &ScheduleView::warningChosen);
    connect(warnings_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { warningChosen(warnings_->row(item)); });
    right->addWidget(warnings_, 1);
    footLayout->addLayout(right, 1);

    split_ = new QSplitter(Qt::Vertical);
    split_->setObjectName("scheduleSplitter");
    split_->addWidget(table_);
    split_->addWidget(foot);
    split_->setStretchFactor(0, 1);
    split_->setStretchFactor(1, 0);
    split_->setCollapsible(0, false);
    split_->setSizes({1000, 7 * (fontMetrics().height() + 4)});
    v->addWidget(split_);

    connect(&doc_, &ProjectDocument::scheduleChanged, this, &ScheduleView::refresh);
    connect(&doc_, &ProjectDocument::planChanged, this, &ScheduleView::refresh);
    connect(&doc_, &ProjectDocument::replaced, this, [this] {
        planWarnings_.clear();
        refresh();
    });
    refresh();
}

QTableView* ScheduleView::table() const { return table_; }

bool ScheduleView::selectRowOf(const std::string& mark, const std::optional<std::string>& member)
{
    const auto* sorted = static_cast<QSortFilterProxyModel*>(table_->model());
    const std::vector<ScheduleRow>& rows = rows_->rows();
    // A lapped bar has no row of its own: its first piece stands for it.
    const auto isRow = [&](const ScheduleRow& r) { return r.mark == mark; };
    const auto isFirstPiece = [&](const ScheduleRow& r) { return r.lap && r.lap->bar == mark && r.lap->piece == 1; };
    const bool own = std::any_of(rows.begin(), rows.end(),
                                 [&](const ScheduleRow& r) { return isRow(r) && (!member || r.member == member); });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!(own ? isRow(rows[i]) : isFirstPiece(rows[i])) || (member && rows[i].member != member)) continue;
        const QModelIndex at = sorted->mapFromSource(rows_->index(static_cast<int>(i), kFrozenColumns));
        table_->setCurrentIndex(at);
        table_->selectRow(at.row());
        table_->scrollTo(at, QAbstractItemView::PositionAtCenter);
        return true;
    }
    return false;
}

void ScheduleView::warningChosen(int line)
{
    // The list reports -1 when no line is current. Otherwise the line number is also the index
    // into shownWarnings_, which showWarnings() keeps in step with the list.
    if (line < 0 || line >= static_cast<int>(shownWarnings_.size())) return;
    const ScheduleWarning& w = shownWarnings_[static_cast<std::size_t>(line)];
    if (w.mark) selectRowOf(*w.mark, w.member);
}

void ScheduleView::selectMark(const QString& mark) { selectRowOf(mark.toStdString()); }

void ScheduleView::refresh()
{
    // The plan's schedule adds the warnings of pieces longer than the stock.
    const std::optional<Schedule>& s = doc_.planReady() ? doc_.planned() : doc_.schedule();
    const bool wasEmpty = rows_->rowCount() == 0;
    // Where the table was and which row was chosen come back after the refill.
    const int across = table_->horizontalScrollBar()->value(), down = table_->verticalScrollBar()->value();
    std::optional<std::pair<std::optional<std::string>, std::string>> chosen;
    if (const QModelIndex current = table_->currentIndex(); current.isValid()) {
        const auto* sorted = static_cast<QSortFilterProxyModel*>(table_->model());
        const ScheduleRow& r = rows_->rows()[static_cast<std::size_t>(sorted->mapToSource(current).row())];
        chosen.emplace(r.member, r.mark);
    }
    rows_->setRows(s ? s->rows : std::vector<ScheduleRow>{}, s ? s->cutAt : CutAt::calculator);
    if (s && !s->rows.empty()) table_->fitColumns(wasEmpty);
    {
        restoring_ = true;
        if (chosen) selectRowOf(chosen->second, chosen->first);
        restoring_ = false;
    }
    table_->horizontalScrollBar()->setValue(across);
    table_->verticalScrollBar()->setValue(down);

    const std::vector<DiameterTotal> none;
    const std::vector<DiameterTotal>& totals = s ? s->totals : none;
    totals_->setRowCount(static_cast<int>(totals.size()));
    for (int row = 0; row < totals_->rowCount(); ++row) {
        int col = 0;
        for (const TotalColumn& c : totalColumns()) {
            auto* item = totals_->item(row, col);
            if (!item) totals_->setItem(row, col, item = new QTableWidgetItem);
            item->setText(q(c.text(totals[static_cast<std::size_t>(row)])));
            item->setTextAlignment(qtAlign(c.align));
            ++col;
        }
    }
    totals_->resizeColumnsToContents();
    totals_->setVisible(!totals.empty());

    mass_->setText(s ? q(wholeMassText(*s)) : doc_.error());
    std::vector<ScheduleWarning> warnings;
    if (s) warnings = s->warnings;
    if (doc_.planReady() && doc_.schedule()) {
        // What the plan added: kept for the time the next plan takes.
        const std::size_t own = doc_.schedule()->warnings.size();
        planWarnings_.assign(warnings.begin() + static_cast<std::ptrdiff_t>(std::min(own, warnings.size())),
                             warnings.end());
    } else if (s) {
        warnings.insert(warnings.end(), planWarnings_.begin(), planWarnings_.end());
    } else {
        planWarnings_.clear();
    }
    showWarnings(warnings);
}

// The list changed line by line, not refilled: where it is scrolled to and the
// line chosen stay.
void ScheduleView::showWarnings(const std::vector<ScheduleWarning>& warnings)
{
    // Adding and removing lines can move the list's current row, which would run warningChosen()
    // against the old shownWarnings_ and change the table's selection.
    const QSignalBlocker quiet(warnings_);
    const int count = static_cast<int>(warnings.size());
    while (warnings_->count() > count) delete warnings_->takeItem(warnings_->count() - 1);
    for (int i = 0; i < count; ++i) {
        const QString line = warningLine(warnings[static_cast<std::size_t>(i)]);
        if (i < warnings_->count()) {
            QListWidgetItem* item = warnings_->item(i);
            if (item->text() != line) {
                item->setText(line);
                item->setToolTip(line);
            }
        } else {
            auto* item = new QListWidgetItem(line);
            item->setToolTip(line);
            warnings_->addItem(item);
        }
    }
    // Replaced together with the lines, so that line i and entry i are the same warning when
    // signals flow again.
    shownWarnings_ = warnings;
    warnings_->setVisible(count > 0);
}

}  // namespace vek::ui
