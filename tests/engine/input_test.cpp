/*
 * Pins down how a beam's typed texts become numbers and what happens to those numbers next. The
 * first tests read single texts through textValue; later ones take whole BeamTexts through the
 * completeness check, the support faces and the list of doubtful readings. The rounding tests need
 * no beam and feed plain doubles. The tests share no state, and most are tables compared by exact
 * equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "input/beam_input.h"
#include "input/rounding.h"

using namespace vek;

// One typed text and the double it must read as, compared without tolerance.
struct TextCase {
    const char* text;
    double value;
};

// Blanks, tabs and line feeds are skipped even inside a number, so "- 4\t0\n0" reads -400. Reading
// stops at the first character that cannot continue the number: "1,5" gives 1 and "1.2.3" gives
// 1.2. An exponent without digits is dropped, so "12e+" is 12. The &H and &O prefixes count only
// at the start, which is why "1&H10" is 1.
TEST(TextValue, ReadsTheLeadingNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    const TextCase cases[] = {
        {"400", 400},
        {"4 00", 400},
        {"400cm", 400},
        {"400.0", 400},
        {"1,5", 1},
        {"1,000", 1},
        {"abc", 0},
        {"", 0},
        {" ", 0},
        {"-400", -400},
        {"+12", 12},
        {"- 4\t0\n0", -400},
        {"1e3", 1000},
        {"1E3", 1000},
        {"1d3", 1000},
        {"2.5D-1", 0.25},
        {"12e", 12},
        {"12e+", 12},
        {"12e-x", 12},
        {"1e 3", 1000},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"--5", 0},
        {"-", 0},
        {".", 0},
        {"&H10", 16},
        {"&h1f", 31},
        {"&O17", 15},
        {"&HFFFF", 65535},
        {"&H", 0},
        {"&Hxyz", 0},
        {" &H 10", 16},
        {"1&H10", 1},
        {"&X10", 0},
        {"1e999", inf},
        {"-1e999", -inf},
        {"1e-999", 0},
        {"0.0000001e-400", 0},
        {"400.0000001", 400.0000001},
    };
    // Exact equality also works for the overflow rows, because infinity equals itself.
    for (const auto& c : cases) EXPECT_EQ(textValue(c.text), c.value) << '"' << c.text << '"';
}

// 400 nines, and 300 hex digits F (about 10 to the 361st), both pass the largest double, near
// 1.8e308. The result has to be infinity, not a wrapped or cut-off value.
TEST(TextValue, AHugeDigitStringReadsAsInfinity)
{
    EXPECT_EQ(textValue(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(textValue("&H" + std::string(300, 'F')), std::numeric_limits<double>::infinity());
}

TEST(Completeness, OnlyTheEmptyTextIsEmpty)
{
    BeamTexts t = BeamTexts::defaults(3);
    EXPECT_TRUE(isComplete(t, Family::straight));
    EXPECT_TRUE(isComplete(t, Family::bent));

    t.spans[1] = " ";  // a blank reads as 0 but is not empty
    EXPECT_TRUE(isComplete(t, Family::straight));
    t.spans[1] = "";
    EXPECT_FALSE(isComplete(t, Family::straight));

    t = BeamTexts::defaults(3);
    t.depth = "";  // the straight-bar details never read the depth
    EXPECT_TRUE(isComplete(t, Family::straight));
    EXPECT_FALSE(isComplete(t, Family::bent));

    t = BeamTexts::defaults(3);
    // Three spans stand on four supports, so index 3 is the last one; a check that stopped at the
    // span count would miss it.
    t.supports[3] = "";
    EXPECT_FALSE(isComplete(t, Family::straight));
    t = BeamTexts::defaults(3);
    t.splice = "";
    EXPECT_FALSE(isComplete(t, Family::bent));
}

// Positions run from the beam's left end, adding support widths and spans in turn: 50, then 50 +
// 400 = 450, then 500, 900 and 950. Support numbers start at 1.
TEST(Faces, AccumulateLeftToRight)
{
    const BeamInput beam = readBeamInput(BeamTexts::defaults(2), Family::straight);
    const Faces f(beam);
    EXPECT_EQ(f.leftFace(1), 0);
    EXPECT_EQ(f.rightFace(1), 50);
    EXPECT_EQ(f.leftFace(2), 450);
    EXPECT_EQ(f.rightFace(2), 500);
    EXPECT_EQ(f.leftFace(3), 900);
    EXPECT_EQ(f.totalLength(), 950);
    EXPECT_EQ(beam.depth, 0) << "the straight-bar family does not read the depth";
}

// An input with its expected results upwards and downwards. The half-to-even test reuses it and
// leaves down at an unread 0.
struct RoundCase {
    double x, up, down;
};

// Up means towards plus infinity, also below zero: -12 goes up to -10 and down to -15. There is no
// tolerance, so 400.0000001 already moves up to 405.
TEST(Rounding, MultiplesOfFiveStayOthersMoveToTheNextMultiple)
{
    const RoundCase cases[] = {
        {400, 400, 400},   {401, 405, 400},         {404.9, 405, 400}, {405, 405, 405},
        {-3, 0, -5},       {-12, -10, -15},         {-10, -10, -10},   {316.6666666666667, 320, 315},
        {152.5, 155, 150}, {400.0000001, 405, 400}, {0, 0, 0},         {-0.0001, 0, -5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundUp5(c.x), c.up) << c.x;
        EXPECT_EQ(RoundDown5(c.x), c.down) << c.x;
    }
}

// Ties go to the even neighbour, 72.5 to 72 but 227.5 to 228; a value off the tie, such as 77.78,
// goes to the nearest.
TEST(Rounding, WholeCentimetresTakeHalvesToTheEvenNeighbour)
{
    const RoundCase cases[] = {{72.5, 72, 0}, {227.5, 228, 0}, {177.5, 178, 0}, {57.5, 58, 0},
                               {60.5, 60, 0}, {61.5, 62, 0},   {-2.5, -2, 0},   {77.78, 78, 0}};
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.x), c.up) << c.x;
}

// A double holds these limits and their neighbours exactly, so the test can probe one step past
// either end. NaN must be refused too.
TEST(Rounding, Int32RangeIsInclusive)
{
    EXPECT_TRUE(fitsInt32(2147483647.0));
    EXPECT_TRUE(fitsInt32(-2147483648.0));
    EXPECT_FALSE(fitsInt32(2147483648.0));
    EXPECT_FALSE(fitsInt32(-2147483649.0));
    EXPECT_FALSE(fitsInt32(std::nan("")));
}

// Plain is stricter than readable: textValue takes "1d3" as 1000 and "&H10" as 16, yet both count
// as not plain. Blanks within a number are accepted.
TEST(Readings, OnlyATextThatIsNotAPlainNumberIsReported)
{
    struct Case {
        const char* text;
        bool plain;
    };
    const Case cases[] = {
        {"12,5", false},  {"400cm", false}, {" 4 00 ", true}, {"&H10", false},  {"1e3", true},  {"abc", false},
        {"-0", true},     {"", false},      {"+.5", true},    {"5.", true},     {"1e", false},  {"1d3", false},
        {"1.2.3", false}, {"E3", false},    {"-", false},     {"2.5E-1", true}, {"1e+", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPlainNumber(c.text), c.plain) << '"' << c.text << '"';

    BeamTexts t = BeamTexts::defaults(2);
    t.spans = {"12,5", " 4 00 "};
    t.supports = {"50", "&H10", "\t"};  // blanks alone read 0 without a word
    t.splice = "abc";
    t.depth = "400cm";
    // Whole vectors are compared, so order matters: spans, supports, splice, then depth. Names
    // count from 1, hence X2 for supports[1], and each entry carries the value that was read.
    const std::vector<Reading> straight = {{"L1", "12,5", 12}, {"X2", "&H10", 16}, {"splice", "abc", 0}};
    EXPECT_EQ(unplainReadings(t, Family::straight), straight) << "the straight-bar details never read the depth";
    std::vector<Reading> bent = straight;
    bent.push_back({"depth", "400cm", 400});
    EXPECT_EQ(unplainReadings(t, Family::bent), bent);
    EXPECT_TRUE(unplainReadings(BeamTexts::defaults(7), Family::bent).empty());
}
