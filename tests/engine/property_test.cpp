/*
 * Checks general rules on seeded random input instead of fixed results. One test throws numbers at
 * the two rounding functions; the other solves random beams with both settings of realLength and
 * checks the drawing size, the cutting direction and the sums of the bent bars. Fixed seeds make a
 * failure repeatable, and an ASSERT ends its test at the first broken rule.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "details/bent/length_query.h"
#include "input/rounding.h"
#include "random_beams.h"
#include "solve_fixture.h"

using namespace vek;
using namespace vek::test;

TEST(Properties, RoundingsStayWithinOneStepOfTheirInput)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> any(-5000, 5000);
    for (int i = 0; i < 20000; ++i) {
        // Each third value is made whole, so exact multiples of 5 come up as well as fractions.
        const double x = i % 3 == 0 ? std::round(any(rng)) : any(rng);
        const double up = RoundUp5(x), down = RoundDown5(x);
        ASSERT_EQ(std::fmod(up, 5.0), 0) << x;
        ASSERT_EQ(std::fmod(down, 5.0), 0) << x;
        // The strict < 5 forces multiples to stay put: turning 400 into 405 would leave a
        // difference of exactly 5.
        ASSERT_TRUE(up >= x && up - x < 5) << x;
        ASSERT_TRUE(down <= x && x - down < 5) << x;
    }
}

TEST(Properties, RandomBeamsKeepEveryInvariant)
{
    RandomBeams beams(2026);
    for (int i = 0; i < 3000; ++i) {
        const RandomBeam b = beams.next();
        const int n = static_cast<int>(b.texts.spans.size());
        // The seed is fixed, so the beam number in a failure message is enough to find the same
        // beam again.
        SCOPED_TRACE("beam " + std::to_string(i) + ", detail " + std::to_string(b.detail) + ", " + std::to_string(n) +
                     " spans");
        for (bool realLength : {false, true}) {
            const SolveResult r = solveBeam(b.texts, b.detail, realLength);
            ASSERT_TRUE(r.ok()) << refusalMessage(r.refusal);
            const Solution& s = *r.solution;
            // For straight bars, 2 + 5n support lines and captions, 2(3n - 1) bar lines and labels
            // and 2 hooks make 2 + 11n.
            ASSERT_EQ(s.drawing.size(), static_cast<std::size_t>(b.detail <= 3 ? 2 + 11 * n : 6 + 19 * n));
            for (const Primitive& p : s.drawing)
                ASSERT_TRUE(std::isfinite(p.x1) && std::isfinite(p.y1) && std::isfinite(p.x2) && std::isfinite(p.y2));
            for (const Bar& bar : s.bars) {
                ASSERT_EQ(std::fmod(bar.cut, 5.0), 0);
                // One span cuts down, every longer beam cuts up.
                if (n == 1) {
                    ASSERT_TRUE(bar.cut <= bar.real && bar.real - bar.cut < 5);
                } else {
                    // This holds for negative bars too: -88.33 cuts up to -85.
                    ASSERT_TRUE(bar.cut >= bar.real && bar.cut - bar.real < 5);
                }
            }
            ASSERT_EQ(s.bent.has_value(), b.detail >= 4);
            if (!s.bent) continue;
            for (int bay = 1; bay <= n; ++bay) {
                const BayBentBar& rec = s.bent->bays[static_cast<std::size_t>(bay - 1)];
                // Runs at a beam end and bottom runs cut down, runs over a support cut up.
                ASSERT_EQ(rec.bottomRounded, RoundDown5(rec.bottomReal));
                // Bay 1 has its left end, and bay n its right end, at a beam end; a single span is
                // both, so both its top runs cut down.
                ASSERT_EQ(rec.leftTopRounded, bay == 1 ? RoundDown5(rec.leftTopReal) : RoundUp5(rec.leftTopReal));
                ASSERT_EQ(rec.rightTopRounded, bay == n ? RoundDown5(rec.rightTopReal) : RoundUp5(rec.rightTopReal));
                // Each comparison counts as 0 or 1, so a hook of depth less 10 is added per beam
                // end in the bay. At depth 60 a single span gets 100, an interior bay 0.
                const std::int32_t hooks = (bay == 1) * (s.bent->beamDepth - 10) +
                                           (bay == n) * (s.bent->beamDepth - 10);
                ASSERT_EQ(bentBarTotal(*s.bent, bay, true),
                          rec.leftTopReal + rec.rightTopReal + rec.bottomReal + 2 * s.bent->inclinedLeg + hooks);
            }
        }
    }
}
