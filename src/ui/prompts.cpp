#include "ui/prompts.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QPrinter>
#include <QSettings>

#include "modules/module.h"
#include "ui/document_preview.h"

namespace vek::ui {

bool MessageBoxPrompts::ask(QWidget* parent, const Prompt& prompt)
{
    QMessageBox box(parent);
    box.setWindowTitle(prompt.title);
    box.setText(prompt.text);
    box.setIcon(prompt.icon == Prompt::Icon::question      ? QMessageBox::Question
                : prompt.icon == Prompt::Icon::information ? QMessageBox::Information
                : prompt.icon == Prompt::Icon::warning     ? QMessageBox::Warning
                                                           : QMessageBox::NoIcon);
    if (prompt.yesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return true;
}

QString MessageBoxPrompts::saveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                        const QString& filter)
{
    // The replace question is asked by mayReplace, once the name has its ending.
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

QString MessageBoxPrompts::openFileName(QWidget* parent, const QString& caption, const QString& filter,
                                        const QString& directory)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

namespace {
constexpr char kLastFolder[] = "lastFolder";
}  // namespace

QString startFolder(const QString& projectPath)
{
    if (!projectPath.isEmpty()) {
        const QString folder = QFileInfo(projectPath).absolutePath();
        if (QFileInfo(folder).isDir()) return folder;
    }
    const QString last = QSettings("Vek", "Vek").value(kLastFolder).toString();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void rememberFolder(const QString& path)
{
    if (!path.isEmpty()) QSettings("Vek", "Vek").setValue(kLastFolder, QFileInfo(path).absolutePath());
}

Prompts::Unsaved MessageBoxPrompts::unsavedChanges(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, "Unsaved changes", text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    // Each answer by its letter, as Yes and No have theirs.
    box.button(QMessageBox::Save)->setText("&Save");
    box.button(QMessageBox::Discard)->setText("&Discard");
    box.button(QMessageBox::Cancel)->setText("&Cancel");
    const auto answer = static_cast<QMessageBox::StandardButton>(box.exec());
    return answer == QMessageBox::Save      ? Unsaved::save
           : answer == QMessageBox::Discard ? Unsaved::discard
                                            : Unsaved::cancel;
}

Prompts::ChangedOnDisk MessageBoxPrompts::changedOnDisk(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, "Save project", text, QMessageBox::NoButton, parent);
    box.setInformativeText(
        "Overwrite puts the project as it is here in its place, and what was changed on disk is lost. Save As… "
        "keeps both.");
    QPushButton* overwrite = box.addButton("&Overwrite", QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton("Save &As…", QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    // The answer that loses nothing is the one Enter gives; Esc is Cancel.
    box.setDefaultButton(saveAs);
    box.exec();
    return box.clickedButton() == overwrite ? ChangedOnDisk::overwrite
           : box.clickedButton() == saveAs  ? ChangedOnDisk::saveAs
                                            : ChangedOnDisk::cancel;
}

void MessageBoxPrompts::printPreview(QWidget* parent, const std::function<void(QPrinter&)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&paint](QPrinter* p) { paint(*p); });
    dialog.exec();
}

// The preview of a whole document is a module of its own (Qt PDF is loaded
// with it); without it, a message says so and nothing else changes.
void MessageBoxPrompts::documentPreview(QWidget* parent, const QByteArray& pdf,
                                        const std::function<void(QPrinter&)>& print)
{
    try {
        modules::table<PreviewModule>("vek-preview", "the print preview (Qt PDF)").preview(parent, pdf, print);
    } catch (const modules::Missing& e) {
        ask(parent, {"Print preview", QString::fromStdString(e.what()), Prompt::Icon::information, false});
    }
}

QString withEnding(const QString& path, const QString& ending)
{
    return QFileInfo(path).suffix().isEmpty() ? path + "." + ending : path;
}

bool mayReplace(Prompts& prompts, QWidget* parent, const QString& caption, const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink()) return true;
    return prompts.ask(parent, {caption,
                                QString("%1 already exists in %2.\nReplace it?")
                                    .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath())),
                                Prompt::Icon::question, true});
}

QString chooseSaveFile(Prompts& prompts, QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter, const QString& ending)
{
    // No to the replace question is another name: the file dialog again, at the name typed.
    for (QString name = suggested;;) {
        const QString typed = prompts.saveFileName(parent, caption, name, filter);
        if (typed.isEmpty()) return {};
        const QString path = withEnding(typed, ending);
        rememberFolder(path);
        if (mayReplace(prompts, parent, caption, path)) return path;
        name = path;
    }
}

Prompt errorPrompt(const QString& text) { return {"error", text, Prompt::Icon::none, false}; }

Prompt outOfMemoryPrompt() { return {"out of memory", " scale is out of memory ", Prompt::Icon::question, false}; }

}  // namespace vek::ui
