#include "ui/prompts.h"

#include <algorithm>

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vek::ui {

bool MessageBoxPrompts::ask(QWidget* parent, const Prompt& prompt)
{
    QMessageBox box(parent);
    box.setWindowTitle(prompt.title);
    box.setText(prompt.text);
    box.setIcon(prompt.icon == Prompt::Icon::question      ? QMessageBox::Question
                : prompt.icon == Prompt::Icon::information ? QMessageBox::Information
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
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString MessageBoxPrompts::openFileName(QWidget* parent, const QString& caption, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

Prompts::Unsaved MessageBoxPrompts::unsavedChanges(QWidget* parent, const QString& text)
{
    const auto answer = QMessageBox::warning(parent, "Unsaved changes", text,
                                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                             QMessageBox::Save);
    return answer == QMessageBox::Save ? Unsaved::save : answer == QMessageBox::Discard ? Unsaved::discard : Unsaved::cancel;
}

void MessageBoxPrompts::printPreview(QWidget* parent, const std::function<void(QPrinter&)>& paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* p) { paint(*p); });
    dialog.exec();
}

// Qt's own preview lays every page out in one orientation; this one shows the
// document's pages as they are, portrait and landscape each on its own paper.
void MessageBoxPrompts::documentPreview(QWidget* parent, const QByteArray& pdf,
                                        const std::function<void(QPrinter&)>& print)
{
    QDialog dialog(parent);
    dialog.setObjectName("printPreview");
    dialog.setWindowTitle("Print preview");
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    auto* view = new QPdfView(&dialog);
    view->setDocument(&document);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QPushButton* printButton = buttons->addButton("&Print…", QDialogButtonBox::AcceptRole);
    printButton->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(printButton, &QPushButton::clicked, &dialog, [&dialog, &print] {
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog choose(&printer, &dialog);
        if (choose.exec() != QDialog::Accepted) return;
        print(printer);
        dialog.accept();
    });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(view);
    layout->addWidget(buttons);
    // A page across, nine tenths of the screen high.
    const QSize screen = parent ? parent->screen()->availableGeometry().size() : QSize(1024, 768);
    dialog.resize(std::min(760, screen.width() * 9 / 10), screen.height() * 9 / 10);
    dialog.exec();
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
    const QString typed = prompts.saveFileName(parent, caption, suggested, filter);
    if (typed.isEmpty()) return {};
    const QString path = withEnding(typed, ending);
    return mayReplace(prompts, parent, caption, path) ? path : QString();
}

Prompt errorPrompt(const QString& text) { return {"error", text, Prompt::Icon::none, false}; }

Prompt outOfMemoryPrompt() { return {"out of memory", " scale is out of memory ", Prompt::Icon::question, false}; }

}  // namespace vek::ui
