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
    // The member's links as ticks over the calculator's drawing.
    Drawing drawing = s.drawing;
    const auto& members = doc_.project().members;
    if (member_ >= 0 && member_ < static_cast<int>(members.size())) {
        const Drawing ticks = linkTicks(members[static_cast<std::size_t>(member_)], s);
        drawing.insert(drawing.end(), ticks.begin(), ticks.end());
    }
    render::paintWhole(p, QRectF(rect()), drawing, s.totalLength, render::deviceStyle(p.device()->logicalDpiY()));
}

}  // namespace vek::ui
