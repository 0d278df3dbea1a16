#include "details/straight/straight_solver.h"

#include "details/straight/straight_layout.h"

namespace vek {

namespace {

constexpr double kHookBottom = 0.28;

Bar makeBar(BarKind kind, int index, double real, double cut, double from, double to, Level level, Colour c)
{
    return Bar{kind, index, real, cut, from, to, level.bar, level.label, c};
}

// One span: a bottom bar and a top bar over the whole beam, 5 cm inside each
// end, cut down to a multiple of 5. No support bar, no variant.
std::vector<Bar> oneSpanBars(const BeamInput& beam, const Faces& faces, const StraightLayout& layout)
{
    const double real = beam.X(1) + beam.L(1) + beam.X(2) - 10;
    const double cut = RoundDown5(real);
    const double end = faces.totalLength() - 5;
    return {makeBar(BarKind::bottomBar, 1, real, cut, 5, end, layout.bottom[0], Colour::darkBlue),
            makeBar(BarKind::spanTopBar, 1, real, cut, 5, end, layout.spanTop[0], Colour::darkBlue)};
}

std::vector<Bar> multiSpanBars(const BeamInput& beam, const Faces& f, int variant, const StraightLayout& layout)
{
    const int n = beam.spanCount;
    const double T = f.totalLength();
    const double s = beam.splice;
    std::vector<Bar> bars;

    // Bottom bars: the end bays reach 10 cm past the first interior support face,
    // interior bays 10 cm past both neighbouring supports.
    for (int k = 1; k <= n; ++k) {
        double real, from, to;
        if (k == 1) {
            real = beam.X(1) + beam.L(1) + beam.X(2) + 10;
            from = 5;
            to = from + real;
        } else if (k < n) {
            real = beam.X(k) + beam.L(k) + beam.X(k + 1) + 20;
            from = f.leftFace(k) - 10;
            to = from + real;
        } else {
            real = beam.X(n) + beam.L(n) + beam.X(n + 1) + 10;
            to = T - 5;
            from = to - real;
        }
        bars.push_back(makeBar(BarKind::bottomBar, k, real, RoundUp5(real), from, to,
                               layout.bottom[static_cast<std::size_t>(k - 1)], bayColour(k)));
    }

    // e[j]: the top-bar extension at interior support j (2..n).
    std::vector<double> e(static_cast<std::size_t>(n + 2), 0.0);
    for (int j = 2; j <= n; ++j) e[static_cast<std::size_t>(j)] = topBarExtension(variant, beam.L(j - 1), beam.L(j), s);
    const auto E = [&](int j) { return e[static_cast<std::size_t>(j)]; };

    for (int j = 2; j <= n; ++j) {
        const double real = 2 * E(j) + beam.X(j);
        bars.push_back(makeBar(BarKind::supportBar, j, real, RoundUp5(real), f.leftFace(j) - E(j),
                               f.rightFace(j) + E(j), layout.support[static_cast<std::size_t>(j - 2)],
                               Colour::crimson));
    }

    // Span top bars lap each neighbouring support bar by the splice length.
    for (int k = 1; k <= n; ++k) {
        double real, from, to;
        if (k == 1) {
            real = beam.X(1) + beam.L(1) - E(2) - 5 + s;
            from = 5;
            to = f.leftFace(2) - E(2) + s;
        } else if (k < n) {
            real = beam.L(k) - E(k) - E(k + 1) + 2 * s;
            from = f.rightFace(k) + E(k) - s;
            to = f.leftFace(k + 1) - E(k + 1) + s;
        } else {
            real = beam.X(n + 1) + beam.L(n) - E(n) - 5 + s;
            from = f.rightFace(n) + E(n) - s;
            to = T - 5;
        }
        bars.push_back(makeBar(BarKind::spanTopBar, k, real, RoundUp5(real), from, to,
                               layout.spanTop[static_cast<std::size_t>(k - 1)], bayColour(k)));
    }
    return bars;
}

}  // namespace

void solveStraight(const BeamInput& beam, int variant, bool realLength, Solution& out)
{
    const Faces faces(beam);
    const StraightLayout& layout = straightLayout(beam.spanCount);
    out.bars = beam.spanCount == 1 ? oneSpanBars(beam, faces, layout) : multiSpanBars(beam, faces, variant, layout);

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
    d.drawLine(d.canvasX(T - 5), d.heightY(lastTop.height), d.canvasX(T - 5), d.heightY(kHookBottom),
               lastTop.colour);
}

}  // namespace vek
