// First-fit- and best-fit-decreasing, and the trim of a plan onto the cheapest bars.
#pragma once

#include "planner/model.h"

namespace vek::planner {

// First-fit-decreasing within the bars held: the kinds filled in their order,
// each while it lasts. What no bar left holds stays in `left`.
std::vector<Cut> ffd(Pieces& left, const std::vector<Kind>& kinds, std::vector<long long> held);

// Best-fit-decreasing: each piece, longest first, into the open bar it leaves
// least room in, or else a new bar of the cheapest kind held that holds it.
std::vector<Cut> bestFit(Pieces& left, const std::vector<Kind>& kinds, std::vector<long long> held);

// Pieces cut more often than needed taken out, then every bar cut from the
// cheapest kind that holds it while that kind lasts.
std::vector<Cut> trimmed(const Pieces& p, std::vector<Cut> cuts, const std::vector<Kind>& kinds);

// The start of a plan: first-fit-decreasing within the counts; where that
// leaves pieces short, bin completion of every piece a bar holds, within the
// length bound and `kStartSteps`; else best-fit where that leaves less short.
// What it leaves in `left` is the shortage; which of them it is goes to `foundBy`.
std::vector<Cut> start(Pieces& left, const std::vector<Kind>& kinds, std::string& foundBy, const Work& work);

// Steps of bin completion at the start: the same shortage on every machine.
constexpr long long kStartSteps = 2'000'000;

}  // namespace vek::planner
