// Perfect packings by exact cover. Where the pieces take exactly a whole number
// of bars of the one stock length, a plan of that many bars fills every bar
// exactly: it is an exact cover of the pieces by the fills, the sets of pieces
// that take a bar to the last unit. Where those fills are few (as with three
// long pieces to a bar), all of them are listed, and the cover is found by taking each time the length that the fewest fills
// still open can take: a length with one fill left is forced, a length with
// none ends the branch. Where the fills are unique but for a few, this is what
// finds the plan: a search that opens each bar with its longest piece chooses
// among many fills that all lead nowhere. Where the fills are too many to list
// (hundreds of thousands, with pieces cut at random from bars of 100,000 cm),
// the fills of each length are listed at each step, only as far as choosing
// the length with the fewest needs, and those of fewest pieces tried first.
#pragma once

#include <optional>

#include "planner/model.h"

namespace vek::planner {

struct Covered {
    std::optional<std::vector<Cut>> cuts;  // every bar full
    bool none = false;                     // every fill listed and every cover tried: no plan fills every bar
    long long bars = 0;                    // the bars the pieces fill exactly; 0 when they fill no whole number
    long long units = 0;                   // the work it took
};

// Fills listed at most: beyond, the cover lists them step by step.
constexpr std::size_t kCoverFills = 20'000;
// Levels of recursion at most: the cover takes a bar at each level, the
// listing a piece, and a pile of a million pieces (or a bar of a hundred
// thousand 1 cm pieces) would overflow the stack.
constexpr long long kCoverDepth = 10'000;

// The pieces `p` covered exactly by full bars of the kind `kind` (of `kinds`),
// within `units` of the work. Nothing tried (and not `none`) unless the pieces
// take a whole number of its bars and the recursion stays within kCoverDepth;
// `none` only where every fill was listed within the work.
Covered exactCover(const Pieces& p, const std::vector<Kind>& kinds, std::size_t kind, long long units,
                   const Work& work);

}  // namespace vek::planner
