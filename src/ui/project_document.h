// The open project as a document the schedule window's views observe: the
// project value, its file, its undo stack and clean mark, the schedule of the
// project as it stands and its stock plan. No widget: every edit is a method
// here that pushes one named undo step, and the views follow its signals.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <optional>

#include "project/project.h"
#include "schedule/schedule.h"
#include "project/yard.h"
#include "schedule/yard_take.h"

namespace vek::ui {

class DiskWatch;
class PlanRunner;

class ProjectDocument : public QObject {
    Q_OBJECT
public:
    explicit ProjectDocument(QObject* parent = nullptr);
    ~ProjectDocument() override;

    // A new project: named "New project", its bars cut at their true length.
    static Project fresh();

    const Project& project() const { return project_; }
    QString path() const { return path_; }
    // "floor.vek", or "Untitled" before the first save.
    QString displayName() const;
    QUndoStack* undoStack() { return &undo_; }
    bool isModified() const { return !undo_.isClean(); }

    // The schedule of the project as it stands; none when a member's beam is
    // refused (error() says which and why).
    const std::optional<Schedule>& schedule() const { return schedule_; }
    QString error() const { return error_; }
    // A member's beam as the schedule solved it (refused or not); nullptr out of range.
    const SolveResult* solved(int member) const;
    // The stock plan of the schedule as it stands, once planned; the schedule
    // with its plan and the plan's warnings.
    bool planReady() const { return planned_.has_value(); }
    const std::optional<Schedule>& planned() const { return planned_; }

    // A fresh project, or one read from a file: the undo history starts again.
    void reset(Project project, const QString& path);
    // The project was written to `path`: this state is the clean one.
    void markSaved(const QString& path);

    // Why the file at `path` cannot be opened as a project, naming the file and
    // the place in it ("floor.vek is not a project Vek can read:\n..."); empty
    // when it can.
    static QString unreadable(const QString& path);
    // Reads the project file at `path` as it stands and makes it the project
    // (the undo history starts again). Empty when opened; otherwise why not, as
    // unreadable() says it, and nothing changes. The bytes read are kept, and
    // the file is watched for changes made to it on disk.
    QString open(const QString& path);
    // Writes the project whole to `path` and makes this state the clean one,
    // saved there. Empty when written; otherwise why not ("Cannot save ...:
    // ..."), the file as it was left whole and nothing changed. The bytes
    // written are kept, and the file is watched from now on.
    QString saveAs(const QString& path);

    // The project's file holds other bytes than it was read or last written
    // with here: somebody changed it on disk since. False before the first
    // open or save, and while the file is gone (a save writes it again: no
    // one's work is lost).
    bool changedOnDisk() const;
    // The project's file now holds a project other than the one read or last
    // written here, not told of before: true once for each such change (an
    // unreadable file, such as one half-written, is not one).
    bool newProjectOnDisk();

    // Edits, each one undo step (ui/undo_steps.h) named by `text`. Edits of the
    // same member and field, or of the same setting, in a row merge into one
    // step, and one that ends where it began is dropped. Nothing is pushed when
    // nothing changes.
    enum class Field { name, count, bars, beam, detail, whole, links };
    void setMember(int index, const Member& after, const QString& text, Field field, int role = 0);
    void insertMember(int index, const Member& m, const QString& text);
    // Members added at `index` as one step, scheduled once (an import).
    void insertMembers(int index, std::vector<Member> members, const QString& text);
    void removeMember(int index);
    enum class Setting { name, stock, keepOffcut, kerf, properties };
    void setName(const std::string& name);
    void setStock(const std::vector<int>& stock);
    void setKeepOffcut(int keep);
    void setKerf(int kerf);
    // The project's properties as one step (Project › Properties): its name,
    // stock lengths, kept offcut, kerf, drawing, revision, grade, standard and
    // cover at the bends of its bent-up bars, taken
    // from `settings` (its members are ignored). Never merged with another.
    void setProperties(const Project& settings);
    // The same with a change of standard whose sizes lack some of the
    // project's bars: each bar `lacked` names takes its nearest size, in the
    // same one step (undone together).
    void setProperties(const Project& settings, const std::vector<SizeLacked>& lacked);
    void setLooseBars(const std::vector<LooseBar>& bars, const QString& text);

    // The plan worker: plans start 300 ms after the last edit, a newer one stops
    // an older one, and closing stops the running one.
    PlanRunner& planner() { return *planner_; }
    // Plans again when the plan of the schedule as it stands was stopped (a
    // closed window shown again).
    void ensurePlan();

    // The yard file the stock plan cuts from instead of the stock lengths: a
    // choice of this session, not part of the project. None: the stock lengths.
    const std::optional<Yard>& yard() const { return yard_; }
    QString yardPath() const { return yardPath_; }
    // Reads the yard file at `path` and plans from it; empty when read,
    // otherwise why not, naming the file and the place ("floor.vekyard:
    // bars[2].count: ..."), and nothing changes. The bytes read are kept: a
    // take writes the file only while it still holds them.
    QString chooseYard(const QString& path);
    // The same for a yard on a PostgreSQL server, named by its connection text
    // (never with a password: that is refused). `password`, when the window
    // asked for one, is kept only in memory while the yard is chosen;
    // `wantsPassword` is set when the server asks for one that none of
    // libpq's own places gave.
    QString chooseYardServer(const QString& connection, const QString& password, bool* wantsPassword = nullptr);
    // Where the chosen yard is: its file's name, or "shop on shop-db" for a server.
    QString yardPlace() const { return yardPlace_; }
    bool yardOnServer() const { return isYardConnection(yardPath_.toStdString()); }
    // Back to the project's stock lengths.
    void dropYard();
    // The yard file read again when it no longer holds the bytes read or last
    // written here: planned from anew ("site.vekyard was changed on disk: the
    // stock plan is made again from it"), or, when it cannot be read now, kept
    // as it was read and said so once. Empty when the file is as it was.
    QString rereadYard();
    // The plan in hand was cut from the yard, cuts at least one bar and is not taken yet.
    bool planFromYard() const;
    // The latest take of this project (by its file's real path) in the chosen yard's log.
    std::optional<YardTake> earlierTake() const;
    // Takes the plan in hand from the yard file as one transaction: with the
    // yard's lock held (waited for at most kYardLockWaitMs), and only while the
    // file holds the bytes the plan was made from, the file is written whole
    // with the bars used taken out, the kept offcuts added and the take logged.
    // The plan taken stays in hand, marked as taken (planTaken), until the
    // project is planned again, then from the yard as written. Empty when
    // written, otherwise why not; on a refusal the file and the document stay
    // as they were.
    QString takeFromYard();
    // "taken from yard.vekyard at 14:02: 20 bars left the yard, 4 remnants
    // came in" while the plan in hand is the one taken; empty otherwise.
    QString planTaken() const { return taken_; }
    // The take of the plan in hand, while planTaken() says it was taken.
    const std::optional<YardTake>& takeMade() const { return takeMade_; }
    // The chosen yard's log holds a take to put back.
    bool canUndoTake() const { return yard_ && !yard_->takes.empty(); }
    // Puts the yard file's last take back, under its lock, as the file now
    // stands, if that take is still the last one of the yard in hand (the one
    // the user sees), and plans from the yard as written. Empty when done,
    // otherwise why not (what is missing), and nothing changes.
    QString undoTake();
    static constexpr int kYardLockWaitMs = 2000;

signals:
    // A different project (new or opened): everything shown starts again.
    void replaced();
    // The project value changed; `member` is the member a step touched (-1: none).
    void changed(int member);
    // A member was inserted or removed at `index`.
    // `count` members added at `index`, or taken away from it.
    void membersInserted(int index, int count);
    void membersRemoved(int index, int count);
    void scheduleChanged();
    void planChanged();
    void fileChanged();  // path, modified mark
    // The project's file, or the yard file, or the folder either is in, changed
    // on disk (by anyone, this program too): see newProjectOnDisk and rereadYard.
    void projectFileTouched();
    void yardFileTouched();

private:
    // The setters of the undo steps (ui/undo_steps.h), and theirs alone: the
    // project changes in place, then everything that depends on it follows.
    friend class ChangeMember;
    friend class ChangeSetting;
    friend class ChangeLooseBars;
    friend class InsertMember;
    void applyMember(int index, const Member& m);
    void applyInsert(int index, const std::vector<Member>& members);
    void applyRemove(int index, int count);
    void applySetting(Setting s, const Project& from);
    void applyLooseBars(const std::vector<LooseBar>& bars);

    void reschedule();
    void requestPlan();
    void planFinished(quint64 generation, const Schedule& planned);

    Project project_;
    QString path_;
    std::optional<std::string> fileBytes_;  // the project file as read or last written; none: not known
    std::string diskSeen_;                  // the project on disk last told of by newProjectOnDisk
    DiskWatch* fileWatch_ = nullptr;
    DiskWatch* yardWatch_ = nullptr;
    QUndoStack undo_;
    std::optional<Schedule> schedule_;
    QString error_;
    std::shared_ptr<const std::vector<SolveResult>> solved_;
    std::optional<Schedule> planned_;
    std::unique_ptr<PlanRunner> planner_;
    std::optional<Yard> yard_;
    QString yardPath_;
    QString yardPlace_;
    std::string yardPassword_;  // the server's password the window asked for; never written anywhere
    std::string yardBytes_;     // the yard file as read or last written
    std::string yardSeen_;      // the yard on disk (or why not) last said unreadable by rereadYard
    QString taken_;             // the plan in hand was taken: from where and when
    std::optional<YardTake> takeMade_;
};

}  // namespace vek::ui
