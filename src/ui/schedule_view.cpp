#include "ui/schedule_view.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "schedule/schedule_columns.h"
#include "ui/project_document.h"

namespace vek::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

Qt::Alignment qtAlign(Align a)
{
    return (a == Align::right    ? Qt::AlignRight
            : a == Align::centre ? Qt::AlignHCenter
                                 : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

// Numbers as numbers, texts naturally: B2 before B10, B1-02 before B1-10.
class NaturalSort : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override
    {
        const QVariant x = a.data(Qt::UserRole), y = b.data(Qt::UserRole);
        if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
            return collator_.compare(x.toString(), y.toString()) < 0;
        return x.toDouble() < y.toDouble();
    }

private:
    QCollator collator_ = [] {
        QCollator c(QLocale::c());
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
};

}  // namespace

// The schedule rows read straight from the schedule, in the columns every
// form shares: a floor of many members refills at once, with no item per cell.
class ScheduleView::RowsModel : public QAbstractTableModel {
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
        if (role == Qt::TextAlignmentRole) return int(qtAlign(c.align));
        if (role == Qt::DisplayRole) return q(c.text(r));
        if (role != Qt::UserRole) return {};
        const Cell v = c.value(r);
        if (const auto* n = std::get_if<long long>(&v)) return *n;
        if (const auto* d = std::get_if<double>(&v)) return *d;
        return q(c.text(r));
    }

    // The row of a mark; -1: none.
    int rowOf(const std::string& mark) const
    {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i].mark == mark) return static_cast<int>(i);
        return -1;
    }
    std::string markOf(int row) const
    {
        return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].mark : std::string();
    }

private:
    static const RowColumn& column(int i) { return *shownColumns()[static_cast<std::size_t>(i)]; }
    std::vector<ScheduleRow> rows_;
};

ScheduleView::ScheduleView(ProjectDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    auto* v = new QVBoxLayout(this);
    rows_ = new RowsModel(this);
    auto* sorted = new NaturalSort(this);
    sorted->setSourceModel(rows_);
    table_ = new QTableView;
    table_->setObjectName("scheduleTable");
    table_->setModel(sorted);
    // The schedule's own order until a header is clicked.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->setSortingEnabled(true);
    table_->horizontalHeader()->setSortIndicatorClearable(true);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(table_, 1);

    // Under the table: the totals per diameter (a row each, scrolling past a
    // few), the whole mass and the warnings, side by side in bounded height.
    auto* foot = new QHBoxLayout;
    totals_ = new QTableWidget(0, static_cast<int>(totalColumns().size()));
    totals_->setObjectName("totals");
    QStringList headings;
    for (const TotalColumn& c : totalColumns()) headings.push_back(q(c.heading()));
    totals_->setHorizontalHeaderLabels(headings);
    totals_->verticalHeader()->hide();
    totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totals_->setTabKeyNavigation(false);
    totals_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    totals_->setMaximumHeight(150);
    totals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    foot->addWidget(totals_);

    auto* right = new QVBoxLayout;
    mass_ = new QLabel;
    mass_->setObjectName("wholeMass");
    mass_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = mass_->font();
    bold.setBold(true);
    mass_->setFont(bold);
    right->addWidget(mass_);
    // A plain text view: ten thousand warnings scroll in it without growing the window.
    warnings_ = new QPlainTextEdit;
    warnings_->setObjectName("warnings");
    warnings_->setReadOnly(true);
    warnings_->setTabChangesFocus(true);
    warnings_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    warnings_->setMaximumHeight(120);
    QPalette red = warnings_->palette();
    red.setColor(QPalette::Text, QColor(160, 0, 0));
    warnings_->setPalette(red);
    right->addWidget(warnings_, 1);
    foot->addLayout(right, 1);
    v->addLayout(foot);

    connect(&doc_, &ProjectDocument::scheduleChanged, this, &ScheduleView::refresh);
    connect(&doc_, &ProjectDocument::planChanged, this, &ScheduleView::refresh);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, sorted](const QModelIndex& current) {
                if (current.isValid()) emit markSelected(q(rows_->markOf(sorted->mapToSource(current).row())));
            });
    refresh();
}

void ScheduleView::selectMark(const QString& mark)
{
    const int row = rows_->rowOf(mark.toStdString());
    if (row < 0) return;
    auto* sorted = static_cast<QSortFilterProxyModel*>(table_->model());
    const QModelIndex at = sorted->mapFromSource(rows_->index(row, 0));
    table_->setCurrentIndex(at);
    table_->selectRow(at.row());
    table_->scrollTo(at);
}

void ScheduleView::refresh()
{
    // The plan's schedule adds the warnings of pieces longer than the stock.
    const std::optional<Schedule>& s = doc_.planReady() ? doc_.planned() : doc_.schedule();
    const bool wasEmpty = rows_->rowCount() == 0;
    rows_->setRows(s ? s->rows : std::vector<ScheduleRow>{});
    if (s && wasEmpty && !s->rows.empty()) table_->resizeColumnsToContents();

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
    QStringList shown;
    if (s)
        for (const ScheduleWarning& w : s->warnings) shown.push_back(q(warningText(w)));
    warnings_->setPlainText(shown.join("\n"));
    warnings_->setVisible(!shown.isEmpty());
}

}  // namespace vek::ui
