// Laps: a straight bar longer than the bars it is cut from becomes pieces
// joined by laps of its member's splice; and, against a yard, which of the
// yard's lengths a diameter's bars are lapped against.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "schedule/schedule.h"

namespace vek {

// How a straight bar longer than the longest stock is cut into pieces joined by
// laps: the fewest pieces that fit, each piece but the last the bar plus its
// laps shared out and rounded up to whole 5 cm, the last taking the rest.
// Where bars lie side by side (`staggered`), every other bar has its laps moved
// towards the left end by 1.3 laps, up to whole 5 cm (its first piece shorter,
// its last longer), so that no lap of one shares a section with a lap of the
// other; when that bar's pieces do not fit, both take one piece more. Each
// piece is [from, to] in cm along the bar from its left end.
struct LapSplit {
    struct Piece {
        int from = 0;
        int to = 0;
        bool operator==(const Piece&) const = default;
    };
    std::vector<Piece> pieces;
    std::vector<Piece> staggered;  // every other bar's pieces; empty when the bars are not staggered
};
// Why a bar is not lapped.
enum class NoLap {
    noSplice,       // a lap of 0 or less
    spliceTooLong,  // a lap not shorter than the stock
    tooManyPieces,  // more than 99 pieces
    lapsTooClose,   // the pieces cannot keep the laps of one bar (or of two bars side by side) apart
};
// Nothing when a lap cannot join pieces of this stock, and then `why` (when
// given) says why not.
std::optional<LapSplit> splitForLaps(int length, int lap, int longest, bool staggered, NoLap* why = nullptr);

// The bars of a diameter that its long straight bars are lapped against: their
// length (0: none, nothing is lapped) and how a warning names them.
struct LapStock {
    int length = 0;
    std::string name;  // "the longest stock bar (1200 cm)"
};

// A member's rows before any is lapped, and its warnings: laps wait until
// every member's bars are known, for against a yard what to lap against
// follows from all of them.
struct MemberRows {
    struct Row {
        ScheduleRow row;
        int sideBySide = 0;  // bars of the mark side by side in one bay or over one support
    };
    std::vector<ScheduleWarning> warnings;
    std::vector<Row> rows;
    double splice = 0;                              // cm: the member's splice as its solve read it, the length of a lap
    const Standard* standard = &defaultStandard();  // what its bars are bent and weighed by
};

// A row of a member's `rows` into the schedule: lapped where it needs and
// takes laps, whole otherwise (saying why no lap joins it, where none can).
void addMemberRow(const MemberRows& rows, const MemberRows::Row& r, const Member& m, const LapStock& against,
                  CutAt cutAt, Schedule& out);

// What the bars of one diameter are lapped against from a yard (0: nothing).
int lapLengthFromYard(int diameter, const std::vector<YardStock>& bars, const std::vector<MemberRows>& members,
                      const std::vector<ScheduleRow>& loose, CutAt cutAt, int kerf);

}  // namespace vek
