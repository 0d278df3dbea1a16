/*
 * Checks how the canvas turns a beam's total length and a zoom factor into a surface width, a
 * scroll range and a left position. Settings such as the zoom or a requested fit take effect on
 * the width at the next prepare(), so the tests call it after changing them. Scrolling and
 * dragging then move the left position between 0 and the rest width of 14350 minus the surface
 * width.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "view/canvas.h"

using namespace vek;

TEST(Canvas, WidthAndScrollRangeOfTheDefaultBeams)
{
    // Beyond a total of 1600 the width is length times zoom, but at least 14350. The range is the
    // excess over 14350, then a twentieth and a tenth of it: 1850 * 9 = 16650 gives 2300, 115 and
    // 230. No range exists when the excess is too large, as with 55200.
    const struct {
        double totalLength;
        double zoom;
        float width;
        std::optional<ScrollRange> range;
    } cases[] = {
        {1400, 9, 14350, kRestScroll},  // three spans: at most 16 m stays at the rest width
        {1600, 12, 14350, kRestScroll},
        {1850, 9, 16650, ScrollRange{2300, 115, 230}},      // four spans
        {3200, 9, 28800, ScrollRange{14450, 722, 1445}},    // seven spans: 722.5 goes to the even 722
        {1601, 1, 14350, kRestScroll},                      // never narrower than the band
        {4600, 12, 55200, std::nullopt},                    // seven spans of 600: past the scroll bar's reach
        {4600, 10, 46000, ScrollRange{31650, 1582, 3165}},  // 1582.5 to the even 1582
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.setZoom(c.zoom);
        canvas.prepare(c.totalLength);
        EXPECT_EQ(canvas.width(), c.width) << c.totalLength;
        EXPECT_EQ(canvas.scrollLimits(), c.range) << c.totalLength;
        EXPECT_DOUBLE_EQ(canvas.scale(), 1.1 * c.totalLength);
    }
}

TEST(Canvas, FitZoomInAndZoomOut)
{
    Canvas c;
    c.prepare(3200);
    c.scrollTo(5000);
    // The request waits for the next prepare(), which also brings the left position back to 0.
    c.requestFit();
    c.prepare(3200);
    EXPECT_EQ(c.width(), 14350);
    EXPECT_EQ(c.left(), 0);
    EXPECT_EQ(c.zoom(), 5);
    EXPECT_FALSE(c.fitOnNextSolve()) << "a fit is used once";
    EXPECT_EQ(c.scrollLimits(), kRestScroll);

    EXPECT_FALSE(c.zoomIn()) << "nothing to zoom in at the rest width";
    // zoomOut() raises the zoom number and zoomIn() lowers it, with 12 as the upper limit; the
    // return value tells whether anything changed.
    EXPECT_TRUE(c.zoomOut());
    c.prepare(3200);
    EXPECT_EQ(c.zoom(), 6);
    EXPECT_EQ(c.width(), 19200);
    EXPECT_TRUE(c.zoomIn());
    EXPECT_EQ(c.zoom(), 5);

    c.setZoom(11);
    EXPECT_TRUE(c.zoomOut());
    EXPECT_EQ(c.zoom(), 12);
    EXPECT_FALSE(c.zoomOut());
    EXPECT_EQ(c.zoom(), 12);
}

TEST(Canvas, RealLengthFitsOnlyAtTheRestWidth)
{
    Canvas c;
    c.prepare(3200);
    c.fitIfAtRest();
    EXPECT_FALSE(c.fitOnNextSolve());
    c.prepare(1400);
    c.fitIfAtRest();
    EXPECT_TRUE(c.fitOnNextSolve());
}

TEST(Canvas, ANarrowerSurfaceKeepsItsPositionInsideTheBand)
{
    Canvas c;
    c.prepare(3200);
    c.scrollTo(14450);
    EXPECT_EQ(c.left(), -14450);
    // The scroll value is the left position with its sign reversed.
    c.prepare(1850);  // 16650 wide: the left position can go no further than -2300
    EXPECT_EQ(c.left(), -2300);
    EXPECT_EQ(c.scrollValue(), 2300);
}

TEST(Canvas, DragFollowsThePointerAndStopsAtEitherEnd)
{
    Canvas c;
    c.prepare(1400);
    c.press(1000);
    c.move(1500);
    EXPECT_EQ(c.left(), 0);
    EXPECT_FALSE(c.dragging()) << "a surface at the rest width ends the drag at the first move";

    c.prepare(3200);  // 28800 wide
    c.press(9000);
    c.move(8000);
    // Two moves in a row show that each step counts once: adding the whole distance from the press
    // each time would give -3000.
    c.move(7000);
    EXPECT_EQ(c.left(), -2000) << "the surface moves exactly as far as the pointer";
    EXPECT_EQ(c.scrollValue(), 2000);
    EXPECT_TRUE(c.dragging());
    c.move(-90000);
    EXPECT_EQ(c.left(), 14350 - 28800);
    EXPECT_FALSE(c.dragging());
    c.move(0);
    EXPECT_EQ(c.left(), 14350 - 28800) << "moves after the drag ended change nothing";
    c.press(0);
    c.move(99999);
    EXPECT_EQ(c.left(), 0);
}

TEST(Canvas, MapsUserUnitsIntoTheBand)
{
    Canvas c;
    c.prepare(3200);  // S = 3520, W = 28800
    c.scrollTo(1000);
    EXPECT_DOUBLE_EQ(c.toX(0), -1000);
    // User units are scaled by W / S before the left position is added, so the far edge S lands at
    // 28800 - 1000.
    EXPECT_DOUBLE_EQ(c.toX(3520), 28800 - 1000);
    EXPECT_DOUBLE_EQ(c.toY(1760), 4395);
}

TEST(Canvas, AbsurdZoomKeepsTheWidthFinite)
{
    Canvas c;
    c.setZoom(1e300);
    // The product 1e310 is past the range of a double, so an unbounded width would become
    // infinite.
    c.prepare(1e10);
    EXPECT_TRUE(std::isfinite(c.width()));
    EXPECT_TRUE(std::isfinite(c.left()));
    EXPECT_FALSE(c.scrollLimits());
}
