/*
 * Adds up one bay's bent bar from the stored records, with the hooks counted by the bay's place in
 * the beam.
 */
#include "details/bent/length_query.h"

#include <limits>

namespace vek {

std::optional<std::int32_t> bentBarTotal(const BentBars& bars, int bay, bool realLength)
{
    const int n = static_cast<int>(bars.bays.size());
    if (bay < 1 || bay > n) return std::nullopt;
    const BayBentBar& r = bars.bays[static_cast<std::size_t>(bay - 1)];
    // Widening the first term makes the whole chain 64-bit, so the range test below sees the true
    // sum.
    std::int64_t total = realLength ? std::int64_t{r.leftTopReal} + r.rightTopReal + r.bottomReal
                                    : std::int64_t{r.leftTopRounded} + r.rightTopRounded + r.bottomRounded;
    total += bentBarHooks(bars, bay) + 2 * std::int64_t{bars.inclinedLeg};
    if (total < std::numeric_limits<std::int32_t>::min() || total > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(total);
}

std::int64_t bentBarHooks(const BentBars& bars, int bay)
{
    const int n = static_cast<int>(bars.bays.size());
    const std::int64_t hook = hookLength(bars.beamDepth);
    // A single bay is both first and last and gets two hooks: 100 at depth 60.
    return (bay == 1 ? hook : 0) + (bay == n ? hook : 0);
}

}  // namespace vek
