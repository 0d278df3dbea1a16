#include "ui/elevation_view.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "outputs/schedule_columns.h"
#include "render/member_elevation.h"
#include "schedule/member_picture.h"
#include "ui/look.h"
#include "ui/project_document.h"

namespace vek::ui {

namespace {

// Room kept clear around the drawing, in pixels.
constexpr double kMargin = 8;
// The least height the beam's lines are spread over, however low the tab.
constexpr double kLeastHeight = 120;
// The least length of the fitted beam's lines, as a share of the tab's width.
constexpr double kLeastAcross = 0.75;
// The most height the lines are spread over, as a share of their length.
constexpr double kMostHeight = 0.75;
// The zoom steps, as the lengths of the beam over its fitted length.
constexpr double kZoomSteps[] = {1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10, 12, 16, 20, 24, 32};
constexpr double kMostZoom = 32;
// A wheel's notch.
constexpr int kNotch = 120;

QRectF linesBox(const render::MemberElevation& e)
{
    QRectF box;
    for (const QLineF& l : e.lines()) {
        const QRectF r = QRectF(l.p1(), l.p2()).normalized();
        box = box.isNull() ? r : box.united(r);
    }
    return box;
}

}  // namespace

ElevationView::ElevationView(ProjectDocument& doc, QWidget* parent) : QAbstractScrollArea(parent), doc_(doc)
{
    setObjectName("elevation");
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // it holds the zoom's buttons
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(&doc_, &ProjectDocument::scheduleChanged, this, &ElevationView::invalidate);

    // The zoom's keys while the focus is in the drawing: the print preview has
    // the same keys for its pages, and the window's own stay its own.
    const auto action = [this](const QString& text, const char* name, const QList<QKeySequence>& keys,
                               void (ElevationView::*slot)()) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        QList<QKeySequence> unique;
        for (const QKeySequence& k : keys)
            if (!k.isEmpty() && !unique.contains(k)) unique.push_back(k);
        a->setShortcuts(unique);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setToolTip(
            QString("%1 (%2)").arg(QString(text).remove('&'), unique.front().toString(QKeySequence::NativeText)));
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    zoomIn_ = action(
        "Zoom &in", "elevationZoomIn",
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        &ElevationView::zoomIn);
    zoomOut_ = action("Zoom &out", "elevationZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus), QKeySequence::ZoomOut},
                      &ElevationView::zoomOut);
    fit_ = action("&Fit", "elevationFit", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &ElevationView::fit);
    zoomIn_->setIcon(magnifierIcon(true));
    zoomOut_->setIcon(magnifierIcon(false));
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // The zoom by the horizontal scroll bar: out, how far, in, fit.
    const auto button = [this](QAction* a) {
        auto* b = new QToolButton;
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        const int side = horizontalScrollBar()->sizeHint().height();
        b->setFixedHeight(std::max(side, 16));
        b->setIconSize(QSize(side - 2, side - 2));
        return b;
    };
    auto* zoomBar = new QWidget;
    auto* row = new QHBoxLayout(zoomBar);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(0);
    row->addWidget(button(zoomOut_));
    zoomLabel_ = new QLabel;
    zoomLabel_->setObjectName("elevationZoom");
    zoomLabel_->setAlignment(Qt::AlignCenter);
    zoomLabel_->setFixedWidth(zoomLabel_->fontMetrics().horizontalAdvance("3200%") + 8);
    zoomLabel_->setToolTip("How long the beam is drawn, against the tab's width");
    row->addWidget(zoomLabel_);
    row->addWidget(button(zoomIn_));
    QToolButton* fitButton = button(fit_);
    fitButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(fitButton);
    addScrollBarWidget(zoomBar, Qt::AlignLeft);
    updateZoomControls();
}

ElevationView::~ElevationView() = default;

void ElevationView::setMember(int index)
{
    if (index != member_) zoom_ = 1;  // another beam comes fitted
    member_ = index;
    invalidate();
}

void ElevationView::selectBar(const QString& mark)
{
    if (mark == selected_) return;
    selected_ = mark;
    viewport()->update();
}

void ElevationView::invalidate()
{
    dirty_ = true;
    fitWidth_ = 0;
    viewport()->update();
    // The scroll ranges follow the new layout now, not at the next paint.
    if (isVisible()) ensureLayout();
}

const render::MemberElevation* ElevationView::elevation() const
{
    ensureLayout();
    return layout_.get();
}

void ElevationView::ensureLayout() const
{
    if (!dirty_) return;
    dirty_ = false;
    layout_.reset();
    const SolveResult* solved = doc_.solved(member_);
    const auto& members = doc_.project().members;
    auto* self = const_cast<ElevationView*>(this);
    if (!solved || !solved->ok() || member_ < 0 || member_ >= static_cast<int>(members.size())) {
        self->horizontalScrollBar()->setRange(0, 0);
        self->verticalScrollBar()->setRange(0, 0);
        self->updateZoomControls();
        return;
    }
    static const std::vector<ScheduleRow> none;
    const std::vector<ScheduleRow>& rows = doc_.schedule() ? doc_.schedule()->rows : none;
    const MemberPicture picture = memberPicture(members[static_cast<std::size_t>(member_)], *solved->solution, rows);
    const render::PaintStyle style = render::deviceStyle(viewport()->logicalDpiY());
    const auto make = [&](double w, double h) {
        return std::make_unique<render::MemberElevation>(
            render::MemberElevation::clearOf(picture, viewport(), style, QSizeF(w, h)));
    };
    // The room the drawing has: the viewport, the scroll bar along it kept.
    const QSizeF room(std::max(50.0, viewport()->width() - 2 * kMargin),
                      std::max(50.0, viewport()->height() - 2 * kMargin));
    // The surface at which the whole drawing, labels and all, fills the room:
    // the lines take a share of the surface, the labels stand around them at
    // their own size. The labels move as the surface changes, so a few rounds.
    // Its height grows no further than a share of its length: a beam, not a wall.
    double w = room.width(), h = std::min(room.height(), kMostHeight * w);
    std::unique_ptr<render::MemberElevation> e;
    double least = kLeastHeight;
    bool longer = false;  // drawn longer for its labels' sake: as short as it may be
    const auto spread = [&](bool across) {
        if (e->surface().width() > w + 0.5) {
            w = e->surface().width();
            longer = true;
        }
        const QRectF box = e->box(), lines = linesBox(*e);
        double toW = w, toH = h;
        if (across && !longer && lines.width() > 0)
            // As long as the lines fill the room with the labels beside them,
            // yet never squeezed below most of the room for the labels' sake:
            // labels that reach further past the beam's ends are scrolled to.
            toW = std::max(kLeastAcross * room.width(), room.width() - (box.width() - lines.width())) * w /
                  lines.width();
        if (lines.height() > 0)
            toH = std::clamp((room.height() - (box.height() - lines.height())) * h / lines.height(), least,
                             std::max(least, kMostHeight * toW));
        if (std::abs(toW - w) < 1 && std::abs(toH - h) < 1) return false;
        w = toW;
        h = toH;
        e = make(w, h);
        return true;
    };
    // The fit is made again only for another viewport, member or schedule.
    const bool fresh = fitFor_ != viewport()->size() || fitWidth_ <= 0;
    if (fresh) {
        e = make(w, h);
        for (int round = 0; round < 6 && spread(true); ++round) {}
        // Labels that moved as it spread may still reach past the room: a
        // little shorter until they stand within it, or the beam is at its least.
        for (int round = 0; round < 6 && !longer && e->box().width() > room.width() + 0.5; ++round) {
            const double least = kLeastAcross * room.width() * w / std::max(1.0, linesBox(*e).width());
            if (w <= least + 0.5) break;
            w = std::max(least, w * (room.width() - 1) / e->box().width());
            e = make(w, h);
        }
        fitWidth_ = e->surface().width();  // as long as its labels need, where they crowd
        fitHeight_ = h;
        fitFor_ = viewport()->size();
    } else {
        w = fitWidth_;
        h = fitHeight_;
        if (zoom_ <= 1) e = make(w, h);
    }
    if (zoom_ > 1) {
        // Closer, the beam keeps at least its fitted height.
        least = h;
        w = fitWidth_ * zoom_;
        e = make(w, h);
        for (int round = 0; round < 4 && spread(false); ++round) {}
    }
    layout_ = std::move(e);

    const QRectF box = layout_->box();
    const QSize view = viewport()->size();
    const int across = std::max(0, static_cast<int>(std::ceil(box.width() + 2 * kMargin)) - view.width());
    const int down = std::max(0, static_cast<int>(std::ceil(box.height() + 2 * kMargin)) - view.height());
    self->horizontalScrollBar()->setRange(0, across);
    self->horizontalScrollBar()->setPageStep(view.width());
    self->horizontalScrollBar()->setSingleStep(20);
    self->verticalScrollBar()->setRange(0, down);
    self->verticalScrollBar()->setPageStep(view.height());
    self->verticalScrollBar()->setSingleStep(20);
    // Fitted anew, the beam's middle in the middle of the view: labels that
    // reach past its ends are scrolled to.
    if (fresh && zoom_ <= 1) {
        const QRectF lines = linesBox(*layout_);
        self->horizontalScrollBar()->setValue(qRound(lines.center().x() - box.left() + kMargin - view.width() / 2.0));
    }
    self->updateZoomControls();
}

QTransform ElevationView::toViewport() const
{
    ensureLayout();
    if (!layout_) return {};
    const QRectF box = layout_->box();
    const QSize view = viewport()->size();
    // Centred while it is smaller than the viewport, else where the bars scroll it.
    const auto offset = [](double content, int room, const QScrollBar* bar) {
        return content < room ? (room - content) / 2 : -static_cast<double>(bar->value());
    };
    const double x = offset(box.width() + 2 * kMargin, view.width(), horizontalScrollBar());
    const double y = offset(box.height() + 2 * kMargin, view.height(), verticalScrollBar());
    return QTransform::fromTranslate(x + kMargin - box.left(), y + kMargin - box.top());
}

void ElevationView::updateZoomControls()
{
    zoomLabel_->setText(zoom_ <= 1 ? QString("fit") : QString("%1%").arg(qRound(zoom_ * 100)));
    zoomIn_->setEnabled(zoom_ < kMostZoom);
    zoomOut_->setEnabled(zoom_ > 1);
    fit_->setEnabled(zoom_ > 1);
}

void ElevationView::zoomTo(double to, const QPointF& anchor)
{
    to = std::clamp(to, 1.0, kMostZoom);
    ensureLayout();
    if (to == zoom_ || !layout_) {
        zoom_ = to;
        updateZoomControls();
        return;
    }
    // The point under the anchor, as a share of the beam's lines across and down.
    const QPointF at = toViewport().inverted().map(anchor);
    const QRectF before = linesBox(*layout_);
    const double u = before.width() > 0 ? (at.x() - before.left()) / before.width() : 0.5;
    const double v = before.height() > 0 ? (at.y() - before.top()) / before.height() : 0.5;
    zoom_ = to;
    dirty_ = true;
    ensureLayout();
    const QRectF after = linesBox(*layout_), box = layout_->box();
    // Fitted, the beam's middle in the middle of the view, as a fresh fit has it.
    const QPointF now(zoom_ <= 1 ? after.center().x() : after.left() + u * after.width(),
                      after.top() + v * after.height());
    const double x = zoom_ <= 1 ? viewport()->width() / 2.0 : anchor.x();
    horizontalScrollBar()->setValue(qRound(now.x() - box.left() + kMargin - x));
    verticalScrollBar()->setValue(qRound(now.y() - box.top() + kMargin - anchor.y()));
    viewport()->update();
}

void ElevationView::zoomIn()
{
    const double* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_ + 1e-6);
    zoomTo(next == std::end(kZoomSteps) ? kMostZoom : *next, QRectF(viewport()->rect()).center());
}

void ElevationView::zoomOut()
{
    const double* at = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_ - 1e-6);
    zoomTo(at == std::begin(kZoomSteps) ? 1 : *(at - 1), QRectF(viewport()->rect()).center());
}

void ElevationView::fit() { zoomTo(1, QRectF(viewport()->rect()).center()); }

QString ElevationView::barAt(const QPointF& point) const
{
    const render::MemberElevation* e = elevation();
    return e ? e->markAt(toViewport().inverted().map(point), 4) : QString();
}

void ElevationView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The same share of the beam stays at the left edge.
    // Fitted, the beam comes centred again.
    double share = -1;
    if (zoom_ > 1 && !dirty_ && layout_ && horizontalScrollBar()->maximum() > 0)
        share = static_cast<double>(horizontalScrollBar()->value()) / horizontalScrollBar()->maximum();
    dirty_ = true;
    ensureLayout();
    if (share >= 0) horizontalScrollBar()->setValue(qRound(share * horizontalScrollBar()->maximum()));
}

void ElevationView::scrollContentsBy(int, int) { viewport()->update(); }

void ElevationView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
    setFocus(Qt::MouseFocusReason);
    dragFrom_ = e->position().toPoint();
    dragScroll_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    dragged_ = false;
    const QString mark = barAt(e->position());
    if (mark.isEmpty()) return;
    selectBar(mark);
    emit barClicked(mark);
}

void ElevationView::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragFrom_ || !(e->buttons() & Qt::LeftButton)) return QAbstractScrollArea::mouseMoveEvent(e);
    const QPoint by = e->position().toPoint() - *dragFrom_;
    if (!dragged_ && by.manhattanLength() < QApplication::startDragDistance()) return;
    if (!dragged_) viewport()->setCursor(Qt::ClosedHandCursor);
    dragged_ = true;
    horizontalScrollBar()->setValue(dragScroll_.x() - by.x());
    verticalScrollBar()->setValue(dragScroll_.y() - by.y());
}

void ElevationView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(e);
    if (dragged_) viewport()->unsetCursor();
    dragFrom_.reset();
    dragged_ = false;
}

void ElevationView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(e);
    const QString mark = barAt(e->position());
    if (mark.isEmpty()) return;
    selectBar(mark);
    emit barClicked(mark);
    emit barActivated(mark);
}

void ElevationView::wheelEvent(QWheelEvent* e)
{
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    if (e->modifiers() & Qt::ControlModifier) {
        // A notch a step; a touchpad's small deltas add up to one.
        wheelRest_ += delta;
        const QPointF at = e->position();
        while (wheelRest_ >= kNotch) {
            wheelRest_ -= kNotch;
            const double* next = std::upper_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_ + 1e-6);
            zoomTo(next == std::end(kZoomSteps) ? kMostZoom : *next, at);
        }
        while (wheelRest_ <= -kNotch) {
            wheelRest_ += kNotch;
            const double* was = std::lower_bound(std::begin(kZoomSteps), std::end(kZoomSteps), zoom_ - 1e-6);
            zoomTo(was == std::begin(kZoomSteps) ? 1 : *(was - 1), at);
        }
        e->accept();
        return;
    }
    // Along the beam while there is nothing to scroll down.
    if (verticalScrollBar()->maximum() == 0 && horizontalScrollBar()->maximum() > 0) {
        QApplication::sendEvent(horizontalScrollBar(), e);
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

bool ElevationView::viewportEvent(QEvent* e)
{
    if (e->type() != QEvent::ToolTip) return QAbstractScrollArea::viewportEvent(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const std::string mark = barAt(help->pos()).toStdString();
    const ScheduleRow* row = nullptr;
    if (!mark.empty() && doc_.schedule())
        for (const ScheduleRow& r : doc_.schedule()->rows)
            if (r.mark == mark) row = &r;
    const render::MemberElevation* laid = elevation();
    const QString lap = laid ? laid->lapTextAt(toViewport().inverted().map(QPointF(help->pos()))) : QString();
    QString text = row ? QString::fromStdString(barLabel(*row) + "\n" + shapeText(*row)) : QString();
    if (!lap.isEmpty()) text += (text.isEmpty() ? "" : "\n") + lap;
    if (!text.isEmpty())
        QToolTip::showText(help->globalPos(), text, viewport());
    else
        QToolTip::hideText();
    return true;
}

void ElevationView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    const SolveResult* solved = doc_.solved(member_);
    if (!solved || !solved->ok()) {
        p.drawText(viewport()->rect(), Qt::AlignCenter | Qt::TextWordWrap,
                   solved ? QString::fromStdString(refusalMessage(solved->refusal)).trimmed()
                          : QString("No member is selected."));
        return;
    }
    if (const render::MemberElevation* e = elevation()) e->paint(p, toViewport(), selected_);
}

}  // namespace vek::ui
