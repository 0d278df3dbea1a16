// The links of a member as the schedule has them: their rows (one per distinct
// link, counted per bay), where they stand, and their ticks over the elevation.
#pragma once

#include <string>
#include <vector>

#include "project/links.h"
#include "view/drawing.h"

namespace vek {

struct Member;
struct Solution;
struct ScheduleRow;

// The rows of a member's links that linkFault accepts, one per distinct link
// (the outer, then the inner one), without mark, total or mass: the schedule
// numbers and weighs them, over the bays of the member's `solution`. None when
// the member has no links or no bay holds one.
std::vector<ScheduleRow> linkRows(const Member& m, const Solution& solution, const Standard& standard);

// Where the links of a scheduled row stand: the count and the positions per bay.
struct LinkSpread {
    std::vector<long long> perBay;       // bays 1..n
    std::vector<std::string> positions;  // positionsText of each bay

    bool operator==(const LinkSpread&) const = default;
};

// The positions of a row's links as lines, bays with the same links together:
// "bays 1–3: 5 + 10@10 + 15@19.3 + 10@10", "bay 4: 5 + 20@19.5".
std::vector<std::string> spreadLines(const LinkSpread& spread);

// The links as ticks over the member's elevation, in the elevation's user units:
// one short line per link, the end zones' links in crimson and the others in
// dark blue, with each bay's count above them, over the bays of the `solution`
// drawn. Empty when the member has none; drawn only for links the schedule holds.
Drawing linkTicks(const Member& m, const Solution& solution);

}  // namespace vek
