// schedulefrm: the schedule window. Collects the beams of a floor as members of
// a project, sets their bars, keeps the project in a file, and shows its bar
// schedule, its stock plan and each member's elevation, all recomputed after
// every edit. A window of today: menus, undo, file dialogs, unsaved changes.
#pragma once

#include <QFutureWatcher>
#include <QMainWindow>
#include <optional>

#include "schedule/project.h"
#include "schedule/schedule.h"
#include "ui/prompts.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class QUndoStack;

namespace vek::ui {

class ScheduleForm : public QMainWindow {
    Q_OBJECT
public:
    explicit ScheduleForm(Prompts& prompts, QWidget* parent = nullptr);
    ~ScheduleForm() override;

    const Project& project() const { return project_; }
    // The schedule of the project as it stands; its stock plan follows a moment
    // later (planReady), worked out away from the window.
    const std::optional<Schedule>& schedule() const { return schedule_; }
    QString error() const { return error_; }  // why there is no schedule
    bool planReady() const { return planReady_; }
    QString filePath() const { return path_; }
    int selectedMember() const;
    QUndoStack* undoStack() const { return undo_; }

    // A new member from a beam as typed, selected; the window shows.
    void addMember(const BeamTexts& texts, int detail);
    // The selected member takes the beam and detail.
    void updateSelected(const BeamTexts& texts, std::optional<int> detail);
    void selectMember(int index);

    // File commands; each asks what it must and says why it failed.
    void newProject();
    bool openFile(const QString& path);  // refused or unreadable: a message, nothing changes
    bool save();
    bool saveAs(const QString& path);
    void exportPdf();
    void exportCsv();
    void exportBvbs();  // records for bending machines
    void exportTags();  // a PDF of bar tags, eight to a sheet
    void exportWorkbook();
    void print();

signals:
    void showInCalculatorRequested(const vek::BeamTexts& texts, int detail);
    void updateFromCalculatorRequested();
    // The window was closed by its user (its changes saved or let go).
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    class Edit;
    class PlanView;
    class ElevationView;
    class RowsModel;

    void buildMenus();
    QWidget* buildMembers();
    QWidget* buildEditor();
    void buildRoleRows(QFormLayout* form);
    QWidget* buildTabs();
    QWidget* buildSchedulePage();
    QWidget* buildPlanPage();

    // Every change of the project goes through here, as one undoable step.
    void edit(const QString& what, const std::function<void(Project&)>& change);
    void setProject(const Project& p, int select);
    void refresh();
    void refreshMembers();
    void refreshEditor();
    void refreshSchedule();
    void startPlan();
    void planFinished();
    void updateTitle();
    bool maySetAside();  // unsaved changes saved or let go
    bool writeTo(const QString& path);
    // The schedule with its stock plan (planned now if the worker has not yet).
    std::optional<Schedule> plannedSchedule();
    // Asks where, then writes there: `write` says why not, or nothing.
    void exportVia(const QString& caption, const QString& ending,
                   const std::function<QString(const Schedule&, const QString& path)>& write);
    void exportTo(const QString& caption, const QString& ending,
                  const std::function<QByteArray(const Schedule&)>& contents);
    void addRecent(const QString& path);
    void fillRecentMenu();
    void message(const QString& text);

    Prompts& prompts_;
    Project project_;
    QString path_;
    std::optional<Schedule> schedule_;
    std::shared_ptr<const std::vector<SolveResult>> solved_;  // each member's beam, as the schedule solved it
    QString error_;
    bool planReady_ = false;
    int planGeneration_ = 0;
    QFutureWatcher<std::pair<int, Schedule>>* planWatcher_ = nullptr;
    QUndoStack* undo_ = nullptr;
    bool refreshing_ = false;

    QTableWidget* members_ = nullptr;
    QLineEdit* name_ = nullptr;
    QSpinBox* count_ = nullptr;
    QLabel* detailLabel_ = nullptr;
    struct RoleRow {
        QLabel* label = nullptr;
        QSpinBox* count = nullptr;
        QComboBox* diameter = nullptr;
    };
    std::array<RoleRow, 4> roles_{};
    QPushButton* showInCalculator_ = nullptr;
    QPushButton* updateFromCalculator_ = nullptr;
    QPushButton* remove_ = nullptr;
    QTableView* table_ = nullptr;
    RowsModel* rows_ = nullptr;
    QLabel* totals_ = nullptr;
    QLabel* warnings_ = nullptr;
    QLineEdit* stock_ = nullptr;
    QSpinBox* keepOffcut_ = nullptr;
    QLabel* planSummary_ = nullptr;
    PlanView* plan_ = nullptr;
    ElevationView* elevation_ = nullptr;
    QMenu* recentMenu_ = nullptr;
};

}  // namespace vek::ui
