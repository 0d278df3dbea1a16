/*
 * Checks the parts of the drawing shared by the details: how lengths are printed, which length a
 * label shows, and the supports and bay captions at the head of the display list. The first two
 * are plain functions tested directly; the rest is read from the drawing of a solved beam.
 */
#include <gtest/gtest.h>

#include "solve_fixture.h"
#include "view/drawing.h"

using namespace vek;
using namespace vek::test;

TEST(Drawing, NumbersPrintWithABlankOrTheirSignBeforeAndABlankAfter)
{
    EXPECT_EQ(formatLength(455), " 455 ");
    EXPECT_EQ(formatLength(-85), "-85 ");
    EXPECT_EQ(formatLength(0), " 0 ");
}

TEST(Drawing, LabelRuleFloorsTheRealLengthOrShowsTheCut)
{
    // Flooring moves negative lengths away from zero, so -88.333 shows as -89.
    EXPECT_EQ(labelValue(452.5, 455, true), 452);
    EXPECT_EQ(labelValue(452.5, 455, false), 455);
    EXPECT_EQ(labelValue(-88.333, -85, true), -89) << "Int is floor, not truncation";
    EXPECT_EQ(labelValue(350, 350, true), labelValue(350, 350, false));
}

TEST(Drawing, SupportsAndBayCaptionsOfTheDefaultTwoSpanBeam)
{
    const Solution s = solved(BeamTexts::defaults(2), 1);
    EXPECT_EQ(s.elevationScale, 1045);
    const Drawing& d = s.drawing;
    ASSERT_GE(d.size(), 12u);

    // Full-height outer faces, short stroke pairs at every inner face.
    const double xs[] = {52.25, 102.25, 102.25, 502.25, 502.25, 552.25, 552.25, 952.25, 952.25, 1002.25};
    const double top[] = {104.5, 104.5, 365.75, 104.5, 365.75, 104.5, 365.75, 104.5, 365.75, 104.5};
    const double foot[] = {418, 156.75, 418, 156.75, 418, 156.75, 418, 156.75, 418, 418};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d[i].op, Primitive::Op::line);
        EXPECT_EQ(d[i].colour, Colour::supportGreen);
        EXPECT_EQ(d[i].x1, xs[i]);
        EXPECT_EQ(d[i].x2, xs[i]);
        EXPECT_EQ(d[i].y1, top[i]);
        EXPECT_EQ(d[i].y2, foot[i]);
    }
    EXPECT_EQ(d[10].text, "Bay 1");
    EXPECT_EQ(d[10].x1, 282.25);
    EXPECT_EQ(d[11].text, "Bay 2");
    EXPECT_EQ(d[11].x1, 732.25);
    for (int i : {10, 11}) {
        EXPECT_EQ(d[i].y1, 365.75);
        EXPECT_EQ(d[i].size, 12);
        EXPECT_TRUE(d[i].bold);
        EXPECT_EQ(d[i].colour, Colour::bayCyan);
    }
    EXPECT_EQ(solved(BeamTexts::defaults(2), 4).drawing[10].colour, Colour::bayMagenta);
}

TEST(Drawing, OneCaptionPerBay)
{
    for (int n = 1; n <= 7; ++n) {
        const Solution s = solved(BeamTexts::defaults(n), 1);
        int captions = 0;
        // Captions are recognised by text size alone, so another primitive of that size would be
        // counted too.
        for (const Primitive& p : s.drawing) captions += p.size == kBayCaptionSize;
        EXPECT_EQ(captions, n);
    }
}
