// Paints the engine's display list with a QPainter: the one renderer behind the
// window's canvas, the pictures, SVG, PDF, PNG and print. Needs Qt GUI only.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

#include "view/canvas.h"
#include "view/drawing.h"

class QPainter;

namespace vek::render {

QColor toQColor(Colour c);

// How a drawing meets its device. The screen paints 1-pixel lines and fonts in
// the screen's points; a file or a page scales both with the drawing, so that
// it looks as on a 96-dpi screen whatever the device's resolution.
struct PaintStyle {
    double pointScale = 1;     // font points are multiplied by this
    bool scaledLines = false;  // lines one drawing pixel wide instead of one device pixel
};

// The style for a device whose logical resolution is `dpi`.
PaintStyle deviceStyle(double dpi);

// Paints a drawing as the canvas maps it, onto a painter whose unit is the
// logical pixel.
void paintDrawing(QPainter& painter, const Canvas& canvas, const Drawing& drawing, const PaintStyle& style = {});

// The font a text primitive is painted in, from the painter's font.
QFont primitiveFont(const QFont& base, const Primitive& text, const PaintStyle& style);

// The box of everything a drawing paints on a canvas, in the canvas's logical
// pixels: every line, and every text at its measured size in the painter's
// font on the painter's device.
QRectF drawnBox(const QPainter& painter, const Canvas& canvas, const Drawing& drawing, const PaintStyle& style = {});

// The whole drawing of a beam in a rectangle, proportions kept, centred, with a
// small margin clear all round: fitted from what is drawn, so no line and no
// label is cut however long the beam (exports, print, the schedule's elevation).
void paintWhole(QPainter& painter, const QRectF& target, const Drawing& drawing, double totalLength,
                const PaintStyle& style = {});

// A whole beam at the rest width stretched to fill a rectangle: the pictures of
// the splash, the menu and the gallery, which draw their own rules over it.
class FittedElevation {
public:
    FittedElevation(const QRectF& target, double totalLength);
    // The pixel of a beam position (cm from the outer face of support 1) at a height fraction.
    QPointF at(double beamPosition, double heightFraction) const;
    void paint(QPainter& painter, const Drawing& drawing, const PaintStyle& style = {}) const;

private:
    QPointF origin_;
    Canvas canvas_;
    double sx_, sy_;
};

}  // namespace vek::render
