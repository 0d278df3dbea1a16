// The members of the open project as a list: name, count, detail and spans,
// in the project's order or sorted by any column. One member is current (by
// its index in the project, whatever the order shown); the editor and the
// Elevation tab follow it.
#pragma once

#include <QTableView>

class QSortFilterProxyModel;

namespace vek::ui {

class ProjectDocument;

class MemberList : public QTableView {
    Q_OBJECT
public:
    explicit MemberList(ProjectDocument& doc, QWidget* parent = nullptr);

    int current() const;  // -1: none
    void select(int index);

signals:
    void currentChanged(int index);

private:
    class Model;
    ProjectDocument& doc_;
    Model* model_;
    QSortFilterProxyModel* sorted_;
};

}  // namespace vek::ui
