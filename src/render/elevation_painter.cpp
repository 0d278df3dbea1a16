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

QFont primitiveFont(const QFont& base, const Primitive& text, const PaintStyle& style)
{
    QFont f = base;
    if (style.pointScale == 1)
        f.setPointSize(text.size);
    else
        f.setPointSizeF(text.size * style.pointScale);
    f.setBold(text.bold);
    return f;
}

namespace {

double pixelX(const Canvas& canvas, double userX) { return canvas.toX(userX) / kTwipsPerPixel; }
double pixelY(const Canvas& canvas, double userY) { return canvas.toY(userY) / kTwipsPerPixel; }

// The canvas of a whole beam: the rest width, from its left end.
Canvas wholeBeam(double totalLength)
{
    Canvas c;
    c.requestFit();
    c.prepare(totalLength);
    return c;
}

}  // namespace

void paintDrawing(QPainter& painter, const Canvas& canvas, const Drawing& drawing, const PaintStyle& style)
{
    QPen pen;
    pen.setWidth(1);
    pen.setCosmetic(!style.scaledLines);
    const QFont base = painter.font();
    for (const Primitive& p : drawing) {
        pen.setColor(toQColor(p.colour));
        painter.setPen(pen);
        if (p.op == Primitive::Op::line) {
            painter.drawLine(QPointF(pixelX(canvas, p.x1), pixelY(canvas, p.y1)),
                             QPointF(pixelX(canvas, p.x2), pixelY(canvas, p.y2)));
        } else {
            const QFont f = primitiveFont(base, p, style);
            painter.setFont(f);
            // The point is the text's top-left corner.
            painter.drawText(
                QPointF(pixelX(canvas, p.x1), pixelY(canvas, p.y1) + QFontMetricsF(f, painter.device()).ascent()),
                QString::fromStdString(p.text));
        }
    }
    painter.setFont(base);
}

QRectF drawnBox(const QPainter& painter, const Canvas& canvas, const Drawing& drawing, const PaintStyle& style)
{
    QRectF box;
    const auto add = [&box](const QRectF& r) { box = box.isNull() ? r : box.united(r); };
    for (const Primitive& p : drawing) {
        const QPointF from(pixelX(canvas, p.x1), pixelY(canvas, p.y1));
        if (p.op == Primitive::Op::line) {
            add(QRectF(from, QPointF(pixelX(canvas, p.x2), pixelY(canvas, p.y2))).normalized());
            continue;
        }
        // The advance and the font's full height, and the glyphs' own ink where
        // it reaches past them (italic overhangs, accents).
        const QFontMetricsF m(primitiveFont(painter.font(), p, style), painter.device());
        const QString text = QString::fromStdString(p.text);
        add(QRectF(from, QSizeF(m.horizontalAdvance(text), m.height())));
        add(m.boundingRect(text).translated(from + QPointF(0, m.ascent())));
    }
    return box;
}

void paintWhole(QPainter& painter, const QRectF& target, const Drawing& drawing, double totalLength,
                const PaintStyle& style)
{
    const Canvas canvas = wholeBeam(totalLength);
    const QRectF drawn = drawnBox(painter, canvas, drawing, style);
    if (drawn.isNull()) return;
    // A pen one drawing pixel wide reaches half a pixel past its line.
    const QRectF box = drawn.adjusted(-1, -1, 1, 1);
    const double margin = 0.02 * std::min(target.width(), target.height());
    const QRectF room = target.adjusted(margin, margin, -margin, -margin);
    const double s = std::min(room.width() / box.width(), room.height() / box.height());
    painter.save();
    painter.translate(room.center());
    painter.scale(s, s);
    painter.translate(-box.center());
    paintDrawing(painter, canvas, drawing, style);
    painter.restore();
}

FittedElevation::FittedElevation(const QRectF& target, double totalLength)
    : origin_(target.topLeft()), canvas_(wholeBeam(totalLength)), sx_(target.width() / (kRestWidth / kTwipsPerPixel)),
      sy_(target.height() / (kSurfaceHeight / kTwipsPerPixel))
{}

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
