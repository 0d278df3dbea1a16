#include "ui/member_list.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>

#include "render/qt_text.h"
#include "ui/natural_sort.h"
#include "ui/project_document.h"

namespace vek::ui {

// The members read straight from the document, with no item per cell.
class MemberList::Model : public QAbstractTableModel {
public:
    explicit Model(ProjectDocument& doc, QObject* parent) : QAbstractTableModel(parent), doc_(doc) {}

    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void changed(int row) { emit dataChanged(index(row, 0), index(row, kColumns - 1)); }
    void inserted(int row, int count)
    {
        beginInsertRows({}, row, row + count - 1);
        endInsertRows();
    }
    void removed(int row, int count)
    {
        beginRemoveRows({}, row, row + count - 1);
        endRemoveRows();
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(doc_.project().members.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char* const titles[kColumns] = {"Name", "Members", "Detail", "Spans", "Span lengths (cm)"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumns)
            return titles[section];
        return {};
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || i.row() >= rowCount()) return {};
        const Member& m = doc_.project().members[static_cast<std::size_t>(i.row())];
        if (role == Qt::TextAlignmentRole)
            return int((i.column() == 0 || i.column() == 4 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::UserRole) return {};
        switch (i.column()) {
        case 0: return q(m.name);
        case 1: return m.count;
        case 2: return m.detail;
        case 3: return static_cast<int>(m.texts.spans.size());
        case 4: {
            QStringList spans;
            for (const std::string& s : m.texts.spans) spans.push_back(q(s));
            // Sorted by the first span's length, then the next.
            return spans.join(role == Qt::UserRole ? " " : ", ");
        }
        }
        return {};
    }

private:
    static constexpr int kColumns = 5;
    ProjectDocument& doc_;
};

MemberList::MemberList(ProjectDocument& doc, QWidget* parent)
    : QTableView(parent), doc_(doc), model_(new Model(doc, this)), sorted_(new NaturalSort(this))
{
    setObjectName("members");
    sorted_->setSourceModel(model_);
    setModel(sorted_);
    // The project's order until a header is clicked; clicked a third time, back to it.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    horizontalHeader()->setSortIndicatorClearable(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the editor rather than from cell to cell.
    setTabKeyNavigation(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        emit currentChanged(now.isValid() ? sorted_->mapToSource(now).row() : -1);
    });
    connect(&doc_, &ProjectDocument::membersInserted, this,
            [this](int row, int count) { model_->inserted(row, count); });
    connect(&doc_, &ProjectDocument::membersRemoved, this, [this](int row, int count) { model_->removed(row, count); });
    connect(&doc_, &ProjectDocument::changed, this, [this](int row) {
        if (row >= 0 && row < model_->rowCount()) {
            model_->changed(row);
            select(row);
        }
    });
    connect(&doc_, &ProjectDocument::replaced, this, [this] { model_->reset(); });
    // Sorted, the list still shows the member chosen.
    connect(sorted_, &QAbstractItemModel::layoutChanged, this, [this] {
        if (const QModelIndexList rows = selectionModel()->selectedRows(); !rows.isEmpty()) scrollTo(rows.front());
    });
}

QModelIndex MemberList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const int rows = model()->rowCount();
    if ((action == MoveHome || action == MoveEnd) && rows > 0) {
        const int column = std::max(0, currentIndex().column());
        return model()->index(action == MoveHome ? 0 : rows - 1, column);
    }
    return QTableView::moveCursor(action, modifiers);
}

void MemberList::keyboardSearch(const QString& search)
{
    if (search.isEmpty()) return;
    if (!typing_.isValid() || typing_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
    typing_.start();
    typed_ += search;
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex at = model()->index(row, 0);
        if (at.data().toString().startsWith(typed_, Qt::CaseInsensitive)) {
            setCurrentIndex(at);
            selectRow(row);
            scrollTo(at);
            return;
        }
    }
}

int MemberList::current() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : sorted_->mapToSource(rows.front()).row();
}

void MemberList::select(int index)
{
    if (index >= 0 && index < model_->rowCount()) {
        if (current() != index) {
            const QModelIndex at = sorted_->mapFromSource(model_->index(index, 0));
            selectRow(at.row());
            scrollTo(at);
        }
    } else {
        selectionModel()->clear();
        emit currentChanged(-1);
    }
}

}  // namespace vek::ui
