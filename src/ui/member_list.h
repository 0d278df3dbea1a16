// The members of the open project as a list: name, count, detail and spans,
// in the project's order or sorted by any column. One member is current (by
// its index in the project, whatever the order shown); the editor and the
// Elevation tab follow it.
#pragma once

#include <QElapsedTimer>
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

    // Typed letters find the first member, from the top, whose name starts with them.
    void keyboardSearch(const QString& search) override;

signals:
    void currentChanged(int index);

protected:
    // Home and End go to the first and the last member.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    class Model;
    ProjectDocument& doc_;
    Model* model_;
    QSortFilterProxyModel* sorted_;
    QString typed_;         // the letters typed so far
    QElapsedTimer typing_;  // since the last of them
};

}  // namespace vek::ui
