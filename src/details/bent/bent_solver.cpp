/*
 * Turns one beam into its bent-bar detail: bend points and runs for the bays, whole-centimetre
 * records, straight bars and the elevation. solveBent drives the steps in a fixed order: rounded
 * depth, bend geometry, bendAndRun, recordRuns, straightBarsOf, drawBent. The records are checked
 * before anything is written to the solution, so a refusal leaves it untouched. Positions stay in
 * doubles for drawing, while the bent bars' labels and records take the rounded values of their
 * runs. Bays and supports count from 1, but the vectors of bays start at 0.
 */
#include "details/bent/bent_solver.h"

#include <cmath>

#include "details/bent/bent_layout.h"
#include "details/straight_bars.h"
#include "details/bent/length_query.h"
#include "input/rounding.h"

namespace vek {

// Depth 60 gives rise 55, run 55, r 55, m 82.5 and a leg of 77.78, kept as 78. Depth 70 gives rise
// 65, run 37.53, r 37, m 69.5 and a leg of 75.06, kept as 75.
BendGeometry bendGeometry(std::int32_t beamDepth)
{
    BendGeometry g;
    // Widened before the subtraction, because a depth near the lowest 32-bit value would overflow
    // when 5 is taken off.
    g.rise = static_cast<double>(static_cast<std::int64_t>(beamDepth) - 5);
    g.run = bendAngle(beamDepth) == 45 ? g.rise : g.rise / 1.732;
    g.r = std::floor(g.run);
    g.m = g.r + 0.5 * g.rise;
    g.inclinedLeg = roundHalfEven(std::sqrt(g.run * g.run + g.rise * g.rise));
    return g;
}

// solveBent passes a depth already rounded half to even, so 60.5 becomes 60 and bends at 45, while
// 61 bends at 60.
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

// Top runs that stop at a beam end, and every bottom run, are cut with RoundDown5; top runs that
// reach past an interior support are cut with RoundUp5.
Run makeRun(double length, bool endsAtBeamEnd)
{
    const double whole = roundHalfEven(length);
    return {length, whole, endsAtBeamEnd ? RoundDown5(whole) : RoundUp5(whole)};
}

bool wholeFits(const Run& run) { return fitsInt32(run.whole) && fitsInt32(run.cut); }

// Each bay's bend points and the three runs of its bent bar.
struct BentBays {
    std::vector<BendPoints> bends;
    std::vector<Run> leftTop, rightTop, bottom;
};

// e is indexed by support number: entry k serves the left end of bay k and entry k + 1 its right
// end, so a beam of several spans needs entries 2 to n.
BentBays bendAndRun(const BeamInput& beam, const Faces& f, const BendGeometry& g, const std::vector<double>& e)
{
    const int n = beam.spanCount;
    const double T = f.totalLength();
    const auto a = [&](int k) { return f.rightFace(k); };     // left face of span k
    const auto b = [&](int k) { return f.leftFace(k + 1); };  // right face of span k
    const auto L = [&](int k) { return beam.L(k); };
    const auto E = [&](int j) { return e[static_cast<std::size_t>(j)]; };
    BentBays out;
    for (int k = 1; k <= n; ++k) {
        BendPoints p;
        if (n == 1) {
            // One span: one comparison decides both ends.
            const double d7 = L(1) / 7;
            // At depth 60, m is 82.5. A span of 700 has d7 = 100, so P and Q lie 100 from the
            // faces with 500 between them. A span of 350 has d7 = 50, so both ends move in to 82.5
            // and leave 185.
            if (d7 >= g.m) {
                p.P = a(1) + d7;
                p.Q = p.P + 5 * d7;
            } else {
                p.P = a(1) + g.m;
                p.Q = b(1) - g.m;
            }
        } else {
            // Here each end is decided alone. At depth 60, a first span of 500 gives 71.4 at its
            // beam end, raised to 82.5, and 100 at the interior support, which stands.
            p.P = a(k) + atLeast(k == 1 ? L(k) / 7 : L(k) / 5, g.m);
            p.Q = b(k) - atLeast(k == n ? L(k) / 7 : L(k) / 5, g.m);
        }
        out.bends.push_back(p);
        // The run stops at P - r, where the leg meets the top level. It starts 5 cm inside the
        // beam end or, in later bays, E(k) before the left face of support k. drawBent works out
        // the same ends again, so the two must change together.
        out.leftTop.push_back(k == 1 ? makeRun((p.P - g.r) - 5, true)
                                     : makeRun((p.P - g.r) - (b(k - 1) - E(k)), false));
        out.rightTop.push_back(k == n ? makeRun((T - 5) - (p.Q + g.r), true)
                                      : makeRun((a(k + 1) + E(k + 1)) - (p.Q + g.r), false));
        out.bottom.push_back(makeRun(p.Q - p.P, true));
    }
    return out;
}

// The runs as whole 32-bit centimetres, with every bay's total; anything that
// does not fit is refused.
Refusal recordRuns(const BentBays& bays, std::int32_t beamDepth, const BendGeometry& g, BentBars& records)
{
    const std::size_t n = bays.bottom.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Tested before the range, so that an infinite or NaN run is reported as not finite rather
        // than as too large.
        for (const Run* run : {&bays.leftTop[k], &bays.rightTop[k], &bays.bottom[k]})
            if (!std::isfinite(run->length) || !std::isfinite(run->whole)) return Refusal::notFinite;
        for (const Run* run : {&bays.leftTop[k], &bays.rightTop[k], &bays.bottom[k]})
            if (!wholeFits(*run)) return Refusal::outOfRange;
    }
    // The cast relies on solveBent having already refused a leg that does not fit. The runs were
    // tested in the loop above, since converting a double outside the 32-bit range is undefined.
    records.inclinedLeg = static_cast<std::int32_t>(g.inclinedLeg);
    records.beamDepth = beamDepth;
    const auto w = [](double v) { return static_cast<std::int32_t>(v); };
    for (std::size_t k = 0; k < n; ++k)
        records.bays.push_back({w(bays.leftTop[k].whole), w(bays.rightTop[k].whole), w(bays.bottom[k].whole),
                                w(bays.leftTop[k].cut), w(bays.rightTop[k].cut), w(bays.bottom[k].cut)});
    // Runs that fit one by one can still add up to too much. This needs its own loop after the
    // records are full, because bentBarTotal uses the number of bays to tell which bay is last and
    // gets a hook. Real and cut totals are both tested, whichever the labels show.
    for (int k = 1; k <= static_cast<int>(n); ++k)
        for (bool rl : {true, false})
            if (!bentBarTotal(records, k, rl)) return Refusal::outOfRange;
    return Refusal::none;
}

// The straight bottom bar and span top bar of every bay, at the bay's heights.
std::vector<Bar> straightBarsOf(const BeamInput& beam, const Faces& f, const std::vector<double>& e,
                                const BentLayout& layout)
{
    // Gives a bar the heights and colour of its bay; bar.index counts from 1.
    const auto laid = [&](Bar bar, bool bottom) {
        const BentBayLayout& lay = layout.bays[static_cast<std::size_t>(bar.index - 1)];
        const Level level = bottom ? lay.bottomBar : lay.topBar;
        bar.height = level.bar;
        bar.labelHeight = level.label;
        bar.colour = lay.straightColour;
        return bar;
    };
    std::vector<Bar> bars;
    if (beam.spanCount == 1) {
        const std::vector<Bar> two = oneSpanBars(beam, f);
        return {laid(two[0], true), laid(two[1], false)};
    }
    // Bottom bars go in first and top bars after them; drawBent picks them by position, 0 to n - 1
    // and then n to 2n - 1.
    for (const Bar& bar : bottomBars(beam, f)) bars.push_back(laid(bar, true));
    const EndTopBarSum last = layout.lastTopBarFromTotal ? EndTopBarSum::lastFromTotal
                                                         : EndTopBarSum::coverThenExtension;
    for (const Bar& bar : spanTopBars(beam, f, e, EndTopBarSum::coverThenExtension, last))
        bars.push_back(laid(bar, false));
    return bars;
}

// The elevation: supports, bay captions, bottom bars, bent bars with their legs
// and hooks, then the span top bars.
void drawBent(const BeamInput& beam, const Faces& f, const std::vector<double>& e, const BendGeometry& g,
              const BentBays& bays, const BentBars& records, const std::vector<Bar>& bars, bool realLength,
              Drawing& drawing, std::vector<BentPath>& paths)
{
    const int n = beam.spanCount;
    const double T = f.totalLength();
    const BentLayout& layout = bentLayout(n);
    const auto bay = [&](int k) -> const BentBayLayout& { return layout.bays[static_cast<std::size_t>(k - 1)]; };
    const auto E = [&](int j) { return e[static_cast<std::size_t>(j)]; };
    DrawingBuilder d(drawing, T);
    d.drawSupports(f, n);
    d.drawBayLabels(beam, f, Family::bent);
    const auto straightBar = [&](const Bar& bar) {
        d.bar(bar.from, bar.to, bar.height, bar.colour);
        // The label sits at 0.45 of the bar's real length from its start: a bar from 5 with length
        // 600 is labelled at 275, whether the real or the cut length is shown.
        d.drawLengthLabel(d.canvasX(bar.from + 0.45 * bar.real), d.heightY(bar.labelHeight), bar.real, bar.cut,
                          bar.colour, realLength);
    };
    const auto runLabel = [&](double x, double height, const Run& run, Colour c) {
        d.number(x, height, static_cast<std::int64_t>(realLength ? run.whole : run.cut), c);
    };
    for (int k = 0; k < n; ++k) straightBar(bars[static_cast<std::size_t>(k)]);
    // Each bent bar's lines as they are drawn, for whoever names the bars.
    for (int k = 1; k <= n; ++k) paths.push_back({k, {}});
    // Copies the last primitive drawn, so it has to follow its line directly; after a label it
    // would store the text instead. A bay collects its bottom run, left and right top runs, left
    // and right legs, then its hooks.
    const auto keep = [&](int k) { paths[static_cast<std::size_t>(k - 1)].lines.push_back(drawing.back()); };
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        d.bar(bays.bends[i].P, bays.bends[i].Q, bay(k).bottomRun.bar, bay(k).bentColour);
        keep(k);
        runLabel(bays.bends[i].P + 0.45 * bays.bottom[i].whole, bay(k).bottomRun.label, bays.bottom[i],
                 bay(k).bentColour);
    }
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const BentBayLayout& lay = bay(k);
        const double topP = bays.bends[i].P - g.r;
        const double topQ = bays.bends[i].Q + g.r;
        // Matches the start used in bendAndRun, so the drawn run and its printed length agree.
        const double start = k == 1 ? 5 : f.leftFace(k) - E(k);
        d.bar(start, topP, lay.topRuns.bar, lay.bentColour);
        keep(k);
        // Only the first bay's label uses 0.4 of the run; the others use 0.45.
        runLabel(k == 1 ? 5 + 0.4 * bays.leftTop[i].whole : start + 0.45 * bays.leftTop[i].whole, lay.topRuns.label,
                 bays.leftTop[i], lay.bentColour);
        const double end = k == n ? T - 5 : f.rightFace(k + 1) + E(k + 1);
        d.bar(topQ, end, lay.topRuns.bar, lay.bentColour);
        keep(k);
        // With lastRightRunFromEnd set, the last label is measured back from the bar's end: T =
        // 1000 and a run of 200 put it at 995 - 120 = 875.
        runLabel(k == n && layout.lastRightRunFromEnd ? (T - 5) - 0.6 * bays.rightTop[i].whole
                                                      : topQ + 0.45 * bays.rightTop[i].whole,
                 lay.topRuns.label, bays.rightTop[i], lay.bentColour);
    }
    const auto leg = static_cast<std::int64_t>(records.inclinedLeg);
    for (int k = 1; k <= n; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const BentBayLayout& lay = bay(k);
        const double top = d.heightY(lay.topRuns.bar);
        const double foot = d.heightY(lay.bottomRun.bar);
        // The leg goes from the end of the top run at P - r down to P, so it spans the floored r
        // across, while its label prints the length found from the unrounded run.
        d.drawLine(d.canvasX(bays.bends[i].P - g.r), top, d.canvasX(bays.bends[i].P), foot, lay.bentColour);
        keep(k);
        d.number(bays.bends[i].P - layout.legFactor * g.r, lay.leftLegLabel, leg, lay.bentColour);
        d.drawLine(d.canvasX(bays.bends[i].Q + g.r), top, d.canvasX(bays.bends[i].Q), foot, lay.bentColour);
        keep(k);
        d.number(bays.bends[i].Q + layout.legFactor * g.r, lay.rightLegLabel, leg, lay.bentColour);
    }
    const std::int64_t hook = hookLength(records.beamDepth);
    const auto drawHook = [&](double x, double labelX, const HookLayout& h, int k) {
        d.drawLine(d.canvasX(x), d.heightY(h.from), d.canvasX(x), d.heightY(h.to), h.colour);
        keep(k);
        d.number(labelX, kHookLabelHeight, hook, h.colour);
    };
    // Hooks stand 5 cm inside the beam ends, where the outer top runs stop, but their labels are
    // offset from the ends themselves, 0 and T. With one span both hooks join the path of bay 1.
    drawHook(5, 0 + layout.leftHook.labelOffset, layout.leftHook, 1);
    drawHook(T - 5, T + layout.rightHook.labelOffset, layout.rightHook, n);
    for (int k = n; k < 2 * n; ++k) straightBar(bars[static_cast<std::size_t>(k)]);
}

}  // namespace

Refusal solveBent(const BeamInput& beam, int variant, bool realLength, Solution& out)
{
    const double depthWhole = roundHalfEven(beam.depth);
    if (!fitsInt32(depthWhole)) return Refusal::outOfRange;
    const auto beamDepth = static_cast<std::int32_t>(depthWhole);
    const BendGeometry g = bendGeometry(beamDepth);
    // A depth that fits can still give a leg that does not: 2147483647 at 60 degrees gives a leg
    // of about 2.48 billion.
    if (!fitsInt32(g.inclinedLeg)) return Refusal::outOfRange;

    const Faces f(beam);
    const std::vector<double> e = topBarExtensions(beam, variant);
    const BentBays bays = bendAndRun(beam, f, g, e);
    BentBars records;
    if (const Refusal r = recordRuns(bays, beamDepth, g, records); r != Refusal::none) return r;
    out.bars = straightBarsOf(beam, f, e, bentLayout(beam.spanCount));
    drawBent(beam, f, e, g, bays, records, out.bars, realLength, out.drawing, out.bentPaths);
    // Moved last, because drawBent still reads the leg and depth from the records.
    out.bent = std::move(records);
    return Refusal::none;
}

}  // namespace vek
