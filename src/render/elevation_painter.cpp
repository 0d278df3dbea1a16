#include "render/elevation_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "render/twips.h"

namespace vek::render {

QColor toQColor(Colour c)
{
    const Rgb v = rgb(c);
    return QColor(v.r, v.g, v.b);
}

PaintStyle deviceStyle(double dpi) { return PaintStyle{96.0 / dpi, true}; }

void paintDrawing(QPainter& painter, const Canvas& canvas, const Drawing& drawing, const PaintStyle& style)
{
    const auto px = [&](double userX) { return canvas.toX(userX) / kTwipsPerPixel; };
    const auto py = [&](double userY) { return canvas.toY(userY) / kTwipsPerPixel; };
    QPen pen;
    pen.setWidth(1);
    pen.setCosmetic(!style.scaledLines);
    for (const Primitive& p : drawing) {
        pen.setColor(toQColor(p.colour));
        painter.setPen(pen);
        if (p.op == Primitive::Op::line) {
            painter.drawLine(QPointF(px(p.x1), py(p.y1)), QPointF(px(p.x2), py(p.y2)));
        } else {
            QFont f = painter.font();
            if (style.pointScale == 1)
                f.setPointSize(p.size);
            else
                f.setPointSizeF(p.size * style.pointScale);
            f.setBold(p.bold);
            painter.setFont(f);
            // The point is the text's top-left corner.
            painter.drawText(QPointF(px(p.x1), py(p.y1) + QFontMetricsF(f, painter.device()).ascent()),
                             QString::fromStdString(p.text));
        }
    }
}

FittedElevation::FittedElevation(const QRectF& target, double totalLength, Fit fit)
    : origin_(target.topLeft()),
      sx_(target.width() / (kRestWidth / kTwipsPerPixel)),
      sy_(target.height() / (kSurfaceHeight / kTwipsPerPixel))
{
    canvas_.prepare(totalLength);
    if (fit == Fit::keepProportions) {
        const double s = std::min(sx_, sy_);
        origin_ += QPointF((target.width() - s * kRestWidth / kTwipsPerPixel) / 2,
                           (target.height() - s * kSurfaceHeight / kTwipsPerPixel) / 2);
        sx_ = sy_ = s;
    }
}

QPointF FittedElevation::at(double beamPosition, double heightFraction) const
{
    const double S = canvas_.scale();
    return {origin_.x() + canvas_.toX(canvasX(S, beamPosition)) / kTwipsPerPixel * sx_,
            origin_.y() + canvas_.toY(heightFraction * S) / kTwipsPerPixel * sy_};
}

void FittedElevation::paint(QPainter& painter, const Drawing& drawing, const PaintStyle& style) const
{
    painter.save();
    painter.translate(origin_);
    painter.scale(sx_, sy_);
    paintDrawing(painter, canvas_, drawing, style);
    painter.restore();
}

}  // namespace vek::render
