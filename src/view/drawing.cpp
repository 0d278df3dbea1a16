/*
 * Builds the elevation as a list of lines and texts, and supplies the colours and number formats
 * they use. A DrawingBuilder fixes its scale from the total length when it is made, then appends
 * to the caller's Drawing, so call order is paint order. Beam positions go through canvasX and
 * height fractions through heightY before they reach drawLine or drawText. The builder holds a
 * reference, so the Drawing must outlive it.
 */
#include "view/drawing.h"
#include "input/rounding.h"

#include <cmath>

namespace vek {

Rgb rgb(Colour c)
{
    switch (c) {
    case Colour::supportGreen: return {0, 128, 0};
    case Colour::darkBlue: return {0, 0, 128};
    case Colour::lightBlue: return {0, 0, 255};
    case Colour::crimson: return {190, 0, 100};
    case Colour::bayCyan: return {0, 200, 220};
    case Colour::bayMagenta: return {255, 0, 255};
    }
    // Reached only by a value outside the enumerators; a new colour needs its case here and in
    // colourName.
    return {0, 0, 0};
}

std::string_view colourName(Colour c)
{
    switch (c) {
    case Colour::supportGreen: return "supportGreen";
    case Colour::darkBlue: return "darkBlue";
    case Colour::lightBlue: return "lightBlue";
    case Colour::crimson: return "crimson";
    case Colour::bayCyan: return "bayCyan";
    case Colour::bayMagenta: return "bayMagenta";
    }
    return "";
}

Colour bayColour(int bay) { return bay % 2 == 1 ? Colour::darkBlue : Colour::lightBlue; }

// 250 prints as " 250 " and -5 as "-5 ": the sign takes the place of the leading blank.
std::string formatLength(std::int64_t value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

double labelValue(double real, double cut, bool realLength) { return realLength ? std::floor(real) : cut; }

std::int64_t toWhole(double wholeValue) { return fitsInt32(wholeValue) ? static_cast<std::int64_t>(wholeValue) : 0; }

DrawingBuilder::DrawingBuilder(Drawing& out, double totalLength) : out_(out), s_(elevationScale(totalLength)) {}

void DrawingBuilder::drawLine(double x1, double y1, double x2, double y2, Colour c)
{
    Primitive p;
    p.op = Primitive::Op::line;
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    p.colour = c;
    out_.push_back(std::move(p));
}

void DrawingBuilder::drawText(double x, double y, std::string text, Colour c, int size, bool bold)
{
    Primitive p;
    p.op = Primitive::Op::text;
    p.x1 = x;
    p.y1 = y;
    p.text = std::move(text);
    p.colour = c;
    p.size = size;
    p.bold = bold;
    out_.push_back(std::move(p));
}

void DrawingBuilder::drawLengthLabel(double x, double y, double real, double cut, Colour c, bool realLength)
{
    drawText(x, y, formatLength(toWhole(labelValue(real, cut, realLength))), c, kLengthTextSize, true);
}

void DrawingBuilder::bar(double from, double to, double height, Colour c)
{
    drawLine(canvasX(from), heightY(height), canvasX(to), heightY(height), c);
}

void DrawingBuilder::number(double beamX, double heightFraction, std::int64_t value, Colour c)
{
    drawText(canvasX(beamX), heightY(heightFraction), formatLength(value), c, kLengthTextSize, true);
}

// Draws 2 + 4 * spanCount lines: one at each outer face and two short strokes at each of the 2 *
// spanCount inner faces, so two spans give 10. The loop is empty for a single span, whose inner
// faces belong to supports 1 and 2.
void DrawingBuilder::drawSupports(const Faces& faces, int spanCount)
{
    const auto fullHeight = [&](double face) {
        drawLine(canvasX(face), heightY(0.1), canvasX(face), heightY(0.4), Colour::supportGreen);
    };
    const auto strokes = [&](double face) {
        drawLine(canvasX(face), heightY(0.1), canvasX(face), heightY(0.15), Colour::supportGreen);
        drawLine(canvasX(face), heightY(0.35), canvasX(face), heightY(0.4), Colour::supportGreen);
    };
    fullHeight(0);
    // Inner faces left to right: the span side of support 1, both faces of each
    // interior support, the span side of the last support.
    strokes(faces.rightFace(1));
    for (int j = 2; j <= spanCount; ++j) {
        strokes(faces.leftFace(j));
        strokes(faces.rightFace(j));
    }
    strokes(faces.leftFace(spanCount + 1));
    fullHeight(faces.totalLength());
}

void DrawingBuilder::drawBayLabels(const BeamInput& beam, const Faces& faces, Family family)
{
    const Colour c = family == Family::straight ? Colour::bayCyan : Colour::bayMagenta;
    // canvasX only shifts a position by a constant, so 0.45 * L can be added after it without
    // scaling.
    for (int i = 1; i <= beam.spanCount; ++i)
        drawText(canvasX(faces.rightFace(i)) + 0.45 * beam.L(i), heightY(0.35), "Bay " + std::to_string(i), c,
                 kBayCaptionSize, true);
}

}  // namespace vek
