// Details 1 to 3: straight bottom bars, top bars over the interior supports and
// top bars in the spans, for one to seven spans.
#pragma once

#include "details/solution.h"

namespace vek {

// Fills the bars and the drawing of `out` for a beam that passed the input checks.
void solveStraight(const BeamInput& beam, int variant, bool realLength, Solution& out);

}  // namespace vek
