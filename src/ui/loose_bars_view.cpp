/*
 * Shows the project's loose bars in a table and turns cell edits, additions and removals into
 * changes of the document. The table is only a copy: refresh() writes the document's list into it,
 * and the handlers copy that list, change the copy and hand it to setLooseBars() with the undo
 * step's text. The document's changed and replaced signals lead back to refresh(). While refresh()
 * writes, filling_ is set, so that the table's own cellChanged signals are not taken for edits. A
 * refused edit puts the stored values back and goes out as refused().
 */
#include "ui/loose_bars_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "project/member_rules.h"
#include "render/qt_text.h"
#include "ui/project_document.h"

namespace vek::ui {

namespace {

// The header labels, the cells in refresh() and kFields in cellEdited() share this order; a new
// column has to go into all of them at the same place. `columns` is the count.
enum Column { mark, diameter, count, length, columns };

// The diameter is chosen from the bar sizes: a list, never a number typed.
class DiameterChoice : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* c = new QComboBox(parent);
        c->setObjectName("looseDiameter");
        for (int d : kBarDiameters) c->addItem(QString("Ø%1").arg(d), d);
        // A size picked from the list is taken at once.
        connect(c, &QComboBox::activated, this, [this, c] {
            // Commit comes before close, since closing lets the view discard the box. The signals
            // are not const while createEditor() is, hence the casts.
            emit const_cast<DiameterChoice*>(this)->commitData(c);
            emit const_cast<DiameterChoice*>(this)->closeEditor(c);
        });
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        // A diameter that is not in the list gives -1, which max turns into the first entry.
        c->setCurrentIndex(std::max(0, c->findData(index.data().toString().toInt())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, QString::number(static_cast<QComboBox*>(editor)->currentData().toInt()));
    }
};

}  // namespace

LooseBarsView::LooseBarsView(ProjectDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    auto* v = new QVBoxLayout(this);
    table_ = new QTableWidget(0, columns);
    table_->setObjectName("looseBars");
    table_->setHorizontalHeaderLabels({"Mark", "Ø (mm)", "Count", "Length (cm)"});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view takes no ownership of a delegate, so the table is its parent and deletes it.
    table_->setItemDelegateForColumn(diameter, new DiameterChoice(table_));
    v->addWidget(table_, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton("&Add loose bar");
    add->setObjectName("addLooseBar");
    auto* remove = new QPushButton("Remove l&oose bar");
    remove->setObjectName("removeLooseBar");
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    v->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &LooseBarsView::add);
    connect(remove, &QPushButton::clicked, this, &LooseBarsView::removeSelected);
    connect(table_, &QTableWidget::cellChanged, this, &LooseBarsView::cellEdited);
    connect(&doc_, &ProjectDocument::changed, this, &LooseBarsView::refresh);
    connect(&doc_, &ProjectDocument::replaced, this, &LooseBarsView::refresh);
    refresh();
}

void LooseBarsView::refresh()
{
    const std::vector<LooseBar>& bars = doc_.project().looseBars;
    filling_ = true;
    table_->setRowCount(static_cast<int>(bars.size()));
    for (int r = 0; r < table_->rowCount(); ++r) {
        const LooseBar& b = bars[static_cast<std::size_t>(r)];
        const QString cells[columns] = {q(b.mark), QString::number(b.diameter), QString::number(b.count),
                                        QString::number(b.length)};
        for (int c = 0; c < columns; ++c) {
            // Items already there are reused; only a new row needs new ones.
            auto* item = table_->item(r, c);
            if (!item) table_->setItem(r, c, item = new QTableWidgetItem);
            item->setText(cells[c]);
            item->setTextAlignment((c == mark ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        }
    }
    filling_ = false;
}

void LooseBarsView::cellEdited(int row, int column)
{
    if (filling_) return;
    std::vector<LooseBar> bars = doc_.project().looseBars;
    if (row < 0 || row >= static_cast<int>(bars.size())) return;
    // A reference into the local copy: it holds the old bar until that row is overwritten below.
    // The undo text needs the old mark, as in "Mark loose bar L1 as L7".
    const LooseBar& b = bars[static_cast<std::size_t>(row)];
    if (column < 0 || column >= columns) return;
    const QString text = table_->item(row, column)->text().trimmed();
    constexpr LooseField kFields[] = {LooseField::mark, LooseField::diameter, LooseField::count, LooseField::length};
    const LooseField field = kFields[column];
    // Without a schedule there are no member marks to compare with, and editLooseBar() gets a null
    // pointer rather than an empty list.
    const std::optional<Schedule>& s = doc_.schedule();
    const std::vector<MemberMark> marks = s ? memberMarks(*s) : std::vector<MemberMark>{};
    const LooseEdit edit = editLooseBar(doc_.project(), row, field, text.toStdString(), s ? &marks : nullptr);
    if (!edit.bar) {
        refresh();
        emit refused(q(edit.why));
        return;
    }
    QString what;
    switch (field) {
    case LooseField::mark: what = QString("Mark loose bar %1 as %2").arg(q(b.mark), q(edit.bar->mark)); break;
    case LooseField::diameter: what = QString("Set %1 to Ø%2").arg(q(b.mark)).arg(edit.bar->diameter); break;
    case LooseField::count: what = QString("Set %1 count to %2").arg(q(b.mark)).arg(edit.bar->count); break;
    case LooseField::length: what = QString("Set %1 length to %2 cm").arg(q(b.mark)).arg(edit.bar->length); break;
    }
    bars[static_cast<std::size_t>(row)] = *edit.bar;
    doc_.setLooseBars(bars, what);
}

void LooseBarsView::add()
{
    std::vector<LooseBar> bars = doc_.project().looseBars;
    LooseBar b;
    // Starts one past the number of bars and goes up to the first free mark: with L1 and L3
    // present it tries L3, finds it taken and uses L4.
    for (int i = static_cast<int>(bars.size()) + 1;; ++i) {
        b.mark = "L" + std::to_string(i);
        if (std::none_of(bars.begin(), bars.end(), [&](const LooseBar& o) { return o.mark == b.mark; })) break;
    }
    b.diameter = 12;
    b.count = 1;
    b.length = 600;
    bars.push_back(b);
    doc_.setLooseBars(bars, QString("Add loose bar %1").arg(q(b.mark)));
    // The new bar is the last row, which can be selected only once the table has been filled with
    // it.
    table_->selectRow(static_cast<int>(bars.size()) - 1);
}

void LooseBarsView::removeSelected()
{
    const int row = table_->currentRow();
    std::vector<LooseBar> bars = doc_.project().looseBars;
    if (row < 0 || row >= static_cast<int>(bars.size())) return;
    // Taken before erase(), after which another bar, or none, stands at this index.
    const QString what = QString("Remove loose bar %1").arg(q(bars[static_cast<std::size_t>(row)].mark));
    bars.erase(bars.begin() + row);
    doc_.setLooseBars(bars, what);
}

}  // namespace vek::ui
