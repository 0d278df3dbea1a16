#include "ui/elevation_canvas.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "ui/look.h"
#include "ui/twips.h"

namespace vek::ui {

ElevationCanvas::ElevationCanvas(const Canvas& canvas, const Drawing& drawing, QWidget* parent)
    : QWidget(parent), canvas_(canvas), drawing_(drawing)
{
    setObjectName("PIC");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

void paintDrawing(QPainter& painter, const Canvas& canvas, const Drawing& drawing)
{
    const auto px = [&](double userX) { return canvas.toX(userX) / kTwipsPerPixel; };
    const auto py = [&](double userY) { return canvas.toY(userY) / kTwipsPerPixel; };
    QPen pen;
    pen.setWidth(1);
    pen.setCosmetic(true);
    for (const Primitive& p : drawing) {
        pen.setColor(toQColor(p.colour));
        painter.setPen(pen);
        if (p.op == Primitive::Op::line) {
            painter.drawLine(QPointF(px(p.x1), py(p.y1)), QPointF(px(p.x2), py(p.y2)));
        } else {
            QFont f = painter.font();
            f.setPointSize(p.size);
            f.setBold(p.bold);
            painter.setFont(f);
            // The point is the text's top-left corner.
            painter.drawText(QPointF(px(p.x1), py(p.y1) + QFontMetricsF(f).ascent()), QString::fromStdString(p.text));
        }
    }
}

FittedElevation::FittedElevation(const QRectF& target, double totalLength)
    : target_(target),
      sx_(target.width() / (kRestWidth / kTwipsPerPixel)),
      sy_(target.height() / (kSurfaceHeight / kTwipsPerPixel))
{
    canvas_.prepare(totalLength);
}

QPointF FittedElevation::at(double beamPosition, double heightFraction) const
{
    const double S = canvas_.scale();
    return {target_.left() + canvas_.toX(0.05 * S + beamPosition) / kTwipsPerPixel * sx_,
            target_.top() + canvas_.toY(heightFraction * S) / kTwipsPerPixel * sy_};
}

void FittedElevation::paint(QPainter& painter, const Drawing& drawing) const
{
    painter.save();
    painter.translate(target_.topLeft());
    painter.scale(sx_, sy_);
    paintDrawing(painter, canvas_, drawing);
    painter.restore();
}

void ElevationCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(QFont(QStringLiteral("Sans Serif")));
    paintDrawing(painter, canvas_, drawing_);
}

void ElevationCanvas::mousePressEvent(QMouseEvent* e) { emit pressed(toTwips(e->position().x())); }

void ElevationCanvas::mouseMoveEvent(QMouseEvent* e) { emit moved(toTwips(e->position().x())); }

void ElevationCanvas::mouseReleaseEvent(QMouseEvent*) { emit released(); }

void ElevationCanvas::mouseDoubleClickEvent(QMouseEvent*) { emit doubleClicked(); }

}  // namespace vek::ui
