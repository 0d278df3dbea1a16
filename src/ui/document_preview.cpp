// The print preview's module: Qt PDF shows the document itself, every page in
// its own size and orientation (Qt's own preview lays every page out in one).
#include "ui/document_preview.h"

#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

#include "modules/module.h"

namespace vek::ui {

namespace {

// The zoom steps of the preview, as fractions of the page's own size.
constexpr double kZoomSteps[] = {0.25, 0.33, 0.5, 0.67, 0.75, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 3.0, 4.0};

// The page box: Return goes to the page typed and no further (the dialog's
// default button would print).
class PageBox : public QSpinBox {
protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        QSpinBox::keyPressEvent(e);
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) e->accept();
    }
};

// Each key once: a key given twice to one action is a shortcut Qt calls
// ambiguous, and then it does nothing.
QList<QKeySequence> distinct(const QList<QKeySequence>& keys)
{
    QList<QKeySequence> once;
    for (const QKeySequence& k : keys)
        if (!k.isEmpty() && !once.contains(k)) once.push_back(k);
    return once;
}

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
    view->setObjectName("previewPages");
    view->setDocument(&document);
    view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    QPdfPageNavigator* navigator = view->pageNavigator();
    const int pages = std::max(1, document.pageCount());

    // Page by page: first, previous, the page's number (typed to go there), next, last.
    auto* bar = new QToolBar(&dialog);
    bar->setObjectName("previewBar");
    auto* page = new PageBox;
    page->setObjectName("previewPage");
    page->setRange(1, pages);
    page->setSuffix(QString(" of %1").arg(pages));
    page->setKeyboardTracking(false);
    page->setToolTip("The page shown: type a number to go there");
    const auto go = [navigator, pages](int to) { navigator->jump(std::clamp(to, 0, pages - 1), QPointF(), 0); };
    const auto action = [&dialog, bar](const QString& text, const QString& name, QStyle::StandardPixmap icon,
                                       const QList<QKeySequence>& keys, auto slot) {
        // Pages by arrows, the zoom by words: an arrow says nothing of a zoom.
        QAction* a = icon == QStyle::SP_CustomBase ? bar->addAction(text)
                                                   : bar->addAction(dialog.style()->standardIcon(icon), text);
        a->setObjectName(name);
        a->setShortcuts(distinct(keys));
        a->setToolTip(keys.isEmpty() ? text
                                     : QString("%1 (%2)").arg(text, keys.front().toString(QKeySequence::NativeText)));
        QObject::connect(a, &QAction::triggered, &dialog, slot);
        return a;
    };
    action("First page", "firstPage", QStyle::SP_MediaSkipBackward, {QKeySequence(Qt::CTRL | Qt::Key_Home)},
           [go] { go(0); });
    action("Previous page", "previousPage", QStyle::SP_MediaSeekBackward, {QKeySequence(Qt::Key_PageUp)},
           [go, navigator] { go(navigator->currentPage() - 1); });
    bar->addWidget(page);
    action("Next page", "nextPage", QStyle::SP_MediaSeekForward, {QKeySequence(Qt::Key_PageDown)},
           [go, navigator] { go(navigator->currentPage() + 1); });
    action("Last page", "lastPage", QStyle::SP_MediaSkipForward, {QKeySequence(Qt::CTRL | Qt::Key_End)},
           [go, pages] { go(pages - 1); });
    QObject::connect(page, &QSpinBox::valueChanged, &dialog, [go, navigator](int shown) {
        if (shown - 1 != navigator->currentPage()) go(shown - 1);
    });
    QObject::connect(navigator, &QPdfPageNavigator::currentPageChanged, page, [page](int now) {
        const QSignalBlocker quiet(page);
        page->setValue(now + 1);
    });

    // Zoom: steps in and out, the page's width or the whole page in the window.
    bar->addSeparator();
    auto* zoom = new QLabel;
    zoom->setObjectName("previewZoom");
    zoom->setMinimumWidth(zoom->fontMetrics().horizontalAdvance("whole page") + 16);
    zoom->setAlignment(Qt::AlignCenter);
    zoom->setFrameShape(QFrame::StyledPanel);
    zoom->setToolTip("The zoom");
    const auto showZoom = [view, zoom] {
        zoom->setText(view->zoomMode() == QPdfView::ZoomMode::FitToWidth ? "page width"
                      : view->zoomMode() == QPdfView::ZoomMode::FitInView
                          ? "whole page"
                          : QString("%1%").arg(qRound(view->zoomFactor() * 100)));
    };
    // A zoom keeps the page shown in view: the view keeps its place in the
    // document as near as the pages' new sizes allow (the gaps between them
    // keep theirs, and pages across and upright scale apart when fitted), and
    // where that is another page, the page shown before is put at the top.
    const auto keepingPlace = [view, navigator, pages](const std::function<void()>& zoomed) {
        QScrollBar* down = view->verticalScrollBar();
        const int shown = navigator->currentPage();
        const double whole = down->maximum() + down->pageStep();
        const double at = whole > 0 ? (down->value() + down->pageStep() * 0.4) / whole : 0;
        zoomed();
        down->setValue(qRound(at * (down->maximum() + down->pageStep()) - down->pageStep() * 0.4));
        if (navigator->currentPage() != shown && pages > 1) {
            // The view goes to a page's top when the navigator changes its page.
            navigator->jump(shown == 0 ? 1 : 0, QPointF(), 0);
            navigator->jump(shown, QPointF(), 0);
        }
    };
    const auto step = [view, keepingPlace](int direction) {
        const double now = view->zoomFactor();
        double to = now;
        if (direction > 0) {
            for (double z : kZoomSteps)
                if (z > now + 0.01) {
                    to = z;
                    break;
                }
        } else {
            for (double z : kZoomSteps)
                if (z < now - 0.01) to = z;
        }
        keepingPlace([view, to] {
            view->setZoomMode(QPdfView::ZoomMode::Custom);
            view->setZoomFactor(to);
        });
    };
    action("Zoom out", "zoomOut", QStyle::SP_CustomBase,
           {QKeySequence(QKeySequence::ZoomOut), QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [step] { step(-1); });
    bar->addWidget(zoom);
    action("Zoom in", "zoomIn", QStyle::SP_CustomBase,
           {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Plus),
            QKeySequence(Qt::CTRL | Qt::Key_Equal)},
           [step] { step(+1); });
    bar->addSeparator();
    action("Fit width", "fitWidth", QStyle::SP_CustomBase, {QKeySequence(Qt::CTRL | Qt::Key_2)},
           [view, keepingPlace] { keepingPlace([view] { view->setZoomMode(QPdfView::ZoomMode::FitToWidth); }); });
    action("Whole page", "fitPage", QStyle::SP_CustomBase, {QKeySequence(Qt::CTRL | Qt::Key_1)},
           [view, keepingPlace] { keepingPlace([view] { view->setZoomMode(QPdfView::ZoomMode::FitInView); }); });
    QObject::connect(view, &QPdfView::zoomFactorChanged, zoom, showZoom);
    QObject::connect(view, &QPdfView::zoomModeChanged, zoom, showZoom);
    showZoom();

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
    layout->addWidget(bar);
    layout->addWidget(view);
    layout->addWidget(buttons);
    // A page across, nine tenths of the screen high.
    const QSize screen = parent ? parent->screen()->availableGeometry().size() : QSize(1024, 768);
    dialog.resize(std::min(760, screen.width() * 9 / 10), screen.height() * 9 / 10);
    view->setFocus();
    dialog.exec();
}

const PreviewModule kPreview{&documentPreview};

}  // namespace

}  // namespace vek::ui

VEK_MODULE_ENTRY("vek-preview", vek::ui::kPreview)
