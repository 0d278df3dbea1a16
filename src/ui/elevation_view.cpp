#include "ui/elevation_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "render/member_elevation.h"
#include "schedule/member_picture.h"
#include "outputs/schedule_columns.h"
#include "ui/project_document.h"

namespace vek::ui {

namespace {

// The member's picture as the schedule has it, laid out for this widget; none
// when it has no solved beam.
std::optional<render::MemberElevation> laidOut(const ProjectDocument& doc, int member, const QWidget& on)
{
    const SolveResult* solved = doc.solved(member);
    const auto& members = doc.project().members;
    if (!solved || !solved->ok() || member < 0 || member >= static_cast<int>(members.size())) return std::nullopt;
    static const std::vector<ScheduleRow> none;
    const std::vector<ScheduleRow>& rows = doc.schedule() ? doc.schedule()->rows : none;
    return render::MemberElevation(memberPicture(members[static_cast<std::size_t>(member)], *solved->solution, rows),
                                   &on, render::deviceStyle(on.logicalDpiY()));
}

}  // namespace

ElevationView::ElevationView(ProjectDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    setObjectName("elevation");
    connect(&doc_, &ProjectDocument::scheduleChanged, this, qOverload<>(&QWidget::update));
}

void ElevationView::setMember(int index)
{
    member_ = index;
    update();
}

void ElevationView::selectBar(const QString& mark)
{
    if (mark == selected_) return;
    selected_ = mark;
    update();
}

QString ElevationView::barAt(const QPointF& point) const
{
    const std::optional<render::MemberElevation> e = laidOut(doc_, member_, *this);
    return e ? e->markAt(QRectF(rect()), point) : QString();
}

void ElevationView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    const QString mark = barAt(e->position());
    if (mark.isEmpty()) return;
    selectBar(mark);
    emit barClicked(mark);
}

void ElevationView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
    const QString mark = barAt(e->position());
    if (mark.isEmpty()) return;
    selectBar(mark);
    emit barClicked(mark);
    emit barActivated(mark);
}

bool ElevationView::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const std::string mark = barAt(help->pos()).toStdString();
    const ScheduleRow* row = nullptr;
    if (!mark.empty() && doc_.schedule())
        for (const ScheduleRow& r : doc_.schedule()->rows)
            if (r.mark == mark) row = &r;
    if (row)
        QToolTip::showText(help->globalPos(), QString::fromStdString(barLabel(*row) + "\n" + shapeText(*row)), this);
    else
        QToolTip::hideText();
    return true;
}

void ElevationView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const SolveResult* solved = doc_.solved(member_);
    if (!solved || !solved->ok()) {
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap,
                   solved ? QString::fromStdString(refusalMessage(solved->refusal)).trimmed()
                          : QString("No member is selected."));
        return;
    }
    if (const std::optional<render::MemberElevation> e = laidOut(doc_, member_, *this))
        e->paint(p, QRectF(rect()), selected_);
}

}  // namespace vek::ui
