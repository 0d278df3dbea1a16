// The Schedule tab: the schedule's rows in a sortable table (the schedule's own
// order first; a header click sorts naturally, B2 before B10) whose member and
// mark columns stay in view when it scrolls sideways, under it the totals per
// diameter, the whole mass and the warnings, each naming its mark. A row
// chosen selects its member; a warning chosen selects its row.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "schedule/schedule.h"

class QLabel;
class QListWidget;
class QSplitter;
class QTableView;
class QTableWidget;

namespace vek::ui {

class ProjectDocument;

class ScheduleView : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleView(ProjectDocument& doc, QWidget* parent = nullptr);

    QTableView* table() const;
    QSplitter* splitter() const { return split_; }
    // The row of this mark made current and scrolled to (none such: nothing changes).
    void selectMark(const QString& mark);
    // The row of `mark` (of `member`, when given) made current and scrolled to; false when there is none.
    bool selectRowOf(const std::string& mark, const std::optional<std::string>& member = std::nullopt);

signals:
    // The current row changed to the row of this mark.
    void markSelected(const QString& mark);
    // The user chose a row of a member's bar: that member (its index in the project).
    void memberChosen(int index);

private:
    class RowsModel;
    class FrozenTable;
    void refresh();
    void showWarnings(const std::vector<ScheduleWarning>& warnings);
    void warningChosen(int line);

    ProjectDocument& doc_;
    RowsModel* rows_ = nullptr;
    FrozenTable* table_ = nullptr;
    QSplitter* split_ = nullptr;
    QTableWidget* totals_ = nullptr;
    QLabel* mass_ = nullptr;
    QListWidget* warnings_ = nullptr;
    std::vector<ScheduleWarning> shownWarnings_;
    // The warnings the last plan added to its schedule: shown on while the
    // next plan is made, so that the list does not shrink and grow back.
    std::vector<ScheduleWarning> planWarnings_;
    bool restoring_ = false;  // a selection put back after a refresh chooses no member
};

}  // namespace vek::ui
