// Details 4 to 6: a bent-up bar, a straight bottom bar and a span top bar in
// every bay, for one to seven spans.
#pragma once

#include "details/solution.h"

namespace vek {

// The bend, shared by every bay of one solve. The leg rises at 45 degrees up to a
// depth of 60 cm and at 60 degrees (run = rise / 1.732) above it.
struct BendGeometry {
    double rise = 0;  // depth - 5
    double run = 0;
    double r = 0;            // the run cut down to a whole cm: places bend points and legs
    double m = 0;            // least distance from a support face to a bottom bend point
    double inclinedLeg = 0;  // whole cm, from the unrounded run
};

BendGeometry bendGeometry(std::int32_t beamDepth);

// The bend angle in degrees: 45 up to a depth of 60 cm, 60 above it.
int bendAngle(std::int32_t beamDepth);

// Fills bars, bent records and drawing of `out`; refuses values that do not fit
// whole 32-bit centimetres.
Refusal solveBent(const BeamInput& beam, int variant, bool realLength, Solution& out);

}  // namespace vek
