#include "ui/elevation_view.h"

#include <QPainter>

#include "render/elevation_painter.h"
#include "ui/project_document.h"

namespace vek::ui {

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
    const Solution& s = *solved->solution;
    render::paintWhole(p, QRectF(rect()), s.drawing, s.totalLength, render::deviceStyle(p.device()->logicalDpiY()));
}

}  // namespace vek::ui
