#include "ui/elevation_canvas.h"

#include <QMouseEvent>
#include <QPainter>

#include "render/elevation_painter.h"
#include "render/twips.h"

namespace vek::ui {

ElevationCanvas::ElevationCanvas(const Canvas& canvas, const Drawing& drawing, QWidget* parent)
    : QWidget(parent), canvas_(canvas), drawing_(drawing)
{
    setObjectName("PIC");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

void ElevationCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(QFont(QStringLiteral("Sans Serif")));
    render::paintDrawing(painter, canvas_, drawing_);
}

// The left button drags; the right one opens the drawing's menu and leaves the
// drawing where it is.
void ElevationCanvas::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) emit pressed(toTwips(e->position().x()));
}

void ElevationCanvas::mouseMoveEvent(QMouseEvent* e) { emit moved(toTwips(e->position().x())); }

void ElevationCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) emit released();
}

void ElevationCanvas::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

}  // namespace vek::ui
