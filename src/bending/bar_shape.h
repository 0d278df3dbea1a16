// What a bending shop needs of a scheduled bar: its shape code with the
// dimensions A, B, ... (outside, mm), the mandrel it is bent round, the legs and
// bends it is made of, and its length along the centre line. The calculator's
// cut lengths stay as they are; this is read from them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bending/standard.h"

namespace vek {

// How much shorter the centre line of a bend of `degrees` is than its two legs
// measured to the intersection of their outer faces, for a bar of diameter d
// bent with inside radius r (mm):
//   delta(theta) = 2 (r + d) tan(theta / 2) - theta (r + d / 2),  theta in radians.
// At 90 degrees this is 0.4292 r + 1.2146 d. Past 90 degrees (a link's hook) the
// outer faces meet far beyond the bar, so each leg is measured to the outer
// face of the other, square to itself (a hook leg as e + r + d, e its straight
// end), and delta(theta) = 2 (r + d) - theta (r + d / 2): at 135 degrees
// 2 (r + d) - (3 pi / 4)(r + d / 2).
double bendDeduction(double degrees, double r, double d);

// A bar as it is bent: outside legs (mm) from its first end, and between each two
// legs the angle it turns (degrees, positive anticlockwise with the beam's top up).
struct BentLegs {
    std::vector<int> legs;
    std::vector<int> turns;  // legs.size() - 1 entries

    bool operator==(const BentLegs&) const = default;
};

// The centre line of the legs bent round `mandrel` (mm): the sum of the legs
// less the bends' deductions, rounded up to the next multiple of `step` mm
// (the standard's rounding, 5 mm).
int trueLength(const BentLegs& bar, int diameter, int mandrel, int step);

struct BarShape {
    std::string code;  // the standard's: "00" straight, "46" cranked at 45 degrees, "99" any other
    std::vector<std::pair<char, int>> dims;  // A, B, ... in mm, outside
    int mandrel = 0;                         // mm
    int trueLength = 0;                      // mm, along the centre line
    BentLegs bar;

    bool operator==(const BarShape&) const = default;
};

// A straight bar of `lengthCm`; its mandrel is the least of a hook of its size.
BarShape straightShape(const Standard& standard, int diameter, int lengthCm);

// A bent-up bar from its segments as the schedule gives them (cm, from its left
// end: [hook,] top run, inclined leg, bottom run, inclined leg, top run[, hook]);
// hooks are bent 90 degrees down, the legs meet the runs at `angle`, `riseCm` is
// the height the leg climbs. Without hooks and at 45 degrees it is the
// standard's crank (BS 8666's 46: A top run, B inclined leg, C bottom run, D
// rise, E the other top run); any other is its `other` code (99) with every leg
// dimensioned in order. The whole bar is bent round the least mandrel of a
// bent-up bar, with `coverMm` the cover normal to the bend plane where given
// (never less than its hooks need).
BarShape bentShape(const Standard& standard, int diameter, const std::vector<int>& segmentsCm, int angle,
                   bool hookFirst, bool hookLast, double riseCm, std::optional<int> coverMm = std::nullopt);

}  // namespace vek
