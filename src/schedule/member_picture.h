// A member's elevation as the schedule draws it: the calculator's beam, each
// bar named by its schedule row (mark, count × Ø, length), a lapped bar drawn
// as its pieces, overlapping where the laps lie. The calculator's own drawing
// is left as it is; this is a second picture made from the same solve.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "details/solution.h"
#include "project/project.h"
#include "schedule/schedule.h"

namespace vek {

// One drawn bar (or one piece of a lapped bar) and the row it is scheduled in.
struct PictureBar {
    std::string mark;   // the row's mark ("B25-03", a piece's "B25-03a"); empty: a bar the schedule has no row for
    std::string label;  // "B25-03 · 2Ø20 · 990"; empty with the mark
    Colour colour = Colour::darkBlue;
    Drawing lines;  // its lines, in user units
    // The line its label stands by, from (x1, y) to (x2, y): a horizontal run of the bar.
    double x1 = 0, x2 = 0, y = 0;
};

// Where two pieces of a lapped bar overlap: along the bar from x1 to x2, between
// the lines of the two pieces at y1 and y2 (user units).
struct PictureLap {
    std::string bar;  // the whole bar's mark ("B25-03")
    int length = 0;   // cm, as the schedule laps it
    Colour colour = Colour::darkBlue;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

struct MemberPicture {
    double totalLength = 0;
    Drawing fixed;  // what is not a bar: the supports, straight bars' end hooks, link ticks
    Drawing texts;  // texts that keep their place: bay captions, link counts
    std::vector<PictureBar> bars;
    std::vector<PictureLap> laps;  // each lap of each lapped bar, left to right along it
};

// How far apart the pieces of a lapped bar are drawn, as fractions of the
// elevation scale: each other piece lifted by `kLapRise`, so the two lines of
// a lap lie side by side; the bars side by side whose laps are staggered drawn
// `kStaggerDrop` lower.
inline constexpr double kLapRise = 0.008;
inline constexpr double kStaggerDrop = 0.02;

// "B25-03 · 2Ø20 · 990": the mark, the bars at one place (bay or support) ×
// the diameter, and the length as cut.
std::string barLabel(const ScheduleRow& row);

// A member's own rows of the schedule, in the schedule's order.
using MemberRowList = std::vector<const ScheduleRow*>;

// Every member's rows, by the member's name: made once for a document that
// draws every member, so that each picture looks at its member's rows alone.
std::unordered_map<std::string, MemberRowList> rowsByMember(const std::vector<ScheduleRow>& rows);

// The picture of member `m` (solved as `s`) from the schedule's rows (any
// member's; the member's own are picked by its name).
MemberPicture memberPicture(const Member& m, const Solution& s, const std::vector<ScheduleRow>& rows);
// The same from the member's own rows (rowsByMember).
MemberPicture memberPicture(const Member& m, const Solution& s, const MemberRowList& own);

}  // namespace vek
