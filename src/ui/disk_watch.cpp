#include "ui/disk_watch.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QWidget>

#include "ui/project_document.h"
#include "ui/prompts.h"

namespace vek::ui {

DiskWatch::DiskWatch(QObject* parent) : QObject(parent), watcher_(new QFileSystemWatcher(this))
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &DiskWatch::touched);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &DiskWatch::noticed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &DiskWatch::noticed);
}

void DiskWatch::watch(const QString& path)
{
    settle_.stop();
    const QStringList watched = watcher_->files() + watcher_->directories();
    if (!watched.isEmpty()) watcher_->removePaths(watched);
    path_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (path_.isEmpty()) return;
    const QString folder = QFileInfo(path_).absolutePath();
    if (QFileInfo(folder).isDir()) watcher_->addPath(folder);
    if (QFileInfo::exists(path_)) watcher_->addPath(path_);
}

void DiskWatch::noticed()
{
    // A file replaced by a rename took its watch with it: the file that now
    // has the name is watched instead.
    if (!watcher_->files().contains(path_) && QFileInfo::exists(path_)) watcher_->addPath(path_);
    if (!settle_.isActive()) burst_.start();
    // Quiet for a moment, or busy for too long: either way the owner looks.
    if (burst_.elapsed() < kMostWaitMs) settle_.start();
}

QString changedOnDiskText(const QString& name)
{
    return QString("%1 was changed on disk since you opened it.").arg(name);
}

DiskNotices::DiskNotices(QWidget* window, ProjectDocument& doc, Prompts& prompts)
    : QObject(window), window_(window), doc_(doc), prompts_(prompts)
{
    retry_.setSingleShot(true);
    retry_.setInterval(kRetryMs);
    connect(&retry_, &QTimer::timeout, this, &DiskNotices::answer);
    connect(&doc_, &ProjectDocument::projectFileTouched, this, [this] {
        project_ = true;
        answer();
    });
    connect(&doc_, &ProjectDocument::yardFileTouched, this, [this] {
        yard_ = true;
        answer();
    });
    // Another project (or none): what was noticed of the one before is no more.
    connect(&doc_, &ProjectDocument::replaced, this, [this] { project_ = false; });
    window_->installEventFilter(this);
}

bool DiskNotices::eventFilter(QObject* watched, QEvent* e)
{
    // The window active again: the question that waited for the user is asked,
    // once the activation is done.
    if (watched == window_ && e->type() == QEvent::WindowActivate && project_)
        QTimer::singleShot(0, this, &DiskNotices::answer);
    return false;
}

void DiskNotices::answer()
{
    // Never in the middle of another question, a file dialog or an open list.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        retry_.start();
        return;
    }
    if (yard_) {
        yard_ = false;
        if (const QString what = doc_.rereadYard(); !what.isEmpty()) emit said(what);
    }
    if (project_) {
        // The question is for the user at the window, not one who is elsewhere:
        // it waits for the window to be active again.
        if (!window_->isVisible() || !window_->isActiveWindow()) return;
        project_ = false;
        if (doc_.newProjectOnDisk()) offerReload();
    }
}

void DiskNotices::offerReload()
{
    const QString name = doc_.displayName();
    const QString text = changedOnDiskText(name) + "\n" +
                         (doc_.isModified() ? QString("Reload it from the disk? The changes made here are lost.")
                                            : QString("Reload it from the disk?"));
    if (!prompts_.ask(window_, {"Vek schedule", text, Prompt::Icon::question, true})) {
        emit said(QString("%1 on disk is not the project shown here: Save asks before writing over it.").arg(name));
        return;
    }
    const QString path = doc_.path();
    if (const QString why = doc_.open(path); !why.isEmpty()) {
        prompts_.ask(window_,
                     {"Vek schedule", why + "\nThe project shown here is kept.", Prompt::Icon::information, false});
        return;
    }
    emit said(QString("Reloaded %1 from the disk.").arg(name));
}

}  // namespace vek::ui
