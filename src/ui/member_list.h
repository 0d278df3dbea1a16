// The members of the open project as a list: name, count, detail and spans,
// in the project's order. One member is current; the editor and the Elevation
// tab follow it.
#pragma once

#include <QTableView>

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
};

}  // namespace vek::ui
