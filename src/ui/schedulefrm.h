// schedulefrm: the schedule window. It arranges the views of the open project
// (the member list, the member editor, and the Schedule, Stock plan, Loose bars
// and Elevation tabs) around one ProjectDocument, and holds the menus: files,
// undo, members, the project's properties, export and print.
#pragma once

#include <QEventLoop>
#include <QMainWindow>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "outputs/write_output.h"
#include "project/project.h"
#include "schedule/schedule.h"
#include "ui/prompts.h"

class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QUndoStack;

namespace vek::ui {

class ElevationView;
class LooseBarsView;
class MemberEditor;
class MemberList;
class PlanView;
class ProjectDocument;
class ScheduleView;

// A beam solved in the calculator: the texts of its boxes and its detail.
struct CalculatorBeam {
    BeamTexts texts;
    int detail = 0;
};

class ScheduleForm : public QMainWindow {
    Q_OBJECT
public:
    explicit ScheduleForm(Prompts& prompts, QWidget* parent = nullptr);
    ~ScheduleForm() override;

    ProjectDocument& document() { return *doc_; }
    const Project& project() const;
    // The schedule of the project as it stands, with its stock plan once that
    // is ready (planReady), worked out away from the window.
    const std::optional<Schedule>& schedule() const;
    QString error() const;  // why there is no schedule
    bool planReady() const;
    QString filePath() const;
    int selectedMember() const;
    QUndoStack* undoStack() const;

    // Where the calculator's solved beam comes from (none: nothing solved
    // there); "Update from calculator" and "Add member" take only that.
    void setCalculator(std::function<std::optional<CalculatorBeam>()> solvedBeam, QWidget* window);

    // A new member from a beam as typed, selected; the window shows.
    void addMember(const BeamTexts& texts, int detail);
    // The selected member takes the beam and detail as one step; refused
    // (false, and said) when the calculator has no solved beam. The beam is
    // taken as the member's own when it came from that member (Show in
    // calculator, Add to schedule, an earlier update); for any other member
    // the user is asked first, and No changes nothing.
    bool updateSelected(const BeamTexts& texts, std::optional<int> detail);
    // The member whose beam the calculator holds, as far as this window knows
    // (-1: none of this project's).
    int calculatorMember() const { return calculatorMember_; }
    void selectMember(int index);

    // File commands; each asks what it must and says why it failed.
    void newProject();
    bool openFile(const QString& path);  // refused or unreadable: a message, nothing changes
    // Open… and Open recent: the file is read first, then the changes in hand
    // are saved or let go; a file that cannot be read, or Cancel, keeps the
    // project that is open.
    void openChosen();
    // File › Import members…: a CSV, xlsx or ods sheet chosen (the dialog
    // starts in the folder last imported from), its members and loose bars
    // previewed with every refusal, and added to the project as one undo step.
    void importMembers();
    bool openAsked(const QString& path);
    // Save: to the project's file; when that was changed on disk since it was
    // opened or saved here, the user is asked first whether to write over it,
    // save elsewhere or not at all. False when nothing was written.
    bool save();
    bool saveAsChosen();  // Save As…: asks where, and whether to replace
    bool saveAs(const QString& path);
    // Export of the schedule in a format of the table (outputs/output_formats.h)
    // that the window offers: asks where, then writes it whole. A format its
    // row says is slow (the PDF, the bar tags, the workbook) is written away
    // from the window, behind a progress dialog with Cancel; the window paints
    // on meanwhile.
    void exportAs(const ScheduleFormat& format);
    void print();
    void showProperties();  // Project › Properties, a dialog over the window
    // An export is being written away from the window.
    bool exporting() const;

    // The current stock plan, waited for behind a progress dialog with Cancel
    // when it takes longer than half a second; none when cancelled.
    std::optional<Schedule> plannedSchedule();
    // Runs `loop` (quit by what it waits for) behind a dialog with Cancel that
    // shows once the wait is long enough to notice, and is gone when this
    // returns; false when cancelled.
    bool waitBehindDialog(QEventLoop& loop, const QString& text, const QString& name, const QString& title);

signals:
    void showInCalculatorRequested(const vek::BeamTexts& texts, int detail);
    // The window was closed by its user (its changes saved or let go).
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    // A project file (.vek) dropped on the window opens as Open… opens it.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void buildMenus();
    // The members and editor beside the tabs (at the left) or above them.
    void placePanel(bool beside);
    // The splitters, the panel's place and the tab as the user left them (QSettings).
    void restoreLayout();
    void saveLayout();
    QWidget* buildTabs();
    void currentChanged(int member);
    void updateTitle();
    void updateTaken();  // the plan on screen taken from the yard, or not
    void updateCalculatorState();
    // Unsaved changes saved or let go; let go, the project is closed too unless
    // `keepOnDiscard` (the caller replaces it at once).
    bool maySetAside(bool keepOnDiscard = false);
    bool writeTo(const QString& path);
    // Where to write the schedule in `format`, asked with the format's ending
    // and filter; empty when not chosen.
    QString exportPath(const ScheduleFormat& format);
    // Writes the schedule in `format` at `path` on a worker with copies of the
    // project and the planned schedule; the target is replaced only when the
    // file is whole and the export was not cancelled.
    void exportAway(const ScheduleFormat& format, const Schedule& schedule, const QString& path);
    // Says what an export came to: why it could not be made or written.
    void sayWritten(const ScheduleFormat& format, const Written& written, const QString& path);
    void duplicate(int member);
    void addRecent(const QString& path);
    void fillRecentMenu();
    void message(const QString& text);

    Prompts& prompts_;
    ProjectDocument* doc_ = nullptr;
    std::function<std::optional<CalculatorBeam>()> calculatorBeam_;
    QWidget* calculator_ = nullptr;
    bool placed_ = false;
    int calculatorMember_ = -1;

    QSplitter* split_ = nullptr;
    QSplitter* panel_ = nullptr;
    QAction* panelAction_ = nullptr;
    QAction* besideAction_ = nullptr;
    MemberList* members_ = nullptr;
    MemberEditor* editor_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    ScheduleView* scheduleView_ = nullptr;
    PlanView* planView_ = nullptr;
    LooseBarsView* looseBars_ = nullptr;
    ElevationView* elevation_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QLabel* takenStatus_ = nullptr;
    QAction* duplicateAction_ = nullptr;
    QAction* removeAction_ = nullptr;
    QAction* updateAction_ = nullptr;  // Member › Update from calculator
    DocumentWriter documents_;         // this process's renderer: the PDF and the bar tags
    int exporting_ = 0;
    QThreadPool exportPool_;  // declared last: gone first, waiting for an export still being written
};

}  // namespace vek::ui
