// The Loose bars tab: straight bars that belong to no beam (mark, diameter,
// count, length), edited in their own table; each change is one undo step.
#pragma once

#include <QWidget>

class QTableWidget;

namespace vek::ui {

class ProjectDocument;

class LooseBarsView : public QWidget {
    Q_OBJECT
public:
    explicit LooseBarsView(ProjectDocument& doc, QWidget* parent = nullptr);

signals:
    void refused(const QString& why);

private:
    void refresh();
    void cellEdited(int row, int column);
    void add();
    void removeSelected();

    ProjectDocument& doc_;
    QTableWidget* table_ = nullptr;
    bool filling_ = false;
};

}  // namespace vek::ui
