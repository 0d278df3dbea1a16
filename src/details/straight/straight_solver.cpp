#include "details/straight/straight_solver.h"

#include "details/straight/straight_layout.h"
#include "details/straight_bars.h"

namespace vek {

namespace {

constexpr double kHookBottom = 0.28;

Bar laid(Bar b, Level level, Colour c)
{
    b.height = level.bar;
    b.labelHeight = level.label;
    b.colour = c;
    return b;
}

// The bars in drawing order, at their layout heights: one span's two bars, or
// the bottom bars, the support bars and the span top bars.
std::vector<Bar> laidOutBars(const BeamInput& beam, const Faces& faces, int variant, const StraightLayout& layout)
{
    const auto at = [](const std::vector<Level>& levels, int i) { return levels[static_cast<std::size_t>(i)]; };
    if (beam.spanCount == 1) {
        const std::vector<Bar> two = oneSpanBars(beam, faces);
        return {laid(two[0], at(layout.bottom, 0), Colour::darkBlue),
                laid(two[1], at(layout.spanTop, 0), Colour::darkBlue)};
    }
    const std::vector<double> e = topBarExtensions(beam, variant);
    std::vector<Bar> bars;
    for (const Bar& b : bottomBars(beam, faces))
        bars.push_back(laid(b, at(layout.bottom, b.index - 1), bayColour(b.index)));
    for (const Bar& b : supportBars(beam, faces, e))
        bars.push_back(laid(b, at(layout.support, b.index - 2), Colour::crimson));
    for (const Bar& b : spanTopBars(beam, faces, e, EndTopBarSum::extensionThenCover, EndTopBarSum::extensionThenCover))
        bars.push_back(laid(b, at(layout.spanTop, b.index - 1), bayColour(b.index)));
    return bars;
}

}  // namespace

void solveStraight(const BeamInput& beam, int variant, bool realLength, Solution& out)
{
    const Faces faces(beam);
    const StraightLayout& layout = straightLayout(beam.spanCount);
    out.bars = laidOutBars(beam, faces, variant, layout);

    DrawingBuilder d(out.drawing, faces.totalLength());
    d.drawSupports(faces, beam.spanCount);
    d.drawBayLabels(beam, faces, Family::straight);
    for (const Bar& b : out.bars) {
        d.bar(b.from, b.to, b.height, b.colour);
        d.drawLengthLabel(d.canvasX(b.from) + layout.labelFactor * b.real, d.heightY(b.labelHeight), b.real, b.cut,
                          b.colour, realLength);
    }

    // The end hooks hang from the span top bars of the two end bays.
    const Bar& firstTop = out.bars[out.bars.size() - static_cast<std::size_t>(beam.spanCount)];
    const Bar& lastTop = out.bars.back();
    const double T = faces.totalLength();
    d.drawLine(d.canvasX(5), d.heightY(firstTop.height), d.canvasX(5), d.heightY(kHookBottom), firstTop.colour);
    d.drawLine(d.canvasX(T - 5), d.heightY(lastTop.height), d.canvasX(T - 5), d.heightY(kHookBottom), lastTop.colour);
}

}  // namespace vek
