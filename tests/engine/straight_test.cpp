/*
 * Checks the straight-bar details 1 to 3 from lengths to drawing. Beams go through solved(), and
 * the results are compared with hand-worked lengths, bar ends and layout heights. Bars are looked
 * up by kind and index, but drawn items by position, so those tests depend on the drawing order:
 * support lines, captions, a line and label per bar, then two hooks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "details/straight/straight_layout.h"
#include "solve_fixture.h"

using namespace vek;
using namespace vek::test;

namespace {

// real is compared within 1e-9, because thirds of a span are not exact; cut must match exactly.
struct Expect {
    BarKind kind;
    int index;
    double real;
    double cut;
};

struct StraightCase {
    const char* name;
    BeamTexts texts;
    int detail;
    // Need not list each bar of the beam; the test checks the bar count separately.
    std::vector<Expect> bars;
};

constexpr auto B = BarKind::bottomBar;
constexpr auto S = BarKind::supportBar;
constexpr auto T = BarKind::spanTopBar;

// Default texts of n spans: end bays and interior bays, support bars, end and interior top bars.
std::vector<Expect> defaultBars(int n, double support, double supportCut, double endTop, double endTopCut,
                                double innerTop, double innerTopCut)
{
    std::vector<Expect> e;
    for (int k = 1; k <= n; ++k) {
        // With two spans both bays are end bays, so the interior values go unused.
        const bool end = k == 1 || k == n;
        // With the default texts an end bay's bar runs from 5 to 515, which is 510, and an
        // interior one from 440 to 960, which is 520.
        e.push_back({B, k, end ? 510.0 : 520.0, end ? 510.0 : 520.0});
        e.push_back({T, k, end ? endTop : innerTop, end ? endTopCut : innerTopCut});
    }
    for (int j = 2; j <= n; ++j) e.push_back({S, j, support, supportCut});
    return e;
}

std::vector<StraightCase> cases()
{
    // In the unequal case the longer span governs at support 2: 500 / 4 = 125, so the support bar
    // is 50 + 2 * 125 = 300. The first top bar ends at 540 - 125 + 80 = 495 and, starting at 5, is
    // 490 long. With seven spans, the 403 bay lengthens the bars over both supports beside it: 50
    // + 2 * 100.75 = 251.5, cut at 255.
    std::vector<StraightCase> c = {
        {"one span", beam({400}, {50, 50}, 100), 1, {{B, 1, 490, 490}, {T, 1, 490, 490}}},
        {"one span cuts down", beam({403}, {50, 50}, 100), 2, {{B, 1, 493, 490}, {T, 1, 493, 490}}},
        {"unequal spans take the larger candidate",
         beam({500, 350}, {40, 50, 40}, 80),
         3,
         {{S, 2, 300, 300}, {T, 1, 490, 490}, {T, 2, 340, 340}, {B, 1, 600, 600}, {B, 2, 450, 450}}},
        {"short bay gives a negative top bar",
         beam({100, 1000}, {50, 50, 50}, 100),
         2,
         {{T, 1, 150 - 1000.0 / 3 - 5 + 100, -85}}},
        {"seven spans with one longer span",
         beam({400, 400, 400, 400, 400, 403, 400}, {50, 50, 50, 50, 50, 50, 50, 50}, 100),
         3,
         {{B, 6, 523, 525}, {B, 5, 520, 520}, {B, 7, 510, 510}, {S, 6, 251.5, 255}, {S, 7, 251.5, 255}}},
    };
    for (int n = 2; n <= 7; ++n) {
        const BeamTexts t = BeamTexts::defaults(n);
        // The extension is 400 / 4 + 50 = 150. That gives 50 + 2 * 150 = 350 over a support, 450 -
        // 150 - 5 + 100 = 395 in an end bay and 400 - 2 * 150 + 2 * 100 = 300 in an interior one.
        c.push_back({"defaults, detail 1", t, 1, defaultBars(n, 350, 350, 395, 395, 300, 300)});
        // Here the extension is 400 / 3, so the lengths are fractions and the cuts differ from
        // them: 316.67 becomes 320, 411.67 becomes 415 and 333.33 becomes 335.
        c.push_back({"defaults, detail 2", t, 2,
                     defaultBars(n, 50 + 800.0 / 3, 320, 450 - 400.0 / 3 - 5 + 100, 415,
                                 400 - 400.0 / 3 - 400.0 / 3 + 200, 335)});
        // With 400 / 4 = 100 and nothing added, the lengths are whole multiples of 5 and cut
        // unchanged.
        c.push_back({"defaults, detail 3", t, 3, defaultBars(n, 250, 250, 445, 445, 400, 400)});
    }
    return c;
}

}  // namespace

TEST(StraightBars, LengthsAndCuts)
{
    for (const StraightCase& c : cases()) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.texts.spans.size()) + " spans");
        const Solution s = solved(c.texts, c.detail);
        const int n = static_cast<int>(c.texts.spans.size());
        // n bottom bars, n span top bars and n - 1 support bars, so 8 for three spans.
        EXPECT_EQ(s.bars.size(), n == 1 ? 2u : static_cast<std::size_t>(3 * n - 1));
        for (const Expect& e : c.bars) {
            const Bar& b = bar(s, e.kind, e.index);
            EXPECT_NEAR(b.real, e.real, 1e-9) << barKindName(e.kind) << ' ' << e.index;
            EXPECT_EQ(b.cut, e.cut) << barKindName(e.kind) << ' ' << e.index;
        }
    }
}

// The longer of the two neighbouring spans decides: a quarter of it plus half the fourth argument
// for detail 1, a third for detail 2, a quarter for detail 3. So 403 gives 100.75 + 50 for detail
// 1.
TEST(StraightBars, TopBarExtensionTakesTheLargerCandidate)
{
    EXPECT_EQ(topBarExtension(1, 400, 400, 100), 150);
    EXPECT_EQ(topBarExtension(2, 400, 400, 100), 400.0 / 3);
    EXPECT_EQ(topBarExtension(3, 400, 400, 100), 100);
    EXPECT_EQ(topBarExtension(3, 500, 350, 80), 125);
    EXPECT_EQ(topBarExtension(2, 100, 1000, 0), 1000.0 / 3);
    EXPECT_EQ(topBarExtension(1, 403, 400, 100), 403.0 / 4 + 50);
}

// The support bar over support 2 runs from 450 - 150 = 300 to 500 + 150 = 650. Top bar 1 ends at
// 400 and top bar 2 starts at 550, so each laps it by the splice of 100. The bottom bars lap by
// 75, from 440 to 515.
TEST(StraightBars, EndsLapTheSpliceAndKeepFiveFromTheBeamEnds)
{
    const Solution s = solved(BeamTexts::defaults(3), 1);  // e = 150, faces 50 450 500 900 950 1350 1400
    const struct {
        BarKind kind;
        int index;
        double from, to;
    } ends[] = {
        {B, 1, 5, 515},    {B, 2, 440, 960}, {B, 3, 885, 1395}, {S, 2, 300, 650},
        {S, 3, 750, 1100}, {T, 1, 5, 400},   {T, 2, 550, 850},  {T, 3, 1000, 1395},
    };
    for (const auto& e : ends) {
        const Bar& b = bar(s, e.kind, e.index);
        EXPECT_EQ(b.from, e.from) << barKindName(e.kind) << ' ' << e.index;
        EXPECT_EQ(b.to, e.to) << barKindName(e.kind) << ' ' << e.index;
    }
}

TEST(StraightBars, NegativeBarIsDrawnBetweenItsComputedEndsAndLabelledNegative)
{
    const BeamTexts t = beam({100, 1000}, {50, 50, 50}, 100);
    for (bool realLength : {false, true}) {
        const Solution s = solved(t, 2, realLength);
        const Bar& top = bar(s, T, 1);
        EXPECT_EQ(top.from, 5);
        EXPECT_NEAR(top.to, -83.3333333, 1e-6);
        // The length is -88.33. Shown as real it goes down to -89, not to the nearer -88; as a cut
        // it goes up to -85.
        EXPECT_EQ(top.shown(realLength), realLength ? -89 : -85);
        // The bar's line and label: after 10 support lines, 2 captions, 2 bottom bars and a support bar.
        const Primitive& line = s.drawing[12 + 3 * 2];
        const Primitive& label = s.drawing[12 + 3 * 2 + 1];
        EXPECT_EQ(line.x1, 0.05 * s.elevationScale + 5);
        EXPECT_EQ(line.x2, 0.05 * s.elevationScale + top.to);
        // The minus sign takes the place of the blank that leads a positive label such as " 493 ".
        EXPECT_EQ(label.text, realLength ? "-89 " : "-85 ");
    }
}

// Without an inner support there is no top bar extension to differ, so details 2 and 3 must draw
// what detail 1 draws.
TEST(StraightBars, OneSpanIgnoresTheVariant)
{
    const BeamTexts t = beam({403}, {50, 50}, 100);
    const Solution one = solved(t, 1, true);
    for (int detail : {2, 3}) {
        const Solution other = solved(t, detail, true);
        ASSERT_EQ(other.drawing.size(), one.drawing.size());
        for (std::size_t i = 0; i < one.drawing.size(); ++i) {
            EXPECT_EQ(other.drawing[i].x1, one.drawing[i].x1);
            EXPECT_EQ(other.drawing[i].text, one.drawing[i].text);
        }
    }
    // Items 0 to 6 are six support lines and a caption, item 7 is the bottom bar and item 8 its
    // label: 403 + 100 - 10 = 493.
    EXPECT_EQ(one.drawing[8].text, " 493 ");
}

// Every span count draws from its own row: bar and label heights, the label
// offset factor, and hooks that hang from the end bays' span top bars to 0.28.
namespace {

// The heights of every bar and its label (fractions of the elevation scale), as
// the layout tables of the straight-bar details give them, written out here so
// that a mistyped height in the engine's own table shows.
struct Heights {
    std::vector<Level> bottom;   // bays 1..n
    std::vector<Level> support;  // supports 2..n
    std::vector<Level> spanTop;  // bays 1..n
};

// Row n - 1 belongs to n spans. Heights grow downwards, so a label's smaller number puts it above
// its bar. Neighbouring bottom bars alternate between 0.305 and 0.31, which keeps their laps from
// falling on one line.
const Heights kHeights[7] = {
    // one span
    {{{0.31, 0.285}}, {}, {{0.19, 0.16}}},
    // two spans
    {{{0.31, 0.285}, {0.305, 0.28}}, {{0.2, 0.175}}, {{0.195, 0.17}, {0.19, 0.165}}},
    // three spans
    {{{0.305, 0.28}, {0.31, 0.285}, {0.305, 0.28}},
     {{0.185, 0.16}, {0.18, 0.155}},
     {{0.175, 0.15}, {0.17, 0.145}, {0.175, 0.15}}},
    // four spans: support 2 and span top bar 2 have their labels 0.03 above
    {{{0.305, 0.28}, {0.31, 0.285}, {0.305, 0.28}, {0.31, 0.285}},
     {{0.19, 0.16}, {0.195, 0.17}, {0.185, 0.16}},
     {{0.18, 0.155}, {0.185, 0.155}, {0.175, 0.15}, {0.18, 0.155}}},
    // five spans
    {{{0.31, 0.285}, {0.305, 0.28}, {0.31, 0.285}, {0.305, 0.28}, {0.31, 0.285}},
     {{0.19, 0.165}, {0.185, 0.16}, {0.195, 0.17}, {0.19, 0.165}},
     {{0.185, 0.16}, {0.18, 0.155}, {0.175, 0.15}, {0.185, 0.16}, {0.18, 0.155}}},
    // six spans
    {{{0.305, 0.28}, {0.31, 0.285}, {0.305, 0.28}, {0.31, 0.285}, {0.305, 0.28}, {0.31, 0.285}},
     {{0.19, 0.165}, {0.185, 0.16}, {0.195, 0.17}, {0.19, 0.165}, {0.195, 0.17}},
     {{0.185, 0.16}, {0.18, 0.155}, {0.175, 0.15}, {0.185, 0.16}, {0.18, 0.155}, {0.19, 0.165}}},
    // seven spans
    {{{0.31, 0.285}, {0.305, 0.28}, {0.31, 0.285}, {0.305, 0.28}, {0.31, 0.285}, {0.305, 0.28}, {0.31, 0.285}},
     {{0.19, 0.165}, {0.185, 0.16}, {0.195, 0.17}, {0.19, 0.165}, {0.195, 0.17}, {0.2, 0.175}},
     {{0.185, 0.16}, {0.18, 0.155}, {0.175, 0.15}, {0.185, 0.16}, {0.18, 0.155}, {0.19, 0.165}, {0.195, 0.17}}},
};

}  // namespace

// Follows the drawing item by item, so an extra, missing or swapped item shifts the later
// comparisons. The default texts would hide a mixed-up bay; these spans all differ.
TEST(StraightBars, LayoutOfEverySpanCount)
{
    // One row per span count. Each hook starts at the height of the top bar it hangs from: with
    // two spans, 0.195 for bay 1 and 0.19 for bay 2.
    const struct {
        double leftHook, rightHook;
        Colour leftColour, rightColour;
        double factor;
    } hooks[] = {
        {0.19, 0.19, Colour::darkBlue, Colour::darkBlue, 0.5},
        {0.195, 0.19, Colour::darkBlue, Colour::lightBlue, 0.45},
        {0.175, 0.175, Colour::darkBlue, Colour::darkBlue, 0.45},
        {0.18, 0.18, Colour::darkBlue, Colour::lightBlue, 0.45},
        {0.185, 0.18, Colour::darkBlue, Colour::darkBlue, 0.45},
        {0.185, 0.19, Colour::darkBlue, Colour::lightBlue, 0.5},
        {0.185, 0.195, Colour::darkBlue, Colour::darkBlue, 0.45},
    };
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(std::to_string(n) + " spans");
        BeamTexts t = beam({300, 600, 400, 700, 350, 450, 500}, {40, 50, 60, 50, 40, 50, 60, 40}, 90);
        t.spans.resize(static_cast<std::size_t>(n));
        // One more support than spans, or the beam would not fit together.
        t.supports.resize(static_cast<std::size_t>(n + 1));
        const Solution sol = solved(t, 2);
        const double scale = sol.elevationScale;
        const Heights& lay = kHeights[n - 1];
        ASSERT_EQ(sol.drawing.size(), static_cast<std::size_t>(2 + 11 * n));

        // 4 lines per span and 2 more for the supports, plus n captions, come before the first
        // bar.
        std::size_t i = static_cast<std::size_t>(2 + 5 * n);  // after supports and captions
        for (const Bar& b : sol.bars) {
            // Bays count from 1 but support bars from support 2, hence the - 2 for their row.
            const Level want = b.kind == B   ? lay.bottom[static_cast<std::size_t>(b.index - 1)]
                               : b.kind == S ? lay.support[static_cast<std::size_t>(b.index - 2)]
                                             : lay.spanTop[static_cast<std::size_t>(b.index - 1)];
            const Primitive& line = sol.drawing[i++];
            const Primitive& label = sol.drawing[i++];
            EXPECT_EQ(line.y1, want.bar * scale);
            EXPECT_EQ(line.colour, b.colour);
            EXPECT_EQ(label.y1, want.label * scale);
            // The offset uses the real length, although the label's text shows the cut one.
            EXPECT_EQ(label.x1, 0.05 * scale + b.from + hooks[n - 1].factor * b.real);
            EXPECT_EQ(label.colour, b.colour);
            EXPECT_EQ(label.text, formatLength(static_cast<std::int64_t>(b.cut)));
        }
        const Primitive& left = sol.drawing[i++];
        const Primitive& right = sol.drawing[i++];
        EXPECT_EQ(left.x1, 0.05 * scale + 5);
        EXPECT_EQ(left.y1, hooks[n - 1].leftHook * scale);
        EXPECT_EQ(left.y2, 0.28 * scale);
        EXPECT_EQ(left.colour, hooks[n - 1].leftColour);
        // The right hook stands 5 inside the beam's end, as the left one stands 5 from its start.
        EXPECT_EQ(right.x1, 0.05 * scale + sol.totalLength - 5);
        EXPECT_EQ(right.y1, hooks[n - 1].rightHook * scale);
        EXPECT_EQ(right.y2, 0.28 * scale);
        EXPECT_EQ(right.colour, hooks[n - 1].rightColour);
    }
}

TEST(StraightBars, SixSpanLabelsStartAtTheMidpoint)
{
    const Solution s = solved(BeamTexts::defaults(6), 1);
    // Support bar 3 comes after the 26 support lines, 6 captions and 6 bottom bars.
    const Primitive& label = s.drawing[2 + 5 * 6 + 2 * 6 + 2 * 1 + 1];
    // The crimson colour confirms that index 47 really is a support bar's label before its
    // position is judged.
    EXPECT_EQ(label.colour, Colour::crimson);
    // The bar runs from 750 to 1100, so half its length leads to 925, the middle of the support
    // between 900 and 950. DOUBLE_EQ allows for the sums being added in another order.
    EXPECT_DOUBLE_EQ(label.x1, 0.05 * s.elevationScale + 900 + 25) << "the middle of support 3";
}
