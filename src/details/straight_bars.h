// The straight bars both families share: the bottom bars and the span top bars
// (and, for the straight-bar details, the support bars), placed along the beam
// before a layout gives them heights and colours.
#pragma once

#include <vector>

#include "details/solution.h"

namespace vek {

// e[j], the top-bar extension at each interior support j = 2..n (e[0], e[1]
// and e[n+1] are 0, so a bay's two ends can be read alike).
std::vector<double> topBarExtensions(const BeamInput& beam, int variant);

// One span: a bottom bar and a top bar over the whole beam, 5 cm inside each
// end, cut down to a multiple of 5.
std::vector<Bar> oneSpanBars(const BeamInput& beam, const Faces& faces);

// The bottom bars of bays 1..n: the end bays reach 10 cm past the first
// interior support face, interior bays 10 cm past both neighbouring supports.
std::vector<Bar> bottomBars(const BeamInput& beam, const Faces& faces);

// The support bars of interior supports 2..n: the extension past each face.
std::vector<Bar> supportBars(const BeamInput& beam, const Faces& faces, const std::vector<double>& e);

// How an end bay's span top bar is summed. The two families write the 5 cm end
// cover and the extension in a different order; in floating point the order
// can move a cut length across a multiple of 5, so each keeps its own.
enum class EndTopBarSum {
    extensionThenCover,  // X + L - e - 5 + s (the straight-bar details)
    coverThenExtension,  // X + L - 5 - e + s (the bent-bar details)
    lastFromTotal,       // the last bay from the total length: (T - a - 5) - e + s
};

// The span top bars of bays 1..n, lapping each neighbouring support's top steel
// by the splice length. `lastBay` says how the last bay's bar is summed.
std::vector<Bar> spanTopBars(const BeamInput& beam, const Faces& faces, const std::vector<double>& e,
                             EndTopBarSum firstBay, EndTopBarSum lastBay);

}  // namespace vek
