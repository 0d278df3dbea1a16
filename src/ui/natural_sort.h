// Sorting the window's tables as a reader expects: numbers as numbers, and
// texts with their runs of digits compared by value (B2 before B10, B1-05
// before B1-10), whatever the locale's collation offers.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace vek::ui {

// a before b: runs of digits by their value (then the shorter run of leading
// zeros first), everything else letter by letter, case aside.
bool naturalLess(const QString& a, const QString& b);

// Sorts by the Qt::UserRole of its source (numbers, or texts naturally);
// the source's own order stands until a column is sorted.
class NaturalSort : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;
};

}  // namespace vek::ui
