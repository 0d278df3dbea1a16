// The centre line of a bar as the IFC file draws it: the straight parts of its
// legs and, between them, arcs of the mandrel's radius, in the plane the bar
// is bent in. Its length is the bar's length along the centre line, the one
// trueLength rounds up to whole 5 mm.
#pragma once

#include <array>
#include <vector>

#include "bending/bar_shape.h"

namespace vek {

struct CentreLine {
    using Point = std::array<double, 2>;  // mm, in the bar's plane
    std::vector<Point> points;
    // A straight part from one point to the next, or an arc through three.
    struct Segment {
        bool arc = false;
        int first = 0;  // index into `points`; an arc's middle and end follow it
    };
    std::vector<Segment> segments;
    double length = 0;  // mm, along the line
    // Its extent in the plane.
    Point least = {0, 0};
    Point most = {0, 0};
};

// The centre line of `shape` for a bar of `diameter` (mm): it starts at the
// bar's first end, leg `level` runs along the plane's first axis (0 degrees),
// and each turn of the legs is a bend of the centre-line radius r + d / 2, r the
// mandrel's half. A leg is measured outside, to the outer faces' intersection
// (past 90 degrees, to the other leg's outer face), so its straight part is
// the leg less (r + d) tan(theta / 2) (less r + d past 90 degrees) at each of its
// bends, as bendDeduction has it. A leg shorter than its bends take has them
// drawn tighter, so that nothing of it is straight (the schedule's true length
// is then a little shorter than the line). A bar without legs is straight, its
// true length long.
CentreLine centreLine(const BarShape& shape, int diameter, std::size_t level = 0);

}  // namespace vek
