// The Schedule tab: the schedule's rows in a sortable table (the schedule's own
// order first; a header click sorts naturally, B2 before B10), the totals per
// diameter as a small table, the whole mass, and the warnings in a scroll area
// of bounded height.
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTableView;
class QTableWidget;

namespace vek::ui {

class ProjectDocument;

class ScheduleView : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleView(ProjectDocument& doc, QWidget* parent = nullptr);
    // The row of this mark made current and scrolled to (none such: nothing changes).
    void selectMark(const QString& mark);

signals:
    // The current row changed to the row of this mark.
    void markSelected(const QString& mark);

private:
    class RowsModel;
    void refresh();

    ProjectDocument& doc_;
    RowsModel* rows_ = nullptr;
    QTableView* table_ = nullptr;
    QTableWidget* totals_ = nullptr;
    QLabel* mass_ = nullptr;
    QPlainTextEdit* warnings_ = nullptr;
};

}  // namespace vek::ui
