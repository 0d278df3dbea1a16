// The total length of one bay's bent bar, as the length query shows it.
#pragma once

#include <cstdint>
#include <optional>

#include "details/solution.h"

namespace vek {

// The three runs (whole cm with "Real Length" ticked, cut lengths otherwise),
// two inclined legs, and a hook of depth - 10 at each end of the bay that is an
// end of the beam. Summed in 64 bits; empty when the bay does not exist or the
// total does not fit 32 bits.
std::optional<std::int32_t> bentBarTotal(const BentBars& bars, int bay, bool realLength);

// The hook at an end of the beam: the beam depth less 10 cm.
inline std::int64_t hookLength(std::int32_t beamDepth) { return std::int64_t{beamDepth} - 10; }

// The hooks of a bay's bent bar: depth - 10 at each of its ends that is an end of the beam.
std::int64_t bentBarHooks(const BentBars& bars, int bay);

}  // namespace vek
