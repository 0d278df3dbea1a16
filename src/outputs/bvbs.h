// Records for bending machines in the reinforcement data-exchange format
// (BVBS, BF2D): one ASCII line per bar mark, ending CR LF.
//   BF2D@Hj<project>@r<drawing>@i<revision>@p<mark>@l<length>@n<pieces>@e<kg>@d<dia>@g<grade>@s<mandrel>@v@
//   Gl<leg>@w<angle>@ ... l<last leg>@w0@
//   C<checksum>@
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bending/bar_shape.h"

namespace vek {

struct Project;
struct Schedule;
struct ScheduleRow;

struct BvbsRecord {
    std::string project;   // j
    std::string drawing;   // r
    std::string revision;  // i
    std::string mark;      // p
    int length = 0;        // l: mm, the sum of the outside legs
    long long pieces = 0;  // n
    double pieceMass = 0;  // e: kg of one piece
    int diameter = 0;      // d: mm
    std::string grade;     // g
    int mandrel = 0;       // s: mm
    BentLegs bar;          // G: legs in mm, each followed by the angle of the next bend
};

// 96 - (the sum of the character codes mod 32): of every character from the
// record's first up to and including the `C` that opens the checksum block.
int bvbsChecksum(std::string_view upToC);

// A text as a record's field holds it: its printable ASCII characters only,
// without `@`; every other character is left out.
std::string bvbsText(std::string_view text);

// One record with its checksum, without the line ending. Text fields keep
// printable ASCII only, without `@`.
std::string bvbsRecord(const BvbsRecord& r);

// The longest record a bar tag's PDF417 symbol holds so that the symbol, as
// large as a tag has room for, still scans from a sheet printed at 150 dpi.
inline constexpr std::size_t kBvbsSymbolCharacters = 700;
// What a longer project name or drawing number is cut to in a record that
// would otherwise be longer than a symbol holds: the field lengths of the
// guideline's header. A mark is never cut.
inline constexpr std::size_t kBvbsProjectCharacters = 30;
inline constexpr std::size_t kBvbsDrawingCharacters = 30;

// One record per mark of the schedule, in its order, without line endings.
// A record longer than kBvbsSymbolCharacters has its project and drawing cut
// to the guideline's lengths. Empty, with `why` saying so, when two marks would
// be alike in the records (once left with printable ASCII only: "Ü1-01" and
// "Ö1-01" both "1-01") or a mark would be left with nothing: a bending machine
// must never take one mark for another.
// A record's `l`: the sum of the bar's outside legs in mm, as its geometry
// block lists them (not the cut length, which the bending machine works out
// from the legs and the mandrel by its own rules).
int bvbsLength(const ScheduleRow& row);

std::vector<std::string> bvbsRecords(const Project& project, const Schedule& schedule, std::string* why = nullptr);

// The schedule's records, one a line, each ending CR LF; empty, with `why`
// saying so, when bvbsRecords refuses.
std::string bvbsFile(const Project& project, const Schedule& schedule, std::string* why = nullptr);

}  // namespace vek
