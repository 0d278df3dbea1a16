/*
 * Checks the bent-bar side of the solver at three levels: the bend geometry for a beam depth, the
 * lengths recorded for each bay, and the primitives drawn from them. Most tests build beam texts,
 * pass them through solved() with a detail number and read the resulting Solution. Drawing checks
 * find primitives by position through Index, so they depend on the order in which parts are
 * appended to the display list. Expected figures are mostly written out by hand, which keeps them
 * independent of the engine's own arithmetic and tables.
 */
#include <gtest/gtest.h>

#include "details/bent/bent_layout.h"
#include "details/bent/bent_solver.h"
#include "solve_fixture.h"
#include "details/bent/length_query.h"

using namespace vek;
using namespace vek::test;

namespace {

// Span and support numbers count from 1, and 0 leaves that group at its defaults, in which case
// the matching text is ignored. A beam of n spans has n + 1 supports, so defaultsWith(6, 0, "", 7,
// "52") widens the outermost right support.
BeamTexts defaultsWith(int n, int span, const char* spanText, int support = 0, const char* supportText = "")
{
    BeamTexts t = BeamTexts::defaults(n);
    if (span) t.spans[static_cast<std::size_t>(span - 1)] = spanText;
    if (support) t.supports[static_cast<std::size_t>(support - 1)] = supportText;
    return t;
}

// Takes the texts by value, so the caller's set keeps its depth and the call can wrap another
// builder inside a table row.
BeamTexts withDepth(BeamTexts t, const char* depth)
{
    t.depth = depth;
    return t;
}

// Where each part of a bent-bar drawing stands in the display list.
struct Index {
    int n;
    // The supports and captions come first: one stroke for each of the two outer faces, two
    // strokes at both inner faces of a bay, and one caption per bay. That is 2 + 4n + n entries,
    // or 12 for two spans, so the first bottom bar is entry 12.
    std::size_t base() const { return static_cast<std::size_t>(2 + 5 * n); }
    // Parts are grouped by kind and then by bay, not bay by bay. Each line is followed directly by
    // its label, hence a step of 2 per bay here.
    std::size_t bottomBar(int k) const { return base() + 2 * static_cast<std::size_t>(k - 1); }
    std::size_t bottomRun(int k) const { return base() + static_cast<std::size_t>(2 * n + 2 * (k - 1)); }
    // Top runs and legs take four entries per bay: left line, left label, right line, right label.
    // A right-hand line is therefore at offset 2 and its label at offset 3.
    std::size_t topRuns(int k) const { return base() + static_cast<std::size_t>(4 * n + 4 * (k - 1)); }
    std::size_t legs(int k) const { return base() + static_cast<std::size_t>(8 * n + 4 * (k - 1)); }
    // The blocks before the hooks take 2n + 2n + 4n + 4n entries. Only one hook group of four
    // entries exists whatever the span count, because only the two beam ends carry hooks.
    std::size_t hooks() const { return base() + static_cast<std::size_t>(12 * n); }
    std::size_t topBar(int k) const { return hooks() + 4 + 2 * static_cast<std::size_t>(k - 1); }
    // Adds up to 19n + 6, for example 25 entries for one span. A new primitive anywhere in the
    // drawing shifts the offsets after it and must be reflected here.
    std::size_t size() const { return hooks() + 4 + 2 * static_cast<std::size_t>(n); }
};

}  // namespace

TEST(BendGeometry, SwitchesTo60DegreesAboveADepthOf60)
{
    // Up to 60 the expected values fit a 45 degree bend: 60 - 5 = 55 for r, 1.5 * 55 = 82.5 for m,
    // and 55 * 1.414 = 77.8, giving a leg of 78. At 61 the height is 56, so r is 56 / 1.732 cut to
    // 32, m is 32 + 28 = 60 and the leg is 65. A depth of 5 leaves no height to bend through.
    const struct {
        std::int32_t depth;
        double r, m, leg;
    } cases[] = {{60, 55, 82.5, 78}, {61, 32, 60, 65}, {70, 37, 69.5, 75}, {5, 0, 0, 0}};
    for (const auto& c : cases) {
        const BendGeometry g = bendGeometry(c.depth);
        EXPECT_EQ(g.r, c.r) << c.depth;
        EXPECT_EQ(g.m, c.m) << c.depth;
        EXPECT_EQ(g.inclinedLeg, c.leg) << c.depth;
    }
    // The run keeps its fraction, about 32.33, while r holds the whole number 32; the two are not
    // interchangeable.
    EXPECT_DOUBLE_EQ(bendGeometry(61).run, 56 / 1.732);
}

TEST(BendGeometry, TypedDepthIsRoundedToTheEvenWholeCentimetreFirst)
{
    // Halves go to the even neighbour, so 60.5 becomes 60 and 61.5 becomes 62. Rounding happens
    // before the angle is chosen: 60.5 still gets the 45 degree leg of 78, while 60.6 becomes 61
    // and gets the 60 degree leg of 65.
    const struct {
        const char* depth;
        std::int32_t beamDepth;
        std::int32_t leg;
    } cases[] = {{"60.5", 60, 78}, {"61.5", 62, 66}, {"60.4", 60, 78}, {"60.6", 61, 65}};
    for (const auto& c : cases) {
        const Solution s = solved(withDepth(BeamTexts::defaults(1), c.depth), 4);
        ASSERT_TRUE(s.bent);
        EXPECT_EQ(s.bent->beamDepth, c.beamDepth) << c.depth;
        EXPECT_EQ(s.bent->inclinedLeg, c.leg) << c.depth;
    }
}

namespace {

// One bay of one solved beam. The record lists left top run, right top run and bottom run, first
// as real lengths and then in the same order as cut lengths; bay counts from 1.
struct RecordCase {
    const char* name;
    BeamTexts texts;
    int detail;
    int bay;
    BayBentBar record;
    std::int32_t totalReal, totalCut;
};

}  // namespace

TEST(BentBars, RecordsAndTotals)
{
    // Unequal spans and supports make each bay's result different, so a mix-up between
    // neighbouring bays or between left and right shows. Its depth of 70 also brings in the 60
    // degree geometry.
    const BeamTexts four = beam({300, 500, 450, 350}, {30, 40, 40, 40, 30}, 80, 70);
    // For one default span, the hook stands at 5 and the leg's upper end at 50 + 82.5 - 55 = 77.5,
    // leaving 72.5, recorded as the even 72. The bottom run is 400 - 2 * 82.5 = 235. In these rows
    // the cut length of a top run ending at a hook goes down to a multiple of 5 (72 to 70), while
    // one passing over an inner support goes up (228 to 230).
    const RecordCase cases[] = {
        {"one span", BeamTexts::defaults(1), 4, 1, {72, 72, 235, 70, 70, 235}, 635, 631},
        {"one span, detail 6 the same", BeamTexts::defaults(1), 6, 1, {72, 72, 235, 70, 70, 235}, 635, 631},
        {"one span of 700", defaultsWith(1, 1, "700"), 4, 1, {90, 90, 500, 90, 90, 500}, 936, 936},
        {"one span, depth 70", withDepth(BeamTexts::defaults(1), "70"), 4, 1, {78, 78, 261, 75, 75, 260}, 687, 680},
        {"one span of 100 bends past itself", defaultsWith(1, 1, "100"), 4, 1, {72, 72, -65, 70, 70, -65}, 335, 331},
        {"two spans", BeamTexts::defaults(2), 4, 1, {72, 228, 235, 70, 230, 235}, 741, 741},
        {"two spans mirror", BeamTexts::defaults(2), 4, 2, {228, 72, 235, 230, 70, 235}, 741, 741},
        {"two spans, detail 5", BeamTexts::defaults(2), 5, 1, {72, 211, 235, 70, 215, 235}, 724, 726},
        {"two spans, detail 6", BeamTexts::defaults(2), 6, 2, {178, 72, 235, 180, 70, 235}, 691, 691},
        {"three spans, inner bay", BeamTexts::defaults(3), 4, 2, {228, 228, 235, 230, 230, 235}, 847, 851},
        {"three spans, end bay", BeamTexts::defaults(3), 4, 3, {228, 72, 235, 230, 70, 235}, 741, 741},
        {"four spans, bay 1", four, 5, 1, {58, 239, 161, 55, 240, 160}, 668, 665},
        {"four spans, bay 2", four, 5, 2, {270, 270, 300, 270, 270, 300}, 990, 990},
        {"four spans, bay 4", four, 5, 4, {223, 58, 210, 225, 55, 210}, 701, 700},
        {"five spans, inner bay", BeamTexts::defaults(5), 4, 4, {228, 228, 235, 230, 230, 235}, 847, 851},
        {"six spans, last bay", BeamTexts::defaults(6), 4, 6, {228, 72, 235, 230, 70, 235}, 741, 741},
        {"six spans, detail 5", BeamTexts::defaults(6), 5, 3, {211, 211, 235, 215, 215, 235}, 813, 821},
        {"six spans, depth 61", withDepth(BeamTexts::defaults(6), "61"), 4, 1, {73, 248, 260, 70, 250, 260}, 762, 761},
        {"seven spans, inner bay", BeamTexts::defaults(7), 4, 6, {228, 228, 235, 230, 230, 235}, 847, 851},
        {"seven spans, detail 5", BeamTexts::defaults(7), 5, 7, {211, 72, 235, 215, 70, 235}, 724, 726},
        {"seven spans, long last span", defaultsWith(7, 7, "700"), 4, 7, {360, 90, 460, 360, 90, 460}, 1116, 1116},
        {"seven spans, long last span, bay 6",
         defaultsWith(7, 7, "700"),
         4,
         6,
         {228, 302, 235, 230, 305, 235},
         921,
         926},
        {"seven spans, depth 61",
         withDepth(BeamTexts::defaults(7), "61"),
         4,
         7,
         {248, 73, 260, 250, 70, 260},
         762,
         761},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Solution s = solved(c.texts, c.detail);
        // The assertions stop the test here, since the lines below dereference the bent result and
        // index its bays.
        ASSERT_TRUE(s.bent);
        ASSERT_EQ(s.bent->bays.size(), c.texts.spans.size());
        const BayBentBar& r = s.bent->bays[static_cast<std::size_t>(c.bay - 1)];
        EXPECT_EQ(r, c.record) << r.leftTopReal << ' ' << r.rightTopReal << ' ' << r.bottomReal << ' '
                               << r.leftTopRounded << ' ' << r.rightTopRounded << ' ' << r.bottomRounded;
        // A total is both top runs, the bottom run, two legs, and one hook for each beam end the
        // bay touches. One default span gives 72 + 72 + 235 + 2 * 78 + 2 * 50 = 635. Bay 1 of two
        // spans has a single hook, 72 + 228 + 235 + 156 + 50 = 741, and an inner bay has none,
        // which gives 847.
        EXPECT_EQ(bentBarTotal(*s.bent, c.bay, true), c.totalReal);
        EXPECT_EQ(bentBarTotal(*s.bent, c.bay, false), c.totalCut);
    }
}

TEST(BentBars, StraightBars)
{
    // With detail 5, a straight top bar loses a third of the longer adjoining span at each inner
    // support and gains the overlap of 80 there. Bay 2 of the four spans is 500 - 500/3 - 500/3 +
    // 160 = 326.67, cut at 330. Cut lengths go up to a multiple of 5 except in the single span,
    // where both ends are beam ends and 493 is cut at 490.
    const struct {
        const char* name;
        BeamTexts texts;
        int detail;
        std::vector<double> bottom, bottomCut, top, topCut;
    } cases[] = {
        {"one span", BeamTexts::defaults(1), 4, {490}, {490}, {490}, {490}},
        {"one span cut down", defaultsWith(1, 1, "403"), 4, {493}, {490}, {493}, {490}},
        {"three spans", BeamTexts::defaults(3), 4, {510, 520, 510}, {510, 520, 510}, {395, 300, 395}, {395, 300, 395}},
        {"four spans, detail 5",
         beam({300, 500, 450, 350}, {30, 40, 40, 40, 30}, 80, 70),
         5,
         {380, 600, 550, 430},
         {380, 600, 550, 430},
         {30 + 300 - 5 - 500.0 / 3 + 80, 500 - 500.0 / 3 - 500.0 / 3 + 160, 450 - 500.0 / 3 - 150 + 160,
          350 + 30 - 5 - 150 + 80},
         {240, 330, 295, 305}},
        {"six spans, wider last support",
         defaultsWith(6, 0, "", 7, "52"),
         4,
         {510, 520, 520, 520, 520, 512},
         {510, 520, 520, 520, 520, 515},
         {395, 300, 300, 300, 300, 397},
         {395, 300, 300, 300, 300, 400}},
        {"seven spans, wider support 7",
         defaultsWith(7, 0, "", 7, "52"),
         4,
         {510, 520, 520, 520, 520, 522, 512},
         {510, 520, 520, 520, 520, 525, 515},
         {395, 300, 300, 300, 300, 300, 395},
         {395, 300, 300, 300, 300, 300, 395}},
        {"seven spans, long last span",
         defaultsWith(7, 7, "700"),
         4,
         {510, 520, 520, 520, 520, 520, 810},
         {510, 520, 520, 520, 520, 520, 810},
         {395, 300, 300, 300, 300, 225, 620},
         {395, 300, 300, 300, 300, 225, 620}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Solution s = solved(c.texts, c.detail);
        const int n = static_cast<int>(c.bottom.size());
        // Each bay contributes one bottom and one top bar.
        ASSERT_EQ(s.bars.size(), static_cast<std::size_t>(2 * n));
        for (int k = 1; k <= n; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            // Real lengths may hold thirds and need a tolerance; cut lengths are multiples of 5
            // and are compared exactly.
            EXPECT_NEAR(bar(s, BarKind::bottomBar, k).real, c.bottom[i], 1e-9) << k;
            EXPECT_EQ(bar(s, BarKind::bottomBar, k).cut, c.bottomCut[i]) << k;
            EXPECT_NEAR(bar(s, BarKind::spanTopBar, k).real, c.top[i], 1e-9) << k;
            EXPECT_EQ(bar(s, BarKind::spanTopBar, k).cut, c.topCut[i]) << k;
        }
    }
}

// The drawing of each span count follows its own row: hooks, leg label factor,
// where the last bay's right top run is labelled, bay colours.
namespace {

// The heights of each bay's bars and labels (fractions of the elevation scale)
// as the bent-bar layout tables give them, written out here so that a mistyped
// height in the engine's own table shows.
struct BayHeights {
    // Each Level pairs a bar's height with that of its label.
    Level bottomBar, bottomRun, topRuns;
    double leftLeg, rightLeg;
    Level topBar;
};

// From four spans on, the bays repeat four rows; bay 7 of seven spans has its
// right leg label higher.
constexpr BayHeights kA{{0.3, 0.275}, {0.27, 0.245}, {0.17, 0.145}, 0.21, 0.21, {0.16, 0.135}};
// Bottom bars alternate between 0.3 and 0.31 from bay to bay, which keeps overlapping neighbours
// on separate lines.
constexpr BayHeights kB{{0.31, 0.285}, {0.28, 0.255}, {0.18, 0.155}, 0.22, 0.22, {0.155, 0.13}};
constexpr BayHeights kC{{0.3, 0.275}, {0.265, 0.24}, {0.165, 0.14}, 0.21, 0.21, {0.16, 0.135}};
constexpr BayHeights kD{{0.31, 0.285}, {0.275, 0.25}, {0.175, 0.15}, 0.22, 0.22, {0.155, 0.13}};
// Differs from kC only in the right leg label, 0.22 instead of 0.21.
constexpr BayHeights kC7{{0.3, 0.275}, {0.265, 0.24}, {0.165, 0.14}, 0.21, 0.22, {0.16, 0.135}};

// Indexed by span count minus 1, then by bay minus 1. Beams of one to three spans have rows of
// their own.
const std::vector<BayHeights> kBayHeights[7] = {
    {{{0.31, 0.285}, {0.27, 0.24}, {0.18, 0.15}, 0.225, 0.225, {0.16, 0.13}}},
    {{{0.31, 0.285}, {0.28, 0.25}, {0.2, 0.17}, 0.23, 0.23, {0.17, 0.14}},
     {{0.3, 0.275}, {0.27, 0.23}, {0.19, 0.165}, 0.21, 0.21, {0.165, 0.14}}},
    {{{0.3, 0.27}, {0.27, 0.24}, {0.17, 0.145}, 0.21, 0.21, {0.16, 0.135}},
     {{0.31, 0.285}, {0.28, 0.255}, {0.18, 0.155}, 0.22, 0.22, {0.155, 0.13}},
     {{0.3, 0.27}, {0.265, 0.24}, {0.165, 0.14}, 0.21, 0.21, {0.16, 0.135}}},
    {kA, kB, kC, kD},
    {kA, kB, kC, kD, kA},
    {kA, kB, kC, kD, kA, kB},
    {kA, kB, kC, kD, kA, kB, kC7},
};

}  // namespace

TEST(BentBars, LayoutOfEverySpanCount)
{
    // One row per span count, in order from 1 to 7. Hook heights are fractions of the elevation
    // scale, while the label offsets are in beam units, measured from the left and right beam
    // ends.
    const struct {
        double legFactor;
        bool lastRunFromEnd;
        double leftHookFrom, leftHookTo, rightHookFrom, rightHookTo;
        Colour rightHookColour;
        double leftLabelX, rightLabelFromT;
    } rows[] = {
        {0.4, true, 0.18, 0.27, 0.18, 0.27, Colour::darkBlue, 5, -5},
        {0.45, true, 0.2, 0.28, 0.19, 0.27, Colour::lightBlue, 5, -5},
        {0.5, true, 0.17, 0.27, 0.165, 0.265, Colour::darkBlue, 5, -5},
        {0.5, false, 0.17, 0.27, 0.175, 0.27, Colour::lightBlue, 5, -5},
        {0.5, false, 0.17, 0.27, 0.17, 0.27, Colour::darkBlue, 5, -5},
        {0.5, false, 0.17, 0.27, 0.18, 0.28, Colour::lightBlue, 5, -5},
        {0.5, false, 0.17, 0.27, 0.165, 0.27, Colour::darkBlue, -5, 0},
    };
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(std::to_string(n) + " spans");
        const auto& row = rows[n - 1];
        const Solution s = solved(BeamTexts::defaults(n), 4);
        const Index at{n};
        ASSERT_EQ(s.drawing.size(), at.size());
        const double S = s.elevationScale;
        const double X0 = 0.05 * S;
        const double T = s.totalLength;
        const BentLayout& lay = bentLayout(n);

        // Hooks: line, label, line, label.
        const Primitive* h = &s.drawing[at.hooks()];
        // Positions are compared exactly, so the expected sums keep their grouping, such as X0 +
        // (T - 5); regrouping can change the last bit of a double.
        EXPECT_EQ(h[0].x1, X0 + 5);
        EXPECT_EQ(h[0].y1, row.leftHookFrom * S);
        EXPECT_EQ(h[0].y2, row.leftHookTo * S);
        EXPECT_EQ(h[0].colour, Colour::darkBlue);
        EXPECT_EQ(h[1].x1, X0 + row.leftLabelX);
        EXPECT_EQ(h[1].y1, 0.215 * S);
        EXPECT_EQ(h[1].text, " 50 ");
        EXPECT_EQ(h[2].x1, X0 + (T - 5));
        EXPECT_EQ(h[2].y1, row.rightHookFrom * S);
        EXPECT_EQ(h[2].y2, row.rightHookTo * S);
        EXPECT_EQ(h[2].colour, row.rightHookColour);
        EXPECT_EQ(h[3].x1, X0 + (T + row.rightLabelFromT));
        EXPECT_EQ(h[3].colour, row.rightHookColour);

        // Every bend point lies m = 82.5 from its support face at the defaults; r = 55.
        const double P1 = 50 + 82.5;
        // A leg's line runs from its upper end, r before the bend point, to the bend point P1
        // itself. The label is set back from P1 by a fraction of r.
        const Primitive* legs = &s.drawing[at.legs(1)];
        EXPECT_EQ(legs[0].x1, X0 + (P1 - 55));
        EXPECT_EQ(legs[0].x2, X0 + P1);
        EXPECT_EQ(legs[1].x1, X0 + (P1 - row.legFactor * 55));
        EXPECT_EQ(legs[1].text, " 78 ");

        const Primitive* last = &s.drawing[at.topRuns(n)];
        const double Qn = T - 50 - 82.5;
        // Up to three spans the label is measured back from the right hook; from four on it is
        // measured forward from the upper end of the last leg. Both use the real run of 72,
        // although the printed label is the cut 70.
        const double wantX = row.lastRunFromEnd ? (T - 5) - 0.6 * 72 : (Qn + 55) + 0.45 * 72;
        EXPECT_EQ(last[3].x1, X0 + wantX);
        EXPECT_EQ(last[3].text, " 70 ");

        // Bay heights, written out, and colours.
        for (int k = 1; k <= n; ++k) {
            SCOPED_TRACE("bay " + std::to_string(k));
            const BentBayLayout& b = lay.bays[static_cast<std::size_t>(k - 1)];
            const BayHeights& want = kBayHeights[n - 1][k - 1];
            // Dividing by the scale gives back the table's fraction but may round, hence the
            // comparisons that allow a few units in the last place.
            const auto y = [&](std::size_t i) { return s.drawing[i].y1 / S; };
            EXPECT_DOUBLE_EQ(y(at.bottomBar(k)), want.bottomBar.bar);
            EXPECT_DOUBLE_EQ(y(at.bottomBar(k) + 1), want.bottomBar.label);
            EXPECT_DOUBLE_EQ(y(at.bottomRun(k)), want.bottomRun.bar);
            EXPECT_DOUBLE_EQ(y(at.bottomRun(k) + 1), want.bottomRun.label);
            // The left and right top runs of a bay share one height.
            for (std::size_t run : {at.topRuns(k), at.topRuns(k) + 2}) {
                EXPECT_DOUBLE_EQ(y(run), want.topRuns.bar);
                EXPECT_DOUBLE_EQ(y(run + 1), want.topRuns.label);
            }
            EXPECT_DOUBLE_EQ(y(at.legs(k) + 1), want.leftLeg);
            EXPECT_DOUBLE_EQ(y(at.legs(k) + 3), want.rightLeg);
            EXPECT_DOUBLE_EQ(y(at.topBar(k)), want.topBar.bar);
            EXPECT_DOUBLE_EQ(y(at.topBar(k) + 1), want.topBar.label);
            EXPECT_EQ(s.drawing[at.bottomBar(k)].colour, b.straightColour);
            EXPECT_EQ(s.drawing[at.topBar(k) + 1].colour, b.straightColour);
            EXPECT_EQ(s.drawing[at.legs(k)].colour, b.bentColour);
            // A single span tells its bent bar from its straight bars by colour; with more spans,
            // both take the colour of the bay.
            EXPECT_EQ(b.bentColour, n == 1 ? Colour::darkBlue : bayColour(k));
            EXPECT_EQ(b.straightColour, n == 1 ? Colour::lightBlue : bayColour(k));
        }
    }
}

TEST(BentBars, LabelsFollowTheLabelRuleButLegsAndHooksNever)
{
    // Zeros for span and support leave both groups at their defaults.
    const BeamTexts t = defaultsWith(2, 0, "", 0, "");
    const Index at{2};
    for (bool realLength : {false, true}) {
        const Solution s = solved(t, 5, realLength);
        EXPECT_EQ(s.drawing[at.topRuns(1) + 3].text, realLength ? " 211 " : " 215 ");
        EXPECT_EQ(s.drawing[at.topBar(1) + 1].text, realLength ? " 411 " : " 415 ");
        EXPECT_EQ(s.drawing[at.legs(2) + 1].text, " 78 ");
        EXPECT_EQ(s.drawing[at.hooks() + 3].text, " 50 ");
    }
}

TEST(BentBars, NegativeBottomRunIsDrawnAndLabelledAsComputed)
{
    // The bend points cross in a span of 100: P is at 50 + 82.5 = 132.5 and Q at 150 - 82.5 =
    // 67.5, so the run is Q - P = -65. It is neither clamped to zero nor turned round.
    const Solution s = solved(defaultsWith(1, 1, "100"), 4);
    const Index at{1};
    const Primitive& run = s.drawing[at.bottomRun(1)];
    EXPECT_GT(run.x1, run.x2) << "drawn from P to Q, right to left";
    EXPECT_EQ(s.drawing[at.bottomRun(1) + 1].text, "-65 ");
}

TEST(LengthQuery, OnlyExistingBays)
{
    const Solution s = solved(BeamTexts::defaults(3), 4);
    EXPECT_FALSE(bentBarTotal(*s.bent, 0, true));
    EXPECT_FALSE(bentBarTotal(*s.bent, 4, true));
    // A copy is altered because the solution itself is const. Two legs of 2,000,000,000 alone
    // exceed the 32-bit limit of 2,147,483,647, so the query must return no value instead of a
    // wrapped one.
    BentBars huge = *s.bent;
    huge.inclinedLeg = 2'000'000'000;
    EXPECT_FALSE(bentBarTotal(huge, 2, true)) << "a total past 32 bits is never shown";
}
