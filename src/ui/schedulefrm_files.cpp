// The schedule window's project files: new, open (chosen, asked, dropped),
// save and save as, and the recent files; the rest of the window is
// schedulefrm.cpp.
#include "ui/schedulefrm.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>

#include "files/whole_file.h"
#include "render/qt_text.h"
#include "ui/disk_watch.h"
#include "ui/import_dialog.h"
#include "ui/project_document.h"

namespace vek::ui {

namespace {

// addRecent() cuts the stored list to this many paths, dropping the oldest first.
constexpr int kMaxRecent = 8;

}  // namespace

namespace {

// The one local project file dropped, or empty.
QString droppedProject(const QMimeData* data)
{
    // Two or more files dropped together count as none, since the window holds one project at a
    // time.
    if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return {};
    const QString path = url.toLocalFile();
    return path.endsWith(".vek", Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

void ScheduleForm::dragEnterEvent(QDragEnterEvent* e)
{
    // Left unaccepted, the drag shows as refused and Qt sends no dropEvent for it.
    if (!droppedProject(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void ScheduleForm::dropEvent(QDropEvent* e)
{
    // Looked up again from the drop's own data, and copied, because the event is gone by the time
    // the timer's lambda runs.
    const QString path = droppedProject(e->mimeData());
    if (path.isEmpty()) return;
    e->acceptProposedAction();
    // Opened once the drop is over: the questions it may ask are no part of the drag.
    QTimer::singleShot(0, this, [this, path] {
        raise();
        activateWindow();
        openAsked(path);
    });
}

// Asks what becomes of unsaved changes before the project is replaced or let go; true means the
// caller may go on. A save that fails or is cancelled returns false just as cancel does, so the
// changes stay in hand. Callers that replace the document straight afterwards pass keepOnDiscard
// as true, which spares a reset before their own.
bool ScheduleForm::maySetAside(bool keepOnDiscard)
{
    if (!doc_->isModified()) return true;
    switch (prompts_.unsavedChanges(this, QString("Save the changes to %1?").arg(doc_->displayName()))) {
    case Prompts::Unsaved::save: return save();
    case Prompts::Unsaved::discard: {
        // Let go means gone: the project is closed, not kept for the next showing.
        if (!keepOnDiscard) doc_->reset(ProjectDocument::fresh(), {});
        return true;
    }
    case Prompts::Unsaved::cancel: return false;
    }
    return false;
}

void ScheduleForm::newProject()
{
    if (!maySetAside(true)) return;
    doc_->reset(ProjectDocument::fresh(), {});
}

void ScheduleForm::openChosen()
{
    const QString path = prompts_.openFileName(this, "Open project", "Vek projects (*.vek);;All files (*)",
                                               startFolder(filePath()));
    // An empty path is a cancelled dialog; the remembered folder then stays as it was.
    if (path.isEmpty()) return;
    rememberFolder(path);
    openAsked(path);
}

void ScheduleForm::importMembers()
{
    // Imports remember a folder of their own, so fetching sheets from one place does not move
    // where projects are opened. Until the first import it starts from the project's folder.
    QSettings settings("Vek", "Vek");
    const QString last = settings.value("importFolder").toString();
    const QString path = prompts_.openFileName(this, "Import members",
                                               "Sheets (*.csv *.tsv *.txt *.xlsx *.ods);;All files (*)",
                                               last.isEmpty() ? startFolder(filePath()) : last);
    if (path.isEmpty()) return;
    settings.setValue("importFolder", QFileInfo(path).absolutePath());
    ImportDialog dialog(project(), path, this);
    // Accepting is not enough: canAdd() must hold as well, or the project is left untouched.
    if (dialog.exec() != QDialog::Accepted || !dialog.canAdd()) return;
    const import::Imported& got = dialog.imported();
    const QString text = QString("Import %1 from %2")
                             .arg(got.members.size() == 1 ? QString("1 member")
                                                          : QString("%1 members").arg(got.members.size()))
                             .arg(QFileInfo(path).fileName());
    QUndoStack* undo = doc_->undoStack();
    // The macro joins the members and the loose bars into one undo entry; without it one import
    // would take two undos and could be left half undone.
    undo->beginMacro(text);
    // The index is the present member count, so the imported members go after the last one: with
    // 12 members in the project the first new one gets index 12.
    doc_->insertMembers(static_cast<int>(project().members.size()), got.members, text);
    if (!got.looseBars.empty()) {
        // setLooseBars() is given the whole list, so the new bars are appended to a copy of the
        // present ones; passing only the imported bars would lose those already there.
        std::vector<LooseBar> bars = project().looseBars;
        bars.insert(bars.end(), got.looseBars.begin(), got.looseBars.end());
        doc_->setLooseBars(bars, text);
    }
    undo->endMacro();
}

bool ScheduleForm::openAsked(const QString& path)
{
    // A file that is no project is refused before the changes in hand are asked about.
    if (const QString why = ProjectDocument::unreadable(path); !why.isEmpty()) {
        message(why);
        return false;
    }
    // The order matters: openFile() runs only once the present project may be set aside, and its
    // own failure is passed on as false.
    return maySetAside(true) && openFile(path);
}

bool ScheduleForm::openFile(const QString& path)
{
    // Read as it stands now: saved just now, it may be that very file.
    if (const QString why = doc_->open(path); !why.isEmpty()) {
        message(why);
        return false;
    }
    // Reached only after a successful open, so a file that failed to open never enters the recent
    // list.
    addRecent(path);
    return true;
}

bool ScheduleForm::save()
{
    // A project with no file yet has nothing to compare on disk, so it goes straight to the file
    // dialog, with floor.vek offered as the name.
    if (filePath().isEmpty()) {
        const QString path = chooseSaveFile(prompts_, this, "Save project", QDir(startFolder({})).filePath("floor.vek"),
                                            "Vek projects (*.vek)", "vek");
        return !path.isEmpty() && writeTo(path);
    }
    // A colleague's edit is never written over without a word.
    if (doc_->changedOnDisk()) {
        // Overwrite leaves the switch and falls through to the write below; the other two answers
        // return from here, and save as brings its own result.
        switch (prompts_.changedOnDisk(this, changedOnDiskText(doc_->displayName()))) {
        case Prompts::ChangedOnDisk::overwrite: break;
        case Prompts::ChangedOnDisk::saveAs: return saveAsChosen();
        case Prompts::ChangedOnDisk::cancel: return false;
        }
    }
    return writeTo(filePath());
}

bool ScheduleForm::saveAsChosen()
{
    const QString path = chooseSaveFile(prompts_, this, "Save project as",
                                        filePath().isEmpty() ? QDir(startFolder({})).filePath("floor.vek") : filePath(),
                                        "Vek projects (*.vek)", "vek");
    // A cancelled dialog counts as not saved, which also stops a maySetAside() that asked for the
    // save.
    return !path.isEmpty() && writeTo(path);
}

bool ScheduleForm::saveAs(const QString& path) { return writeTo(withEnding(path, "vek")); }

// Both ways of saving end here, so the error message and the recent list are dealt with in one
// place. On failure the recent list is not touched.
bool ScheduleForm::writeTo(const QString& path)
{
    if (const QString why = doc_->saveAs(path); !why.isEmpty()) {
        message(why);
        return false;
    }
    addRecent(path);
    return true;
}

void ScheduleForm::addRecent(const QString& path)
{
    QSettings settings("Vek", "Vek");
    QStringList recent = settings.value("recentProjects").toStringList();
    // Made absolute so that one file reached by a relative and a full path is one entry.
    const QString full = QFileInfo(path).absoluteFilePath();
    // Removing before prepending moves a known path to the front instead of listing it twice. With
    // eight paths stored, a ninth new one makes nine and the last is dropped; reopening one of the
    // eight keeps the count at eight.
    recent.removeAll(full);
    recent.prepend(full);
    while (recent.size() > kMaxRecent) recent.removeLast();
    settings.setValue("recentProjects", recent);
}

void ScheduleForm::fillRecentMenu()
{
    // The menu is built anew from the settings at each call, so it also shows what another window
    // or run of the program has stored.
    recentMenu_->clear();
    const QStringList recent = QSettings("Vek", "Vek").value("recentProjects").toStringList();
    for (const QString& path : recent)
        connect(recentMenu_->addAction(path), &QAction::triggered, this, [this, path] { openAsked(path); });
    // An empty list greys out the menu itself, and its one entry is a disabled placeholder with no
    // action connected.
    recentMenu_->setEnabled(!recent.isEmpty());
    if (recent.isEmpty()) recentMenu_->addAction("(none)")->setEnabled(false);
}

}  // namespace vek::ui
