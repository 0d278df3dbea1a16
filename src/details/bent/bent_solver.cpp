#include "details/bent/bent_solver.h"

#include <cmath>

#include "details/bent/bent_layout.h"
#include "details/bent/length_query.h"

namespace vek {

BendGeometry bendGeometry(std::int32_t beamDepth)
{
    BendGeometry g;
    g.rise = static_cast<double>(static_cast<std::int64_t>(beamDepth) - 5);
    g.run = bendAngle(beamDepth) == 45 ? g.rise : g.rise / 1.732;
    g.r = std::floor(g.run);
    g.m = g.r + 0.5 * g.rise;
    g.inclinedLeg = roundHalfEven(std::sqrt(g.run * g.run + g.rise * g.rise));
    return g;
}

int bendAngle(std::int32_t beamDepth) { return beamDepth <= 60 ? 45 : 60; }

namespace {

double atLeast(double distance, double m) { return distance >= m ? distance : m; }

// Bottom bend points of one bay: L/7 from a beam end, L/5 from an interior
// support, never closer than m to the support face.
struct BendPoints {
    double P;
    double Q;
};

// A run kept in whole centimetres, then cut from that whole number.
struct Run {
    double length;  // unrounded
    double whole;
    double cut;
};

Run makeRun(double length, bool endsAtBeamEnd)
{
    const double whole = roundHalfEven(length);
    return {length, whole, endsAtBeamEnd ? RoundDown5(whole) : RoundUp5(whole)};
}

bool wholeFits(const Run& run) { return fitsInt32(run.whole) && fitsInt32(run.cut); }

}  // namespace

Refusal solveBent(const BeamInput& beam, int variant, bool realLength, Solution& out)
{
    const double depthWhole = roundHalfEven(beam.depth);
    if (!fitsInt32(depthWhole)) return Refusal::outOfRange;
    const auto beamDepth = static_cast<std::int32_t>(depthWhole);
    const BendGeometry g = bendGeometry(beamDepth);
    if (!fitsInt32(g.inclinedLeg)) return Refusal::outOfRange;

    const int n = beam.spanCount;
    const Faces f(beam);
    const double T = f.totalLength();
    const double s = beam.splice;
    const BentLayout& layout = bentLayout(n);
    const auto a = [&](int k) { return f.rightFace(k); };    // left face of span k
    const auto b = [&](int k) { return f.leftFace(k + 1); };  // right face of span k
    const auto L = [&](int k) { return beam.L(k); };
    const auto bay = [&](int k) -> const BentBayLayout& { return layout.bays[static_cast<std::size_t>(k - 1)]; };

    std::vector<double> e(static_cast<std::size_t>(n + 2), 0.0);
    for (int j = 2; j <= n; ++j) e[static_cast<std::size_t>(j)] = topBarExtension(variant, L(j - 1), L(j), s);
    const auto E = [&](int j) { return e[static_cast<std::size_t>(j)]; };

    // Bend points and the three runs of each bay's bent bar.
    std::vector<BendPoints> bends;
    std::vector<Run> leftTop, rightTop, bottom;
    for (int k = 1; k <= n; ++k) {
        BendPoints p;
        if (n == 1) {
            // One span: one comparison decides both ends.
            const double d7 = L(1) / 7;
            if (d7 >= g.m) {
                p.P = a(1) + d7;
                p.Q = p.P + 5 * d7;
            } else {
                p.P = a(1) + g.m;
                p.Q = b(1) - g.m;
            }
        } else {
            p.P = a(k) + atLeast(k == 1 ? L(k) / 7 : L(k) / 5, g.m);
            p.Q = b(k) - atLeast(k == n ? L(k) / 7 : L(k) / 5, g.m);
        }
        bends.push_back(p);
        leftTop.push_back(k == 1 ? makeRun((p.P - g.r) - 5, true)
                                 : makeRun((p.P - g.r) - (b(k - 1) - E(k)), false));
        rightTop.push_back(k == n ? makeRun((T - 5) - (p.Q + g.r), true)
                                  : makeRun((a(k + 1) + E(k + 1)) - (p.Q + g.r), false));
        bottom.push_back(makeRun(p.Q - p.P, true));
    }

    // Straight bottom bars and span top bars, kept unrounded.
    std::vector<Bar> bottomBars, topBars;
    for (int k = 1; k <= n; ++k) {
        const BentBayLayout& lay = bay(k);
        Bar bb{BarKind::bottomBar, k, 0, 0, 0, 0, lay.bottomBar.bar, lay.bottomBar.label, lay.straightColour};
        Bar tb{BarKind::spanTopBar, k, 0, 0, 0, 0, lay.topBar.bar, lay.topBar.label, lay.straightColour};
        if (n == 1) {
            bb.real = beam.X(1) + beam.L(1) + beam.X(2) - 10;
            bb.cut = RoundDown5(bb.real);
            bb.from = 5;
            bb.to = T - 5;
            tb.real = bb.real;
            tb.cut = bb.cut;
            tb.from = 5;
            tb.to = T - 5;
        } else {
            if (k == 1) {
                bb.real = beam.X(1) + beam.L(1) + beam.X(2) + 10;
                bb.from = 5;
                bb.to = bb.from + bb.real;
                tb.real = beam.X(1) + beam.L(1) - 5 - E(2) + s;
                tb.from = 5;
                tb.to = b(1) - E(2) + s;
            } else if (k < n) {
                bb.real = beam.X(k) + beam.L(k) + beam.X(k + 1) + 20;
                bb.from = b(k - 1) - 10;
                bb.to = bb.from + bb.real;
                tb.real = L(k) - E(k) - E(k + 1) + 2 * s;
                tb.from = a(k) + E(k) - s;
                tb.to = b(k) - E(k + 1) + s;
            } else {
                bb.real = beam.X(n) + beam.L(n) + beam.X(n + 1) + 10;
                bb.to = T - 5;
                bb.from = bb.to - bb.real;
                tb.real = layout.lastTopBarFromTotal ? (T - a(n) - 5) - E(n) + s
                                                     : L(n) + beam.X(n + 1) - 5 - E(n) + s;
                tb.from = a(n) + E(n) - s;
                tb.to = T - 5;
            }
            bb.cut = RoundUp5(bb.real);
            tb.cut = RoundUp5(tb.real);
        }
        bottomBars.push_back(bb);
        topBars.push_back(tb);
    }

    // Runs are stored as whole 32-bit centimetres; anything else is refused.
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        for (const Run* run : {&leftTop[k], &rightTop[k], &bottom[k]})
            if (!std::isfinite(run->length) || !std::isfinite(run->whole)) return Refusal::notFinite;
        for (const Run* run : {&leftTop[k], &rightTop[k], &bottom[k]})
            if (!wholeFits(*run)) return Refusal::outOfRange;
    }

    BentBars records;
    records.inclinedLeg = static_cast<std::int32_t>(g.inclinedLeg);
    records.beamDepth = beamDepth;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto w = [](double v) { return static_cast<std::int32_t>(v); };
        records.bays.push_back({w(leftTop[k].whole), w(rightTop[k].whole), w(bottom[k].whole), w(leftTop[k].cut),
                                w(rightTop[k].cut), w(bottom[k].cut)});
    }
    for (int k = 1; k <= n; ++k)
        for (bool rl : {true, false})
            if (!bentBarTotal(records, k, rl)) return Refusal::outOfRange;

    out.bars = bottomBars;
    out.bars.insert(out.bars.end(), topBars.begin(), topBars.end());

    // The elevation.
    DrawingBuilder d(out.drawing, T);
    d.drawSupports(f, n);
    d.drawBayLabels(beam, f, Family::bent);
    const auto straightBar = [&](const Bar& bar) {
        d.bar(bar.from, bar.to, bar.height, bar.colour);
        d.drawLengthLabel(d.canvasX(bar.from + 0.45 * bar.real), d.heightY(bar.labelHeight), bar.real, bar.cut,
                          bar.colour, realLength);
    };
    const auto runLabel = [&](double x, double height, const Run& run, Colour c) {
        d.number(x, height, static_cast<std::int64_t>(realLength ? run.whole : run.cut), c);
    };
    for (const Bar& bar : bottomBars) straightBar(bar);
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const BentBayLayout& lay = bay(k);
        d.bar(bends[i].P, bends[i].Q, lay.bottomRun.bar, lay.bentColour);
        runLabel(bends[i].P + 0.45 * bottom[i].whole, lay.bottomRun.label, bottom[i], lay.bentColour);
    }
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const BentBayLayout& lay = bay(k);
        const double topP = bends[i].P - g.r;
        const double topQ = bends[i].Q + g.r;
        const double start = k == 1 ? 5 : b(k - 1) - E(k);
        d.bar(start, topP, lay.topRuns.bar, lay.bentColour);
        runLabel(k == 1 ? 5 + 0.4 * leftTop[i].whole : start + 0.45 * leftTop[i].whole, lay.topRuns.label,
                 leftTop[i], lay.bentColour);
        const double end = k == n ? T - 5 : a(k + 1) + E(k + 1);
        d.bar(topQ, end, lay.topRuns.bar, lay.bentColour);
        runLabel(k == n && layout.lastRightRunFromEnd ? (T - 5) - 0.6 * rightTop[i].whole
                                                      : topQ + 0.45 * rightTop[i].whole,
                 lay.topRuns.label, rightTop[i], lay.bentColour);
    }
    const auto leg = static_cast<std::int64_t>(records.inclinedLeg);
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const BentBayLayout& lay = bay(k);
        const double top = d.heightY(lay.topRuns.bar);
        const double foot = d.heightY(lay.bottomRun.bar);
        d.drawLine(d.canvasX(bends[i].P - g.r), top, d.canvasX(bends[i].P), foot, lay.bentColour);
        d.number(bends[i].P - layout.legFactor * g.r, lay.leftLegLabel, leg, lay.bentColour);
        d.drawLine(d.canvasX(bends[i].Q + g.r), top, d.canvasX(bends[i].Q), foot, lay.bentColour);
        d.number(bends[i].Q + layout.legFactor * g.r, lay.rightLegLabel, leg, lay.bentColour);
    }
    const std::int64_t hook = hookLength(beamDepth);
    const auto drawHook = [&](double x, double labelX, const HookLayout& h) {
        d.drawLine(d.canvasX(x), d.heightY(h.from), d.canvasX(x), d.heightY(h.to), h.colour);
        d.number(labelX, kHookLabelHeight, hook, h.colour);
    };
    drawHook(5, 0 + layout.leftHook.labelOffset, layout.leftHook);
    drawHook(T - 5, T + layout.rightHook.labelOffset, layout.rightHook);
    for (const Bar& bar : topBars) straightBar(bar);

    out.bent = std::move(records);
    return Refusal::none;
}

}  // namespace vek
