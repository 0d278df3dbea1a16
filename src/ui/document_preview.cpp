// The print preview's module: Qt PDF shows the document itself, every page in
// its own size and orientation (Qt's own preview lays every page out in one).
#include "ui/document_preview.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "modules/module.h"

namespace vek::ui {

namespace {

void documentPreview(QWidget* parent, const QByteArray& pdf, const std::function<void(QPrinter&)>& print)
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

const PreviewModule kPreview{&documentPreview};

}  // namespace

}  // namespace vek::ui

VEK_MODULE_ENTRY(vek::ui::kPreview)
