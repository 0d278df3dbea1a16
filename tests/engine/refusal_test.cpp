/*
 * Checks which beam inputs the solver turns down, with which refusal, and how that refusal is
 * worded. Beams start from the default texts with one or two boxes changed, go through solveBeam,
 * and are judged by the refusal or by the solution. The wording tests call refusalMessage
 * directly. They share the installed translator, so the test that sets one takes it away again, or
 * later comparisons with English text would fail.
 */
#include <gtest/gtest.h>

#include "files/say.h"
#include "solve_fixture.h"

using namespace vek;
using namespace vek::test;

namespace {

// Starts from fresh defaults for n spans, so a refusal comes from the edit alone. An edit may
// index only spans below n: spans[2] needs n = 3.
BeamTexts edited(int n, void (*edit)(BeamTexts&))
{
    BeamTexts t = BeamTexts::defaults(n);
    edit(t);
    return t;
}

}  // namespace

TEST(Refusals, BadBeamsAreRefusedWithTheirReasonAndNothingDrawn)
{
    // The 32-bit limit is the signed one, 2147483647. A depth of 3e9 is past it by itself, while
    // 2e9 is below it and is refused only for a length worked out from it.
    const struct {
        const char* name;
        BeamTexts texts;
        int detail;
        Refusal refusal;
    } cases[] = {
        {"empty span", edited(3, [](BeamTexts& t) { t.spans[2] = ""; }), 1, Refusal::emptyBox},
        {"empty depth, bent", edited(3, [](BeamTexts& t) { t.depth = ""; }), 6, Refusal::emptyBox},
        {"infinite span", edited(2, [](BeamTexts& t) { t.spans[0] = "1e999"; }), 2, Refusal::notFinite},
        {"infinite depth", edited(2, [](BeamTexts& t) { t.depth = "1e999"; }), 4, Refusal::notFinite},
        {"infinite splice", edited(1, [](BeamTexts& t) { t.splice = "-1e999"; }), 1, Refusal::notFinite},
        {"total overflows",
         edited(2,
                [](BeamTexts& t) {
                    // Each span is finite, but their sum, 2e308, is more than a double can hold
                    // (about 1.8e308).
                    t.spans = {"1e308", "1e308"};
                }),
         1, Refusal::notFinite},
        {"computed length overflows", edited(3, [](BeamTexts& t) { t.splice = "1.7e308"; }), 1, Refusal::notFinite},
        {"zero total",
         edited(1,
                [](BeamTexts& t) {
                    t.spans = {"0"};
                    // Text that is no number is not refused as such here: the expected reason is
                    // the total length.
                    t.supports = {"0", "abc"};
                }),
         1, Refusal::notPositiveLength},
        {"negative total", edited(2, [](BeamTexts& t) { t.spans[1] = "-1000"; }), 5, Refusal::notPositiveLength},
        {"depth past 32 bits", edited(2, [](BeamTexts& t) { t.depth = "3e9"; }), 4, Refusal::outOfRange},
        {"inclined leg past 32 bits", edited(2, [](BeamTexts& t) { t.depth = "2e9"; }), 4, Refusal::outOfRange},
        {"straight bar past 32 bits", edited(2, [](BeamTexts& t) { t.spans[0] = "3e9"; }), 1, Refusal::outOfRange},
        {"bent total past 32 bits", edited(1, [](BeamTexts& t) { t.spans[0] = "2.5e9"; }), 4, Refusal::outOfRange},
    };
    for (const auto& c : cases) {
        const SolveResult r = solveBeam(c.texts, c.detail, false);
        EXPECT_EQ(r.refusal, c.refusal) << c.name;
        EXPECT_FALSE(r.solution) << c.name;
        EXPECT_FALSE(refusalMessage(c.refusal).empty());
    }
}

// The same depths that stop the bent details 4 and 6 above must not matter to detail 3.
TEST(Refusals, StraightDetailsIgnoreAnyDepth)
{
    for (const char* depth : {"", "1e999", "3e9", "abc"}) {
        BeamTexts t = BeamTexts::defaults(2);
        t.depth = depth;
        EXPECT_TRUE(solveBeam(t, 3, false).ok()) << depth;
    }
}

TEST(Refusals, EmptyBoxMessageIsPaddedTo58Characters)
{
    const std::string m = refusalMessage(Refusal::emptyBox);
    EXPECT_EQ(m.size(), 58u);
    // 19 spaces, 21 characters of text and 18 spaces make the 58.
    EXPECT_EQ(m, std::string(19, ' ') + "please input all data" + std::string(18, ' '));
}

TEST(Refusals, ValuesNearTheLimitStillSolve)
{
    BeamTexts t = BeamTexts::defaults(1);
    // Just below 2147483647, so that the 90 added to the span still fits.
    t.spans[0] = "2000000000";
    const SolveResult r = solveBeam(t, 1, true);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.solution->bars[0].shown(true), 2000000090);
}

// The engine's words go through the face's translator where one is installed,
// and are English without one (the command lines install none).
TEST(Refusals, AreSaidThroughTheInstalledTranslator)
{
    const std::string english = refusalMessage(Refusal::notPositiveLength);
    EXPECT_EQ(english, "the total length of the beam must be more than 0 cm");
    setTranslator([](const char* context, const char* text) { return std::string(context) + "|" + text; });
    EXPECT_EQ(refusalMessage(Refusal::notPositiveLength), "vek::Refusal|" + english);
    EXPECT_EQ(refusalMessage(Refusal::none), "");
    setTranslator(nullptr);
    EXPECT_EQ(refusalMessage(Refusal::notPositiveLength), english);
}
