// The files the schedule window holds open, watched for what others do to them
// on the disk: a colleague's edit of the project, another engineer's take from
// the yard. DiskWatch tells its owner that a file may have changed; what did
// change is judged by the bytes the owner read. DiskNotices is the window's
// side: it offers to reload a project changed on disk and says a yard read
// again, each once no dialog is in the way.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QFileSystemWatcher;
class QWidget;

namespace vek::ui {

class ProjectDocument;
class Prompts;

// One file, watched together with its folder: an editor that saves by writing
// a new file and renaming it over the old one leaves no watch on the old file,
// so the new one is watched as soon as it is seen. Each burst of changes is
// reported once, when it has been quiet for kSettleMs (a writer that is not
// done yet is not read half-way), or at the latest kMostWaitMs after it began.
class DiskWatch : public QObject {
    Q_OBJECT
public:
    explicit DiskWatch(QObject* parent = nullptr);

    // Watches the file at `path` from now on instead (empty: none).
    void watch(const QString& path);
    QString path() const { return path_; }

    static constexpr int kSettleMs = 250;
    static constexpr int kMostWaitMs = 2000;

signals:
    // The file, or the folder it is in, changed.
    void touched();

private:
    void noticed();

    QFileSystemWatcher* watcher_;
    QString path_;  // absolute
    QTimer settle_;
    QElapsedTimer burst_;
};

// "floor.vek was changed on disk since you opened it."
QString changedOnDiskText(const QString& name);

// Answers the document's disk watch for the window: a project changed on disk
// is offered for reloading (the question waits while the window is not the
// active one or a dialog is open, so it never breaks into another question),
// and a yard changed on disk is read again and said (waiting only for dialogs:
// a Take being asked about is never handed a plan the user did not see).
class DiskNotices : public QObject {
    Q_OBJECT
public:
    DiskNotices(QWidget* window, ProjectDocument& doc, Prompts& prompts);

    // Something is noticed and waits to be answered.
    bool pending() const { return project_ || yard_; }

    static constexpr int kRetryMs = 500;

signals:
    // A line for the status bar: what was noticed and what became of it.
    void said(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void answer();
    void offerReload();

    QWidget* window_;
    ProjectDocument& doc_;
    Prompts& prompts_;
    bool project_ = false;  // the project's file was touched
    bool yard_ = false;     // the yard file was touched
    QTimer retry_;          // while a dialog is open
};

}  // namespace vek::ui
