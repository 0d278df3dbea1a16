#include "ui/loose_bars_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/project_document.h"

namespace vek::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

enum Column { mark, diameter, count, length, columns };

// A whole number typed into a cell, within limits.
std::optional<int> whole(const QString& text, int low, int high)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high) return std::nullopt;
    return v;
}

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
    v->addWidget(table_, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton("&Add loose bar");
    add->setObjectName("addLooseBar");
    auto* remove = new QPushButton("Remove loose &bar");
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
    LooseBar& b = bars[static_cast<std::size_t>(row)];
    const QString text = table_->item(row, column)->text().trimmed();
    QString why;
    QString what;
    switch (column) {
    case mark: {
        const std::string m = text.toStdString();
        const bool taken = std::any_of(doc_.project().looseBars.begin(), doc_.project().looseBars.end(),
                                       [&](const LooseBar& o) { return &o - doc_.project().looseBars.data() != row && o.mark == m; });
        const std::string fault = plainTextFault(m);
        if (m.empty() || taken || !fault.empty())
            why = m.empty()         ? QString("A loose bar needs a mark.")
                  : !fault.empty() ? QString("The mark %1.").arg(q(fault))
                                   : QString("There is already a loose bar marked %1.").arg(text);
        else
            what = QString("Mark loose bar %1 as %2").arg(q(b.mark), text), b.mark = m;
        break;
    }
    case diameter: {
        const auto d = whole(text.startsWith(QChar(0x00D8)) ? text.mid(1) : text, 1, 100);
        if (!d || !isBarDiameter(*d))
            why = QString("%1 is not a bar diameter.").arg(text);
        else
            what = QString("Set %1 to Ø%2").arg(q(b.mark)).arg(*d), b.diameter = *d;
        break;
    }
    case count: {
        const auto n = whole(text, 1, kMaxLooseCount);
        if (!n)
            why = QString("A count is a whole number from 1 to %1.").arg(kMaxLooseCount);
        else
            what = QString("Set %1 count to %2").arg(q(b.mark)).arg(*n), b.count = *n;
        break;
    }
    case length: {
        const auto l = whole(text, 1, kMaxLength);
        if (!l)
            why = QString("A length is whole centimetres from 1 to %1.").arg(kMaxLength);
        else
            what = QString("Set %1 length to %2 cm").arg(q(b.mark)).arg(*l), b.length = *l;
        break;
    }
    }
    if (!why.isEmpty()) {
        refresh();
        emit refused(why);
        return;
    }
    doc_.setLooseBars(bars, what);
}

void LooseBarsView::add()
{
    std::vector<LooseBar> bars = doc_.project().looseBars;
    LooseBar b;
    for (int i = static_cast<int>(bars.size()) + 1;; ++i) {
        b.mark = "L" + std::to_string(i);
        if (std::none_of(bars.begin(), bars.end(), [&](const LooseBar& o) { return o.mark == b.mark; })) break;
    }
    b.diameter = 12;
    b.count = 1;
    b.length = 600;
    bars.push_back(b);
    doc_.setLooseBars(bars, QString("Add loose bar %1").arg(q(b.mark)));
    table_->selectRow(static_cast<int>(bars.size()) - 1);
}

void LooseBarsView::removeSelected()
{
    const int row = table_->currentRow();
    std::vector<LooseBar> bars = doc_.project().looseBars;
    if (row < 0 || row >= static_cast<int>(bars.size())) return;
    const QString what = QString("Remove loose bar %1").arg(q(bars[static_cast<std::size_t>(row)].mark));
    bars.erase(bars.begin() + row);
    doc_.setLooseBars(bars, what);
}

}  // namespace vek::ui
