// The elevation as a display list: every line and text the canvas paints, in
// canvas user units (width S = 1.1 x total length, height S / 2, origin top
// left, y downward), in the order they are painted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/beam_input.h"

namespace vek {

enum class Colour { supportGreen, darkBlue, lightBlue, crimson, bayCyan, bayMagenta };

struct Rgb {
    int r, g, b;
};

Rgb rgb(Colour c);
std::string_view colourName(Colour c);

// Odd bays dark blue, even bays light blue.
Colour bayColour(int bay);

struct Primitive {
    enum class Op { line, text };
    Op op = Op::line;
    // line: (x1, y1) to (x2, y2); text: top-left corner at (x1, y1)
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
    Colour colour = Colour::darkBlue;
    int size = 0;  // points, text only
    bool bold = false;

    bool operator==(const Primitive&) const = default;
};

using Drawing = std::vector<Primitive>;

inline constexpr int kLengthTextSize = 10;
inline constexpr int kBayCaptionSize = 12;

// A number as the canvas prints it: a blank (or the minus sign) before, a blank after.
std::string formatLength(std::int64_t value);

// The elevation's width in user units: the beam's total length and 5% of the
// width clear at either end.
inline double elevationScale(double totalLength) { return 1.1 * totalLength; }

// A beam position (cm from the outer face of support 1) in user units.
inline double canvasX(double scale, double beamPosition) { return 0.05 * scale + beamPosition; }

// Appends primitives to a drawing at the scale of one beam.
class DrawingBuilder {
public:
    DrawingBuilder(Drawing& out, double totalLength);

    double canvasX(double beamPosition) const { return vek::canvasX(s_, beamPosition); }
    double heightY(double fraction) const { return fraction * s_; }

    // Coordinates are in user units.
    void drawLine(double x1, double y1, double x2, double y2, Colour c);
    void drawText(double x, double y, std::string text, Colour c, int size, bool bold);
    // The label rule: the real length cut down to a whole centimetre when "Real
    // Length" is ticked, the cut length otherwise.
    void drawLengthLabel(double x, double y, double real, double cut, Colour c, bool realLength);

    // Beam positions and height fractions, the common case for every bar.
    void bar(double from, double to, double height, Colour c);
    void number(double beamX, double heightFraction, std::int64_t value, Colour c);

    void drawSupports(const Faces& faces, int spanCount);
    void drawBayLabels(const BeamInput& beam, const Faces& faces, Family family);

private:
    Drawing& out_;
    double s_;
};

// The whole number a length label shows under the label rule.
double labelValue(double real, double cut, bool realLength);

// A whole number that fits 32 bits as an integer; anything else as 0. Solutions
// with such values are refused, so this only keeps the conversion defined.
std::int64_t toWhole(double wholeValue);

}  // namespace vek
