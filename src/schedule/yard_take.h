// Taking a plan's bars from a yard file as one transaction, and putting the
// last take back. Two engineers may take from one yard at the same moment:
// each take holds the yard's lock from the read it plans from to the rename
// that writes it, and writes only over the very bytes it read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "schedule/schedule.h"
#include "schedule/yard.h"

namespace vek {

struct YardChange {
    std::optional<Yard> yard;  // the yard after the change; none when refused
    std::string error;         // why not, naming the bar: "Ø16, 240 cm remnants: ..."
};

// The yard after the schedule's plan is cut: the bars used taken out (a kind
// held without count stays so), every offcut at least `keepOffcut` long added
// as a remnant of its length in whole cm (249.5 cm left by a saw is kept as
// 249), and the take added to the log with `who`'s project, file and time.
// Refused, naming the bar, when a count would pass kMaxYardCount or the plan
// cuts more of a kind than the yard holds.
YardChange takeFromYard(const Yard& yard, const Schedule& schedule, int keepOffcut, YardTake who);

// The yard before its last take: the bars cut put back, the remnants kept
// taken out, the log's last entry gone. Refused, saying what is missing, when
// the yard no longer holds the remnants that take added, or has no take.
YardChange undoLastTake(const Yard& yard);

// "2026-12-14T14:02:11+01:00", the local time now.
std::string localTimeNow();

struct YardFileRead {
    std::optional<Yard> yard;
    std::string bytes;  // the file as read, to check it is unchanged before it is written
    std::string error;  // a phrase after the file's name: "bars[2].count: ..." or "cannot be read (...)"
};
YardFileRead readYardFile(const std::string& path);

// Why the yard at `path` cannot be taken from (written back), or empty: it
// must be a regular file, not a descriptor of the running program such as
// /dev/fd/3, and its mode must let this user write it.
std::string untakeableYard(const std::string& path);

// With the yard's lock held: writes `after` whole as the yard file at `path`,
// if the file still holds exactly `readBytes`; otherwise "the yard changed
// since it was read: plan again", and nothing is written.
std::string writeTakenYard(const std::string& path, std::string_view readBytes, const Yard& after);

}  // namespace vek
